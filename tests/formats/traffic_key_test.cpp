// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/traffic_key.h"

#include <gtest/gtest.h>

TEST(TrafficKey, TheWindowHoldsTheLastTenDaysAndToday) {
    struct Case {
        int entryDay, today, previousMonthDays;
        bool inside;
    };
    const Case cases[] = {
        {15, 25, 31, true},
        {14, 25, 31, false},
        {25, 25, 31, true},
        {31, 25, 30, true},  // an earlier month's day still in the current log
        {1, 11, 31, true},
        {0, 11, 31, false},
        // Before the 11th the previous month's last days belong to it, counted from
        // the month table.
        {5, 5, 31, true},
        {1, 5, 31, true},
        {6, 5, 31, false},
        {25, 5, 31, false},
        {26, 5, 31, true},
        {31, 5, 31, true},
        {22, 3, 29, true},  // February of a leap year
        {21, 3, 29, false},
        {23, 5, 28, true},  // and of another year
        {22, 5, 28, false},
        {22, 1, 31, true},
        {21, 1, 31, false},
        {30, 10, 30, true},
        {29, 10, 30, false},
        {11, 10, 30, false},
        // Days the previous month never had: 29 and 30 February, 31 April.
        {29, 2, 28, false},
        {30, 2, 28, false},
        {29, 2, 29, true},
        {30, 2, 29, false},
        {31, 5, 30, false},
        {32, 1, 31, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInTenDayWindow(c.entryDay, c.today, c.previousMonthDays), c.inside)
            << c.entryDay << " on " << c.today;
}

TEST(TrafficKey, TrafficMatchesOnDateTimeGroupAndStationTrailingBlanksAside) {
    TrafficKey logged = MakeTrafficKey("AAZ0ZZ  ", "211530Z JUL 91 ");
    EXPECT_EQ(logged, MakeTrafficKey("AAZ0ZZ", "211530Z JUL 91"));
    // Equal keys must have equal hashes, or a lookup in a hash table would miss the logged
    // message.
    EXPECT_EQ(TrafficKeyHash()(logged),
              TrafficKeyHash()(MakeTrafficKey("AAZ0ZZ", "211530Z JUL 91")));
    EXPECT_NE(logged, MakeTrafficKey("AAZ0ZY", "211530Z JUL 91"));
    EXPECT_NE(logged, MakeTrafficKey("aaz0zz", "211530Z JUL 91"));
    EXPECT_NE(logged, MakeTrafficKey("AAZ0ZZ", "211531Z JUL 91"));
    EXPECT_NE(logged, MakeTrafficKey(" AAZ0ZZ", "211530Z JUL 91"));
}
