// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/log_summary.h"

// The figures of the register's summary over whole 73-byte records.
LogSummary SummaryOfRecords(std::string_view records);

// The figures in the register's words, a line each.
std::string SummaryText(const LogSummary& summary);
// The figures as one JSON object; the times null and the serials none when no message
// has a handling time.
std::string SummaryJson(const LogSummary& summary);
