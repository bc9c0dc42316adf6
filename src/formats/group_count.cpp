// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/group_count.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/text.h"

namespace {

// Reads the group count a header line announces and counts the groups a text line holds.
// ReadGroupCountHeader tests a line's start through BlankedStartsWith and passes what follows the
// prefix to GroupCountValue; CountGroups leaves the splitting to the caller's tokenizer.
constexpr std::string_view GroupDelimiters = " \t\"";

}  // namespace

int GroupCountValue(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    double sign = 1;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    auto digit = [&](size_t k) {
        return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
    };
    double value = 0;
    bool any = false;
    for (; digit(i); ++i, any = true) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; digit(i); ++i, any = true, scale /= 10) value += (text[i] - '0') * scale;
    }
    if (!any) return 0;
    // Capped before the cast, as a double beyond the range of int has no defined conversion:
    // "99999" gives 32767 and "-99999" gives -32767. In the default rounding mode a half goes to
    // the even neighbour, so "2.5" gives 2.
    return static_cast<int>(std::nearbyint(sign * std::min(value, 32767.0)));
}

bool BlankedStartsWith(std::string_view line, std::string_view prefix) {
    // Only one blank is imagined past the end: "BT" can match the three characters of "BT ", never
    // a prefix of four.
    if (prefix.size() > line.size() + 1) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((i < line.size() ? line[i] : ' ') != prefix[i]) return false;
    return true;
}

int CountGroups(WordTokenizer& tokenizer, std::string_view line) {
    return static_cast<int>(CountWords(tokenizer, line, GroupDelimiters));
}

// "GR 25" and "GR25" both give 25, their fourth characters being below "A"; "GR NC" has "N" there
// and leaves indicated alone.
void ReadGroupCountHeader(std::string_view line, int& indicated, std::string& mark,
                          std::string& numberLine) {
    if (BlankedStartsWith(line, "GR NC") || BlankedStartsWith(line, "GRNC")) mark = " NC";
    if (BlankedStartsWith(line, "SVC") || BlankedStartsWith(line, "GR SVC")) mark = "SVC";
    if (BlankedStartsWith(line, "GR ARL")) indicated = GroupCountValue(line.substr(6));
    // Character order is that of the unsigned byte: the PC's letters above 127 follow "A";
    // the fourth character of "GR " is its blank.
    else if (BlankedStartsWith(line, "GR") &&
             (line.size() < 3 || static_cast<unsigned char>(line.size() > 3 ? line[3] : ' ') < 'A'))
        indicated = GroupCountValue(line.substr(2));
    if (BlankedStartsWith(line, "DE ")) {
        numberLine.assign(line);
        numberLine += ' ';
    }
}
