// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/summary.h"

#include "formats/traffic_message.h"

namespace {

std::string HoursAndMinutes(long minutes) {
    return std::to_string(minutes / 60) + " HOURS, " + std::to_string(minutes % 60) + " MINUTES";
}

}  // namespace

LogSummary SummaryOfRecords(std::string_view records) {
    LogSummary summary;
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength)
        AddToSummary(summary, LogRecordFromBytes(records.substr(at, LogRecordLength)));
    return summary;
}

std::string SummaryText(const LogSummary& s) {
    std::string text = "MESSAGES HANDLED: " + std::to_string(s.messagesHandled) + "\n";
    if (s.timedCount == 0) return text + "ALL RECEIVED MESSAGES STILL IN STATION\n";
    text += "AVERAGE HANDLING TIME: " + HoursAndMinutes(AverageMinutes(s)) + "\n";
    text += "MAXIMUM HANDLING TIME: " + HoursAndMinutes(s.maxMinutes) + "\n";
    text += "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):";
    for (long serial : s.maxSerials) text += " " + SerialText(static_cast<int>(serial));
    return text + "\n";
}

std::string SummaryJson(const LogSummary& s) {
    bool timed = s.timedCount > 0;
    std::string json = "{\"messages_handled\":" + std::to_string(s.messagesHandled);
    json += ",\"timed_messages\":" + std::to_string(s.timedCount);
    json += ",\"average_handling_minutes\":" +
            (timed ? std::to_string(AverageMinutes(s)) : std::string("null"));
    json += ",\"maximum_handling_minutes\":" +
            (timed ? std::to_string(s.maxMinutes) : std::string("null"));
    json += ",\"longest_serials\":[";
    for (size_t i = 0; i < s.maxSerials.size(); ++i)
        json += (i == 0 ? "\"" : ",\"") + SerialText(static_cast<int>(s.maxSerials[i])) + "\"";
    return json + "]}\n";
}
