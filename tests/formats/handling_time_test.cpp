/*
 * Checks the time between receipt and transmission, worked out from two day-hour-minute groups
 * that carry no month, and the reading of a stored handling time back into minutes. HandlingTime
 * returns the text for the log together with a notice, and both are compared, since the same
 * "**:**" goes with two different notices.
 */
#include "formats/handling_time.h"

#include <gtest/gtest.h>

namespace {

TEST(HandlingTime, TableOfTimes) {
    // The days of the month before are added only when the day sent is the lower one: day 2 after
    // day 30 gives 2 + 31 - 30 = 3 days, and one hour more makes 73:00. A blank sent after day 31
    // is still negative, 0 + 29 - 31 = -2.
    struct Case {
        const char* received;
        const char* transmitted;
        int daysOfMonthBefore;
        const char* text;
        HandlingNotice notice;
    } cases[] = {
        {"010000Z", "010000Z", 31, "00:00", HandlingNotice::None},
        {"010800Z", "051015Z", 31, "98:15", HandlingNotice::None},
        {"010800Z", "061015Z", 31, "122:15", HandlingNotice::None},
        {"152359Z", "160001Z", 31, "00:02", HandlingNotice::None},
        {"151230Z", "161415Z", 31, "25:45", HandlingNotice::None},
        {"151230Z", "150507Z", 31, "**:**", HandlingNotice::NegativeWithKeyWait},
        {"010000Z", "010507Z", 31, "05:07", HandlingNotice::None},
        // A blank time received is day 0, hour 0, minute 0.
        {"       ", "151015Z", 31, "370:15", HandlingNotice::None},
        {"151230Z", "151229Z", 31, "**:**", HandlingNotice::NegativeWithKeyWait},
        // Received in March, sent in April: March's 31 days come in between.
        {"301200Z", "021300Z", 31, "73:00", HandlingNotice::None},
        // February counts 29 days in every year.
        {"281200Z", "011200Z", 29, "48:00", HandlingNotice::None},
        // Days that no month in between can make agree.
        {"311200Z", "       ", 29, "**:**", HandlingNotice::Negative},
    };
    for (const Case& c : cases) {
        HandlingTimeResult result = HandlingTime(c.received, c.transmitted, c.daysOfMonthBefore);
        EXPECT_EQ(result.text, c.text) << c.received << " " << c.transmitted;
        EXPECT_EQ(result.notice, c.notice) << c.received << " " << c.transmitted;
    }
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
