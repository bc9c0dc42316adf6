// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "formats/log_record.h"

// A record of blanks: every field as wide as it is in the file.
inline LogRecord BlankLogRecord() {
    return LogRecordFromBytes({});
}

// A record with a serial number and, when given, a time received and a disposal.
inline LogRecord TestRecord(int serial, const std::string& timeReceived = "121545Z",
                            const std::string& transmittedTo = "",
                            const std::string& dtg = "121530Z DEC 26") {
    LogRecord r = BlankLogRecord();
    std::string number = std::to_string(serial);
    r.serialNumber = std::string(number.size() < 4 ? 4 - number.size() : 0, '0') + number;
    r.stationOfOrigin = "AAX1AA";
    r.dateTimeGroup = dtg;
    r.precedence = "R";
    r.groupCount = "12";
    r.timeReceived = timeReceived;
    r.receivedBy = "ABC";
    r.transmittedTo = transmittedTo;
    return r;
}

// The bytes of a log holding records with these serial numbers.
inline std::string LogBytes(const std::vector<int>& serials) {
    std::string bytes;
    for (int s : serials) bytes += LogRecordBytes(TestRecord(s));
    return bytes;
}
