// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_summary.h"

#include <gtest/gtest.h>

#include "support/log_files.h"

namespace {

// Adds log records to a summary one by one and checks the totals, the average and the longest
// handling time. Timed makes a record with a given handling time, and SummaryOf adds a list of
// them, in order, to an empty summary.
LogRecord Timed(int serial, const std::string& handlingTime, const std::string& sentTo = "W1AW") {
    LogRecord r = TestRecord(serial, "121545Z", sentTo);
    r.handlingTime = handlingTime;
    return r;
}

LogSummary SummaryOf(const std::vector<LogRecord>& records) {
    LogSummary summary;
    for (const LogRecord& r : records) AddToSummary(summary, r);
    return summary;
}

TEST(LogSummary, NegativeTimeCountsAsTimedWithNoMinutes) {
    LogSummary s = SummaryOf({Timed(1, "01:30 "), Timed(2, "02:00 "), Timed(3, "**:** ")});
    EXPECT_EQ(s.timedCount, 3);
    // 90 + 120 + 0 minutes over three records is 70. Leaving the negative time out of the count
    // would give 105.
    EXPECT_EQ(AverageMinutes(s), 70);
    EXPECT_EQ(s.maxMinutes, 120);
    EXPECT_EQ(s.maxSerials, std::vector<long>{2});
    EXPECT_EQ(s.messagesHandled, 6);
}

TEST(LogSummary, VoidedAddsNothingWaitingAddsOneAndTiesAreAllListed) {
    LogRecord voided = TestRecord(2, "", "");
    voided.stationOfOrigin = "VOID";
    LogSummary s = SummaryOf({Timed(1, "03:00 "), voided, TestRecord(3), Timed(4, "03:00 ")});
    EXPECT_EQ(s.messagesHandled, 2 + 0 + 1 + 2);
    EXPECT_EQ(s.timedCount, 2);
    // Both records took 180 minutes, so a later equal time joins the list and does not replace it.
    EXPECT_EQ(s.maxSerials, (std::vector<long>{1, 4}));
}

// The third case is no tie: 4 minutes over 3 records is 1.33, which goes down to 1.
TEST(LogSummary, AverageRoundsHalfToEven) {
    struct Case {
        std::vector<const char*> times;
        long average;
    } cases[] = {{{"00:01 ", "00:02 "}, 2},  // 1.5 goes up to 2
                 {{"00:02 ", "00:03 "}, 2},  // 2.5 goes down to 2
                 {{"00:01 ", "00:01 ", "00:02 "}, 1}};
    for (const Case& c : cases) {
        std::vector<LogRecord> records;
        for (const char* t : c.times) records.push_back(Timed(1, t));
        EXPECT_EQ(AverageMinutes(SummaryOf(records)), c.average) << c.times.size();
    }
}

}  // namespace
