// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/handling_time.h"

#include <gtest/gtest.h>

#include "base/months.h"

namespace {

TEST(HandlingTime, TableOfTimes) {
    // Today is a date by the calendar; the times carry only their days.
    struct Case {
        const char* received;
        const char* transmitted;
        int year, month, day;
        const char* text;
        HandlingNotice notice;
    } cases[] = {
        {"010000Z", "010000Z", 2026, 8, 20, "00:00", HandlingNotice::None},
        {"010800Z", "051015Z", 2026, 8, 20, "98:15", HandlingNotice::None},
        {"010800Z", "061015Z", 2026, 8, 20, "122:15", HandlingNotice::None},
        {"152359Z", "160001Z", 2026, 8, 20, "00:02", HandlingNotice::None},
        {"151230Z", "161415Z", 2026, 8, 20, "25:45", HandlingNotice::None},
        {"151230Z", "150507Z", 2026, 8, 20, "**:**", HandlingNotice::NegativeWithKeyWait},
        {"010000Z", "010507Z", 2026, 8, 20, "05:07", HandlingNotice::None},
        // A blank time received is day 0, hour 0, minute 0.
        {"       ", "151015Z", 2026, 8, 20, "370:15", HandlingNotice::None},
        {"151230Z", "151229Z", 2026, 8, 20, "**:**", HandlingNotice::NegativeWithKeyWait},
        // Received in March, sent in April: March's 31 days come in between.
        {"301200Z", "021300Z", 2026, 4, 2, "73:00", HandlingNotice::None},
        // Received in April, sent in May: April has 30.
        {"301200Z", "021300Z", 2026, 5, 2, "49:00", HandlingNotice::None},
        // February has 28 days, 29 in a leap year.
        {"281200Z", "011200Z", 2026, 3, 2, "24:00", HandlingNotice::None},
        {"281200Z", "011200Z", 2028, 3, 2, "48:00", HandlingNotice::None},
        {"281200Z", "011200Z", 2100, 3, 2, "24:00", HandlingNotice::None},
        {"281200Z", "011200Z", 2000, 3, 2, "48:00", HandlingNotice::None},
        // January counts December's 31 days.
        {"311800Z", "010600Z", 2027, 1, 1, "12:00", HandlingNotice::None},
        // Sent today, received on a later day: the month before.
        {"281200Z", "021200Z", 2026, 3, 2, "48:00", HandlingNotice::None},
        // Both days lie this month, the transmission before the receipt: a typo.
        {"051230Z", "041300Z", 2026, 4, 10, "**:**", HandlingNotice::Negative},
        // Both days after today lie in the month before: no month end between them.
        {"281200Z", "251200Z", 2026, 3, 10, "**:**", HandlingNotice::Negative},
        // A transmission after today has not happened yet.
        {"281200Z", "151200Z", 2026, 3, 10, "**:**", HandlingNotice::Negative},
        // Days that no month in between can make agree.
        {"311200Z", "       ", 2028, 3, 5, "**:**", HandlingNotice::Negative},
        // A day of receipt the month before never had: 29 February of a common year,
        // 31 April, a day past every month.
        {"290800Z", "011000Z", 2026, 3, 2, "**:**", HandlingNotice::Negative},
        {"290800Z", "011000Z", 2028, 3, 2, "26:00", HandlingNotice::None},
        {"310800Z", "010800Z", 2026, 5, 1, "**:**", HandlingNotice::Negative},
        {"300800Z", "301000Z", 2026, 5, 1, "02:00", HandlingNotice::None},
        {"300800Z", "311000Z", 2026, 3, 2, "**:**", HandlingNotice::Negative},
        {"320000Z", "010000Z", 2027, 1, 1, "**:**", HandlingNotice::Negative},
    };
    for (const Case& c : cases) {
        HandlingTimeResult result =
            HandlingTime(c.received, c.transmitted, c.day, DaysOfMonthBefore(c.year, c.month));
        EXPECT_EQ(result.text, c.text) << c.received << " " << c.transmitted << " on " << c.year
                                       << "-" << c.month << "-" << c.day;
        EXPECT_EQ(result.notice, c.notice) << c.received << " " << c.transmitted;
    }
}

TEST(Months, TheMonthBeforeHasItsDaysByTheCalendar) {
    struct Case {
        int year, month, days;
    } cases[] = {{2026, 1, 31}, {2026, 2, 31}, {2026, 3, 28}, {2028, 3, 29}, {2100, 3, 28},
                 {2000, 3, 29}, {2026, 4, 31}, {2026, 5, 30}, {2026, 12, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysOfMonthBefore(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(HandlingTime, MinutesOfAStoredHandlingTime) {
    // Asterisks and blanks count as 0 minutes. Hours without a colon still count, so "12" is 12 *
    // 60 = 720.
    struct Case {
        const char* field;
        long minutes;
    } cases[] = {{"01:30 ", 90},   {"02:00 ", 120}, {"**:** ", 0},  {"      ", 0},
                 {"100:05", 6005}, {"00:00 ", 0},   {"12    ", 720}};
    for (const Case& c : cases) EXPECT_EQ(HandlingMinutes(c.field), c.minutes) << c.field;
}

}  // namespace
