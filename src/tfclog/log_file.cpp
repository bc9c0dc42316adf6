// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_file.h"

#include <algorithm>

#include "formats/log_record.h"

namespace {

constexpr size_t SerialWidth = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What is wrong with one record, or its part at the end; empty when nothing is.
std::string RecordFault(std::string_view record) {
    std::string_view serial = record.substr(0, SerialWidth);
    size_t digits = 0;
    while (digits < serial.size() && IsDigit(serial[digits])) ++digits;
    bool blanksAfter = serial.find_first_not_of(' ', digits) == std::string_view::npos;
    if (digits == 0 || !blanksAfter) return "does not begin with a serial number";
    if (record.find_first_of("\r\n") != std::string_view::npos) return "holds a line end";
    return "";
}

}  // namespace

std::string NotALogReason(std::string_view bytes) {
    for (size_t at = 0, number = 1; at < bytes.size(); at += LogRecordLength, ++number) {
        std::string fault = RecordFault(bytes.substr(at, LogRecordLength));
        if (!fault.empty()) return "record " + std::to_string(number) + " " + fault;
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
