// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

// What the duplicate check compares of a message and of a log entry: the station of
// origin and the date-time group, trailing blanks aside, case kept. The texts stay
// where they lie, in the traffic file or in the log.
struct TrafficKey {
    std::string_view stationOfOrigin;
    std::string_view dateTimeGroup;

    bool operator==(const TrafficKey&) const = default;
};

// The key of the two fields as they stand, blank-padded or not.
TrafficKey MakeTrafficKey(std::string_view stationOfOrigin, std::string_view dateTimeGroup);

struct TrafficKeyHash {
    size_t operator()(const TrafficKey& key) const;
};

// Whether a log entry whose date-time group carries entryDay is among the traffic of
// the past ten days, today included. Only the day is known of an entry: before the
// 11th the window reaches back into the previous month, of previousMonthDays days by
// the calendar; a day later than that month's last lies in no window.
bool IsInTenDayWindow(int entryDay, int today, int previousMonthDays);

// Before the 11th the previous period's log is read as well.
inline bool ReachesPreviousMonth(int today) {
    return today < 11;
}
