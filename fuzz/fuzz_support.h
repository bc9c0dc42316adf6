// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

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

// For a file whose last line shows that it was written whole (the journal, the close
// plan): a value read from it is written as text that reads back as the same value and
// is written the same again, and that text cut short anywhere before the line end of its
// last line is refused.
template <typename Value, typename Format, typename Parse, typename Same>
void CheckWrittenWhole(const Value& value, Format format, Parse parse, Same same) {
    std::string written = format(value);
    Value again;
    FUZZ_CHECK(parse(TextLines(written), again));
    FUZZ_CHECK(same(again, value));
    FUZZ_CHECK(format(again) == written);
    for (size_t cut = 0; cut + 2 < written.size(); ++cut)
        FUZZ_CHECK(!parse(TextLines(std::string_view(written).substr(0, cut)), again));
}
