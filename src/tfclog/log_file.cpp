// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_file.h"

#include <algorithm>

#include "formats/log_record.h"

namespace {

// Checks a piece of a log before it is used. CheckLogRecords steps through the bytes by the record
// length, a short part at the end included, and stops at the first record that fails. The result
// holds the number of records before it and a reason naming it.
constexpr size_t SerialWidth = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool BeginsWithSerial(std::string_view record) {
    std::string_view serial = record.substr(0, SerialWidth);
    size_t digits = 0;
    while (digits < serial.size() && IsDigit(serial[digits])) ++digits;
    // One digit at least, then nothing but blanks: "12   " passes, "12a  " and five blanks do not.
    return digits > 0 && serial.find_first_not_of(' ', digits) == std::string_view::npos;
}

}  // namespace

LogCheck CheckLogRecords(std::string_view bytes, long firstNumber) {
    // The line ends are looked for in one search of the bytes, not record by record.
    size_t lineEnd = std::min(bytes.find('\r'), bytes.find('\n'));
    LogCheck check;
    for (size_t at = 0; at < bytes.size(); at += LogRecordLength, ++check.records) {
        // Since the loop stops at the first fault, a line end before this record's end lies in
        // this record; npos, when there is none, is below no end.
        const char* fault = !BeginsWithSerial(bytes.substr(at, LogRecordLength))
                                ? " does not begin with a serial number"
                            : lineEnd < at + LogRecordLength ? " holds a line end"
                                                             : nullptr;
        if (!fault) continue;
        check.reason =
            "record " + std::to_string(firstNumber + static_cast<long>(check.records)) + fault;
        break;
    }
    return check;
}
