// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/summary.h"

#include "base/text.h"
#include "formats/handling_time.h"
#include "formats/traffic_message.h"
#include "tfclog/log_columns.h"

namespace {

// Counts log records into a SummaryTally and puts the result into words or JSON. AddToSummaryTally
// takes one record, so a log can be counted piece by piece into the same tally; SummaryText and
// SummaryJson only read it. The average and maximum exist only once a message is timed: before
// that the text gives the reason from SummaryWithoutTimes in their place, and the JSON gives null.
std::string HoursAndMinutes(long minutes) {
    return std::to_string(minutes / 60) + " HOURS, " + std::to_string(minutes % 60) + " MINUTES";
}

struct SummaryPlaces {
    LogFieldPlace serial = PlaceOfLogField(&LogRecord::serialNumber);
    LogFieldPlace handling = PlaceOfLogField(&LogRecord::handlingTime);
    LogFieldPlace to = PlaceOfLogField(&LogRecord::transmittedTo);
};

}  // namespace

void AddToSummaryTally(SummaryTally& t, std::string_view record) {
    static const SummaryPlaces places;
    ++t.records;
    bool voided = IsVoidRecord(record);
    // A voided record is not counted as sent even when it names where it went.
    bool sent = !voided && !TrimRight(ColumnField(record, places.to)).empty();
    t.voided += voided;
    t.sent += sent;
    t.summary.messagesHandled += MessagesHandled(voided, sent);
    // Keeps the times of voided records out of the average, the maximum and the negative count.
    if (voided) return;
    std::string_view handling = ColumnField(record, places.handling);
    // A time counts as timed, or as negative when it holds the mark for that; a field with neither
    // adds to no count of times.
    if (long minutes = HandlingMinutesOrNone(handling); minutes >= 0)
        AddTimedMessage(t.summary, minutes, ColumnField(record, places.serial));
    else if (TrimRight(handling) == NegativeHandlingTime)
        ++t.negativeTimes;
}

void AddRecordsToSummaryTally(SummaryTally& tally, std::string_view records) {
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength)
        AddToSummaryTally(tally, records.substr(at, LogRecordLength));
}

std::string SummaryWithoutTimes(const SummaryTally& t) {
    if (t.summary.timedCount > 0) return "";
    // Must come before the test of sent, which is 0 here as well. An empty log, with 0 of 0
    // records voided, gets the same words as one with every record voided.
    if (t.records == t.voided) return "NO MESSAGES IN THE LOG";
    if (t.sent == 0) return "ALL RECEIVED MESSAGES STILL IN STATION";
    return "NO MESSAGE SENT HAS A HANDLING TIME";
}

std::string SummaryText(const SummaryTally& t) {
    const LogSummary& s = t.summary;
    std::string text = "MESSAGES HANDLED: " + std::to_string(s.messagesHandled) + "\n";
    // Returns before AverageMinutes is called, which then has at least one timed message to work
    // on.
    if (std::string none = SummaryWithoutTimes(t); !none.empty()) return text + none + "\n";
    text += "AVERAGE HANDLING TIME: " + HoursAndMinutes(AverageMinutes(s)) + "\n";
    text += "MAXIMUM HANDLING TIME: " + HoursAndMinutes(s.maxMinutes) + "\n";
    text += "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):";
    for (long serial : s.maxSerials) text += " " + SerialText(static_cast<int>(serial));
    return text + "\n";
}

std::string SummaryJson(const SummaryTally& t) {
    const LogSummary& s = t.summary;
    bool timed = s.timedCount > 0;
    std::string json = "{\"messages_handled\":" + std::to_string(s.messagesHandled);
    json += ",\"timed_messages\":" + std::to_string(s.timedCount);
    json += ",\"average_handling_minutes\":" +
            (timed ? std::to_string(AverageMinutes(s)) : std::string("null"));
    json += ",\"maximum_handling_minutes\":" +
            (timed ? std::to_string(s.maxMinutes) : std::string("null"));
    json += ",\"longest_serials\":[";
    // The serials are written as strings in the form SerialText gives them, and the comma belongs
    // to each one after the first. With no serials the list is [].
    for (size_t i = 0; i < s.maxSerials.size(); ++i)
        json += (i == 0 ? "\"" : ",\"") + SerialText(static_cast<int>(s.maxSerials[i])) + "\"";
    return json + "]}\n";
}
