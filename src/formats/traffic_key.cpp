#include "formats/traffic_key.h"

#include "base/text.h"

std::string MatchText(const TrafficKey& key) {
    // A line never holds a line end, so it cannot join the two parts wrongly.
    return TrimRight(key.dateTimeGroup) + '\n' + TrimRight(key.stationOfOrigin);
}

bool IsInTenDayWindow(int entryDay, int today, int previousMonthDays) {
    if (!ReachesPreviousMonth(today)) return entryDay >= today - 10;
    return entryDay <= today || entryDay >= previousMonthDays + today - 10;
}
