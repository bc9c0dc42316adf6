#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/months.h"
#include "console/kit.h"
#include "platform/files.h"
#include "station/context.h"

// What the fuzz targets share: the input read as the station reads its text files,
// a check that stops the run with the broken rule, and a station whose operator
// presses Enter at every question.

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

inline std::string_view InputText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    std::string_view line;
    while (NextTextLine(text, pos, line)) lines.emplace_back(line);
    return lines;
}

// Lines joined with CR LF, as the station writes them.
inline std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Every device at once: no sound, no paper, Enter for every key, a fixed day.
struct QuietDevices : Terminal, Speaker, Printer, Clock {
    void Present(const Screen&) override {}
    Key ReadKey() override { return Key{keys::Enter}; }
    bool KeyWaiting() override { return false; }
    void Bell() override {}
    void Play(const std::vector<Tone>&) override {}
    int Status() override { return 16; }
    void PrintLine(std::string_view) override {}
    void FormFeed() override {}
    Date Today() override { return {2026, 12, 22}; }
    double SecondsSinceMidnight() override { return 12 * 3600; }
    void Sleep(double) override {}
};

// A station with these destinations ahead of the tail FILED, MAILED, PHONED.
struct QuietStation {
    explicit QuietStation(const std::vector<std::string>& names) {
        for (const std::string& name : names) ctx.config.destinations.push_back({name, 0});
        for (const char* name : {"FILED", "MAILED", "PHONED"})
            ctx.config.destinations.push_back({name, 0});
        ctx.config.stationCall = "AAX1AA";
        ctx.months = MonthsOfTheYear;
        ctx.currentMonth = devices.Today().month;
    }
    QuietDevices devices;
    Context ctx{devices, devices, devices, devices};
};
