// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "formats/log_record.h"

// The figures of participation of a period, gathered record by record from its log:
// what the register prints under them and tfclog reports.
struct LogSummary {
    long timedCount = 0;
    long long sumMinutes = 0;
    long maxMinutes = 0;
    long messagesHandled = 0;
    // The serial numbers of the timed messages that took maxMinutes, in log order.
    std::vector<long> maxSerials;
};

// The record as the register counts it: every handling time with a colon is a time,
// "**:**" one of 0 minutes.
void AddToSummary(LogSummary& summary, const LogRecord& record);

// The messages a record stands for: none when voided, one for its receipt and one more
// once it is sent.
inline long MessagesHandled(bool voided, bool sent) {
    return voided ? 0 : sent ? 2 : 1;
}
// A timed message of those minutes; its serial number is kept when it took the longest.
void AddTimedMessage(LogSummary& summary, long minutes, std::string_view serialNumber);

// The average handling time to the nearest minute, a half going to the even neighbour.
// Only for a summary with timed messages (timedCount above 0).
long AverageMinutes(const LogSummary& summary);
