// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/handling_time.h"

#include <algorithm>
#include <cstdio>

#include "formats/log_record.h"

namespace {

// Pair n (0 day, 1 hour, 2 minute) of a ddhhmm time.
long Pair(std::string_view time, size_t n) {
    // The min keeps substr in range when the time is too short for this pair.
    return NumericValue(time.substr(std::min(time.size(), 2 * n), 2));
}

std::string TwoDigitsAtLeast(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

}  // namespace

HandlingTimeResult HandlingTime(std::string_view received, std::string_view transmitted, int today,
                                int daysOfMonthBefore) {
    long receivedDay = Pair(received, 0);
    long transmittedDay = Pair(transmitted, 0);
    long days = transmittedDay - receivedDay;
    // A day later than today's lies in the month before, and must be one of its days.
    if (receivedDay > today && receivedDay > daysOfMonthBefore)
        return {std::string(NegativeHandlingTime), HandlingNotice::Negative};
    // Only a receipt in the month before and a transmission in this one span its end;
    // any other day of transmission before the day of receipt is a time mistyped.
    if (days < 0 && receivedDay > today && today >= transmittedDay) days += daysOfMonthBefore;
    if (days < 0) return {std::string(NegativeHandlingTime), HandlingNotice::Negative};
    long hours = Pair(transmitted, 1) - Pair(received, 1) + 24 * days;
    long minutes = Pair(transmitted, 2) - Pair(received, 2);
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    if (hours < 0 || minutes < 0)
        return {std::string(NegativeHandlingTime), HandlingNotice::NegativeWithKeyWait};
    return {TwoDigitsAtLeast(hours) + ":" + TwoDigitsAtLeast(minutes), HandlingNotice::None};
}

long HandlingMinutes(std::string_view handlingTime) {
    size_t colon = handlingTime.find(':');
    long minutes =
        colon == std::string_view::npos ? 0 : NumericValue(handlingTime.substr(colon + 1));
    return 60 * NumericValue(handlingTime) + minutes;
}
