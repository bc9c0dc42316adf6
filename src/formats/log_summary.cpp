// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_summary.h"

#include <string>

#include "base/text.h"
#include "formats/handling_time.h"

void AddToSummary(LogSummary& t, const LogRecord& record) {
    if (!IsVoid(record)) {
        ++t.messagesHandled;
        if (!Trim(record.transmittedTo).empty()) ++t.messagesHandled;
    }
    // Only a handling time with its colon is a time: a message still in the station
    // is no message of the longest handling time.
    if (record.handlingTime.find(':') == std::string::npos) return;
    ++t.timedCount;
    long minutes = HandlingMinutes(record.handlingTime);
    t.sumMinutes += minutes;
    if (minutes > t.maxMinutes) {
        t.maxMinutes = minutes;
        t.maxSerials.clear();
    }
    if (minutes == t.maxMinutes) t.maxSerials.push_back(NumericValue(record.serialNumber));
}

long AverageMinutes(const LogSummary& t) {
    long long quotient = t.sumMinutes / t.timedCount, remainder = t.sumMinutes % t.timedCount;
    if (2 * remainder > t.timedCount || (2 * remainder == t.timedCount && quotient % 2 == 1))
        ++quotient;
    return static_cast<long>(quotient);
}
