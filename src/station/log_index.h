// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_error.h"

struct Context;
class MessageLog;

// The in-memory search keys of the message log. Entry i of each table (0-based
// here) belongs to record i + 1.
struct LogIndex {
    std::vector<std::string> serialKeys;  // the 5-byte serial number fields as stored
    std::vector<float> dtgKeys;           // ddhhmm of each date-time group; 0 when voided
    std::vector<int> recordNumbers;
    int trafficCount = 0;
    bool indexLoaded = false;
};

// Opens programDirectory\MSGLOG.DTA (created empty when missing); the caller reports a
// failure as its command requires.
DosError OpenMessageLog(Context& ctx, MessageLog& log);

// Reads the whole log into ctx.logIndex with its progress screen, reports adjacent
// duplicate serial numbers and sets indexLoaded. After a read that failed the tables
// are empty and indexLoaded is false.
DosError LoadIndex(Context& ctx, MessageLog& log);
// Fills serialKeys and recordNumbers only; the error as LoadIndex's.
DosError LoadSerialKeys(Context& ctx, MessageLog& log);
// Prints each pair of neighbouring records with equal serial numbers; waits for a
// key when there was one.
void CheckDuplicateSerials(Context& ctx);

// Binary search of serialKeys for a 4-character serial text; the record number.
std::optional<int> FindBySerial(const LogIndex& index, std::string_view key);
// The first record, in file order, whose date-time group is this ddhhmm.
std::optional<int> FindByDateTimeGroup(const LogIndex& index, float value);

// The log's column header in prompt colours; leaves text colours set.
void PrintLogHeader(Context& ctx);

// Reports a record that could not be written to the log, and waits for a key.
void ReportLogWriteError(Context& ctx, DosError error);
// Reports a log that could not be opened or read, and waits for a key.
void ReportLogReadError(Context& ctx, DosError error);
