// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A file of log records as tfclog reads it: MSGLOG.DTA, MSGLOG.OLD or a saved month,
// all in the one layout of 73-byte records without line ends and without a header.
struct LogFile {
    // The whole records, one after another.
    std::string records;
    int recordCount = 0;
    // The bytes of a part record at the end (from a write cut short), left out.
    int partBytes = 0;
};

// Why the bytes are no file of log records, or empty when they are one. Every record,
// a part at the end included, begins with its serial number (digits, then blanks to its
// fifth byte) and holds no line end: a text file, a printout or a document is refused.
std::string NotALogReason(std::string_view bytes);

// The bytes of a file as a log: its whole records, and the size of a part at the end.
LogFile LogFileFromBytes(std::string bytes);
