// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/log_summary.h"

// The register's figures as tfclog gives them, counted record by record. Only a
// handling time of hours and minutes ("02:15") is a time: "**:**" and a field cut or
// typed otherwise count in no average, maximum or timed count, nor does a voided record.
struct SummaryTally {
    LogSummary summary;
    long records = 0;
    long voided = 0;
    long sent = 0;           // of the records not voided
    long negativeTimes = 0;  // "**:**"
};

// One 73-byte record.
void AddToSummaryTally(SummaryTally& tally, std::string_view record);
// Whole 73-byte records.
void AddRecordsToSummaryTally(SummaryTally& tally, std::string_view records);

// What the figures say when there is no time to give, or empty when there is one: no
// message in the log, all of them waiting, or none sent with a time.
std::string SummaryWithoutTimes(const SummaryTally& tally);

// The figures in the register's words, a line each.
std::string SummaryText(const SummaryTally& tally);
// The figures as one JSON object; the times null and the serials none when no message
// has a handling time.
std::string SummaryJson(const SummaryTally& tally);
