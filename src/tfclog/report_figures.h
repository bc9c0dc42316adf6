// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/log_summary.h"

// A label of a chart with its count of messages.
using ChartCount = std::pair<std::string, int>;

// What the charts of a period show, counted over its log's whole 73-byte records. A
// voided record counts in none of them.
struct ReportFigures {
    // The month and year most date-time groups carry ("DEC 26"), or empty.
    std::string period;
    // The messages received on day 1, 2, ... of the month: as many days as the period's
    // month has, or 31 when it is not known, more when a time received says so.
    std::vector<int> receivedPerDay;
    // The timed messages by their handling time, in bins of binHours hours from 0; a
    // negative time ("**:**") is counted apart.
    int binHours = 1;
    std::vector<int> handlingBins;
    int negativeTimes = 0;
    // By precedence as stored, the highest first; by where the messages went, the most
    // first, with those not sent yet last.
    std::vector<ChartCount> byPrecedence;
    std::vector<ChartCount> byDestination;
    int records = 0;
    int voided = 0;
    LogSummary summary;
};

inline constexpr const char* NotSentYet = "NOT SENT";
inline constexpr const char* NoPrecedence = "NONE";
// The destinations beyond the most frequent are counted together under this.
inline constexpr const char* OtherDestinations = "OTHERS";
inline constexpr size_t ChartedDestinations = 15;

ReportFigures FiguresOfRecords(std::string_view records);
