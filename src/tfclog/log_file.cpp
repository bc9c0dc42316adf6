// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_file.h"

#include <algorithm>

#include "formats/log_record.h"

namespace {

constexpr size_t SerialWidth = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool BeginsWithSerial(std::string_view record) {
    std::string_view serial = record.substr(0, SerialWidth);
    size_t digits = 0;
    while (digits < serial.size() && IsDigit(serial[digits])) ++digits;
    return digits > 0 && serial.find_first_not_of(' ', digits) == std::string_view::npos;
}

}  // namespace

std::string NotALogReason(std::string_view bytes) {
    // The line ends are looked for in one search of the whole file, not record by record.
    size_t lineEnd = std::min(bytes.find('\r'), bytes.find('\n'));
    for (size_t at = 0, number = 1; at < bytes.size(); at += LogRecordLength, ++number) {
        if (!BeginsWithSerial(bytes.substr(at, LogRecordLength)))
            return "record " + std::to_string(number) + " does not begin with a serial number";
        if (lineEnd < at + LogRecordLength)
            return "record " + std::to_string(number) + " holds a line end";
    }
    return "";
}

LogFile LogFileFromBytes(std::string bytes) {
    LogFile log;
    log.recordCount = static_cast<int>(bytes.size() / LogRecordLength);
    log.partBytes = static_cast<int>(bytes.size() % LogRecordLength);
    bytes.resize(bytes.size() - static_cast<size_t>(log.partBytes));
    log.records = std::move(bytes);
    return log;
}
