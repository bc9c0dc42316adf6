#pragma once

#include <string>

// One message as the duplicate check compares it: an entry of the message log, or a
// message of the traffic file being checked.
struct TrafficKey {
    std::string serialNumber;  // the log record's 5 bytes as stored; blank for a file message
    std::string stationOfOrigin;
    std::string dateTimeGroup;
};

// What two keys must share to be the same traffic: the date-time group and the
// station of origin, trailing blanks aside, case kept.
std::string MatchText(const TrafficKey& key);

// Whether a log entry whose date-time group carries entryDay is among the traffic of
// the past ten days, today included. Only the day is known of an entry: before the
// 11th the window reaches back into the previous month, whose length comes from the
// month table (February counts 29).
bool IsInTenDayWindow(int entryDay, int today, int previousMonthDays);

// Before the 11th the previous period's log is read as well.
inline bool ReachesPreviousMonth(int today) {
    return today < 11;
}
