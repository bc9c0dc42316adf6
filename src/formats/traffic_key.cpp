// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/traffic_key.h"

#include <functional>

#include "base/text.h"

TrafficKey MakeTrafficKey(std::string_view stationOfOrigin, std::string_view dateTimeGroup) {
    return {TrimRight(stationOfOrigin), TrimRight(dateTimeGroup)};
}

size_t TrafficKeyHash::operator()(const TrafficKey& key) const {
    std::hash<std::string_view> hash;
    return hash(key.dateTimeGroup) * 31 + hash(key.stationOfOrigin);
}

bool IsInTenDayWindow(int entryDay, int today, int previousMonthDays) {
    if (!ReachesPreviousMonth(today)) return entryDay >= today - 10;
    if (entryDay <= today) return true;
    // A day the month before never had is no day of the window.
    return entryDay >= previousMonthDays + today - 10 && entryDay <= previousMonthDays;
}
