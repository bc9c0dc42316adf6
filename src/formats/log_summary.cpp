// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_summary.h"

#include <string>

#include "base/text.h"
#include "formats/handling_time.h"

void AddToSummary(LogSummary& t, const LogRecord& record) {
    t.messagesHandled += MessagesHandled(IsVoid(record), !Trim(record.transmittedTo).empty());
    // Only a handling time with its colon is a time: a message still in the station
    // is no message of the longest handling time.
    if (record.handlingTime.find(':') == std::string::npos) return;
    AddTimedMessage(t, HandlingMinutes(record.handlingTime), record.serialNumber);
}

void AddTimedMessage(LogSummary& t, long minutes, std::string_view serialNumber) {
    ++t.timedCount;
    t.sumMinutes += minutes;
    if (minutes < t.maxMinutes) return;
    if (minutes > t.maxMinutes) {
        t.maxMinutes = minutes;
        t.maxSerials.clear();
    }
    t.maxSerials.push_back(NumericValue(serialNumber));
}

long AverageMinutes(const LogSummary& t) {
    long long quotient = t.sumMinutes / t.timedCount, remainder = t.sumMinutes % t.timedCount;
    if (2 * remainder > t.timedCount || (2 * remainder == t.timedCount && quotient % 2 == 1))
        ++quotient;
    return static_cast<long>(quotient);
}
