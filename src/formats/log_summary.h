// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

void AddToSummary(LogSummary& summary, const LogRecord& record);

// The average handling time to the nearest minute, a half going to the even neighbour.
// Only for a summary with timed messages (timedCount above 0).
long AverageMinutes(const LogSummary& summary);
