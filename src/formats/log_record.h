// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// One record of MSGLOG.DTA. Each field holds exactly its width in the file, blank
// padded; every field carries its own trailing separator blank, so the raw record
// is its own display line under the log's column header.
inline constexpr int LogRecordLength = 73;
// The name of the log in the program directory.
inline constexpr const char* MessageLogName = "MSGLOG.DTA";

struct LogRecord {
    std::string serialNumber;     // 5: four digits, a blank
    std::string stationOfOrigin;  // 8: "VOID    " in a voided record
    std::string dateTimeGroup;    // 15: ddhhmmZ MON YY, a blank
    std::string spacer;           // 1
    std::string precedence;       // 3
    std::string groupCount;       // 4
    std::string timeReceived;     // 8: ddhhmmZ, a blank
    std::string receivedBy;       // 4
    std::string timeTransmitted;  // 8
    std::string handlingTime;     // 6
    std::string transmittedBy;    // 4
    std::string transmittedTo;    // 7
};

// The record's 73 bytes: each field cut or blank-padded to its width.
std::string LogRecordBytes(const LogRecord& record);
// The record in 73 bytes; missing bytes read as blanks.
LogRecord LogRecordFromBytes(std::string_view bytes);

// The fields the log index and the duplicate check are built from, seen in place in a
// record's 73 bytes: the full read of the log takes only these, without decoding the rest.
struct LogRecordKeys {
    std::string_view serialNumber;
    std::string_view dateTimeGroup;
    std::string_view timeReceived;
    std::string_view transmittedTo;
    std::string_view stationOfOrigin;
};
LogRecordKeys LogRecordKeysFromBytes(std::string_view bytes);
// Where any one field stands in the 73 bytes, for a reader of every field of many
// records that takes them in place.
struct LogFieldPlace {
    size_t at = 0;
    size_t width = 0;
};
LogFieldPlace PlaceOfLogField(std::string LogRecord::*field);

bool IsVoid(const LogRecord& record);
bool IsVoid(const LogRecordKeys& record);
// The same told from the record's 73 bytes in place, for a pass over a whole log.
inline bool IsVoidRecord(std::string_view bytes) {
    return bytes.substr(5, 4) == "VOID";
}

// A serial number as typed, padded on the left with "0" to four characters, the form
// in which it is looked up.
std::string SerialKey(std::string_view number);

// The numeric value of a field: leading blanks skipped, digits up to the first
// non-digit; 0 when there are none. "0458 " gives 458, "121530Z" gives 121530.
long NumericValue(std::string_view text);
