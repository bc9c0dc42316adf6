// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_error.h"

struct Context;
class MessageLog;

// A record's serial number field: its five bytes as stored, then three zero bytes, so
// that it moves as one word.
using SerialField = std::array<char, 8>;
inline constexpr size_t SerialWidth = 5;
// The first eight bytes of a record's date-time group as stored.
using DateTimeField = std::array<char, 8>;

// The in-memory search keys of the message log. Entry i of each table (0-based
// here) belongs to record i + 1.
struct LogIndex {
    std::vector<SerialField> serialKeys;
    // The date-time groups as read. The first find by date-time group makes of them the
    // ddhhmm keys (0 when voided) and their order, so that the entry only copies them.
    std::vector<DateTimeField> dtgFields;
    std::vector<uint32_t> dtgKeys;
    std::vector<uint64_t> dtgOrder;  // each key above its record index, sorted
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
// Fills serialKeys only; the error as LoadIndex's.
DosError LoadSerialKeys(Context& ctx, MessageLog& log);

// Binary search of serialKeys for a 4-character serial text; the record number.
std::optional<int> FindBySerial(const LogIndex& index, std::string_view key);
// The first record, in file order, whose date-time group is this ddhhmm.
std::optional<int> FindByDateTimeGroup(LogIndex& index, uint32_t value);
// After record recordNumber's date-time group was corrected: its new ddhhmm.
void SetDateTimeKey(LogIndex& index, int recordNumber, uint32_t value);

// The log's column header in prompt colours; leaves text colours set.
void PrintLogHeader(Context& ctx);

// Reports a record that could not be written to the log, and waits for a key.
void ReportLogWriteError(Context& ctx, DosError error);
// Reports a log that could not be opened or read, and waits for a key.
void ReportLogReadError(Context& ctx, DosError error);
