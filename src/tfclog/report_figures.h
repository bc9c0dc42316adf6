// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tfclog/summary.h"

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
    // negative time ("**:**") is counted apart, in the tally.
    int binHours = 1;
    std::vector<int> handlingBins;
    // By precedence as stored, the highest first; by where the messages went, the most
    // first, with those not sent yet last.
    std::vector<ChartCount> byPrecedence;
    std::vector<ChartCount> byDestination;
    SummaryTally tally;
};

inline constexpr const char* NotSentYet = "NOT SENT";
inline constexpr const char* NoPrecedence = "NONE";
// The destinations beyond the most frequent are counted together under this.
inline constexpr const char* OtherDestinations = "OTHERS";
inline constexpr size_t ChartedDestinations = 15;

// What the figures are counted from, in one pass over the log, a piece at a time.
struct ReportTally {
    SummaryTally summary;
    std::map<std::string, int, std::less<>> periods, precedences, destinations;
    std::vector<int> receivedPerDay = std::vector<int>(31);
    // The timed messages by the whole hours of their handling time.
    std::vector<int> byHours;
    int notSent = 0;
};

// Whole 73-byte records.
void AddToReportTally(ReportTally& tally, std::string_view records);
ReportFigures FiguresOfTally(const ReportTally& tally);
// The figures of whole 73-byte records.
ReportFigures FiguresOfRecords(std::string_view records);
