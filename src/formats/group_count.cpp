// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/group_count.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/text.h"

namespace {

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
    return static_cast<int>(std::nearbyint(sign * std::min(value, 32767.0)));
}

int CountGroups(WordTokenizer& tokenizer, std::string_view line) {
    int groups = 0;
    if (line.empty()) return 0;
    for (std::string_view word = NextWord(tokenizer, line, GroupDelimiters); !word.empty();
         word = NextWord(tokenizer, "", GroupDelimiters))
        ++groups;
    return groups;
}

void ReadGroupCountHeader(std::string_view line, int& indicated, std::string& mark,
                          std::string& numberLine) {
    if (StartsWith(line, "GR NC") || StartsWith(line, "GRNC")) mark = " NC";
    if (StartsWith(line, "SVC") || StartsWith(line, "GR SVC")) mark = "SVC";
    if (StartsWith(line, "GR ARL")) indicated = GroupCountValue(line.substr(6));
    // Character order is that of the unsigned byte: the PC's letters above 127 follow "A".
    else if (StartsWith(line, "GR") &&
             (line.size() < 4 || static_cast<unsigned char>(line[3]) < 'A'))
        indicated = GroupCountValue(line.substr(2));
    if (StartsWith(line, "DE ")) numberLine = line;
}
