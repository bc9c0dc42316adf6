/*
 * A constant table of month names and lengths, read directly by month number 1 to 12, with no
 * leap-year rule.
 */
#pragma once

#include <array>

// January needs no special case when the month before is looked up: month 1 reads index 0 with 31
// days, month 3 reads index 2 with 29.
struct MonthEntry {
    const char* abbreviation;
    int days;
};

// Index 0 repeats December so that the month before m is m - 1.
using MonthTable = std::array<MonthEntry, 13>;

// February always has 29 days.
inline constexpr MonthTable MonthsOfTheYear = {{{"DEC", 31},
                                                {"JAN", 31},
                                                {"FEB", 29},
                                                {"MAR", 31},
                                                {"APR", 30},
                                                {"MAY", 31},
                                                {"JUN", 30},
                                                {"JUL", 31},
                                                {"AUG", 31},
                                                {"SEP", 30},
                                                {"OCT", 31},
                                                {"NOV", 30},
                                                {"DEC", 31}}};
