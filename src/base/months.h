// SPDX-License-Identifier: GPL-3.0-or-later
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

// The day limit of a time typed: February allows 29 days in every year.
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

inline constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The days of a month (1 to 12) of a year, by the calendar.
inline constexpr int DaysInMonth(int year, int month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return MonthsOfTheYear[month].days;
}

// The days of the month before the month of a date: December's for January.
inline constexpr int DaysOfMonthBefore(int year, int month) {
    return month <= 1 ? 31 : DaysInMonth(year, month - 1);
}
