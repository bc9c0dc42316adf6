#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// What the fuzz targets share: the input read as the station reads its text files,
// and a check that stops the run with the broken rule.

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
