// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file of log records as tfclog reads it: MSGLOG.DTA, MSGLOG.OLD or a saved month,
// all in the one layout of 73-byte records without line ends and without a header. It
// is read a piece at a time, each piece checked before it is used.
struct LogCheck {
    // How many records, from the first of the bytes, are records of a log.
    size_t records = 0;
    // Why the record after them is not one, naming it by its number in the file; empty
    // when every record is.
    std::string reason;
};

// Every record, a part at the end included, begins with its serial number (digits,
// then blanks to its fifth byte) and holds no line end: a text file, a printout or a
// document is refused at its first record. firstNumber is the number in the file of the
// first record of the bytes.
LogCheck CheckLogRecords(std::string_view bytes, long firstNumber);
