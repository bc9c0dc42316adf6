// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/report_figures.h"

#include <algorithm>
#include <map>

#include "base/months.h"
#include "base/text.h"
#include "formats/handling_time.h"
#include "formats/log_record.h"
#include "tfclog/log_columns.h"

namespace {

// The days of the month of a period "MON YY", or 0 when it names none.
int DaysOfPeriod(std::string_view period) {
    for (int month = 1; month <= 12; ++month)
        if (period.substr(0, 3) == MonthsOfTheYear[month].abbreviation)
            return DaysInMonth(2000 + static_cast<int>(NumericValue(period.substr(4))), month);
    return 0;
}

// Bins of a width that holds the longest time in at most 24 of them.
int BinHoursFor(long maxMinutes) {
    for (int hours : {1, 2, 3, 4, 6, 8, 12, 24, 48, 72, 168, 336, 720})
        if (maxMinutes / (60 * hours) < 24) return hours;
    return static_cast<int>(maxMinutes / 60 / 23 + 1);
}

// The highest precedence first; anything else stored after them, by its text.
int PrecedenceRank(const std::string& precedence) {
    static const char* const order[] = {"ZZ", "Z", "OO", "O", "PP", "P", "RR", "R"};
    for (size_t i = 0; i < std::size(order); ++i)
        if (precedence == order[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(order));
}

std::vector<ChartCount> MostFirst(const std::map<std::string, int>& counts) {
    std::vector<ChartCount> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ChartCount& a, const ChartCount& b) { return a.second > b.second; });
    return sorted;
}

}  // namespace

ReportFigures FiguresOfRecords(std::string_view records) {
    ReportFigures f;
    std::map<std::string, int> periods, precedences, destinations;
    std::vector<long> handlingMinutes;
    int notSent = 0;
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        LogRecord record = LogRecordFromBytes(records.substr(at, LogRecordLength));
        ++f.records;
        AddToSummary(f.summary, record);
        if (IsVoid(record)) {
            ++f.voided;
            continue;
        }
        if (std::string period = Trim(record.dateTimeGroup.substr(8)); period.size() == 6)
            ++periods[period];
        if (long day = NumericValue(record.timeReceived.substr(0, 2)); day >= 1 && day <= 31) {
            if (f.receivedPerDay.size() < static_cast<size_t>(day)) f.receivedPerDay.resize(day);
            ++f.receivedPerDay[day - 1];
        }
        if (long minutes = HandlingMinutesOrNone(record.handlingTime); minutes >= 0)
            handlingMinutes.push_back(minutes);
        else if (Trim(record.handlingTime) == NegativeHandlingTime)
            ++f.negativeTimes;
        std::string precedence = Trim(record.precedence);
        ++precedences[precedence.empty() ? NoPrecedence : precedence];
        if (std::string to = Trim(record.transmittedTo); to.empty())
            ++notSent;
        else
            ++destinations[to];
    }

    int mostDated = 0;
    for (const auto& [period, count] : periods)
        if (count > mostDated) {
            mostDated = count;
            f.period = period;
        }
    int days = DaysOfPeriod(f.period);
    f.receivedPerDay.resize(std::max<size_t>(f.receivedPerDay.size(), days ? days : 31));

    long longest = handlingMinutes.empty()
                       ? 0
                       : *std::max_element(handlingMinutes.begin(), handlingMinutes.end());
    f.binHours = BinHoursFor(longest);
    if (!handlingMinutes.empty()) f.handlingBins.resize(longest / (60 * f.binHours) + 1);
    for (long minutes : handlingMinutes) ++f.handlingBins[minutes / (60 * f.binHours)];

    f.byPrecedence.assign(precedences.begin(), precedences.end());
    std::stable_sort(f.byPrecedence.begin(), f.byPrecedence.end(),
                     [](const ChartCount& a, const ChartCount& b) {
                         return PrecedenceRank(a.first) < PrecedenceRank(b.first);
                     });
    f.byDestination = MostFirst(destinations);
    if (f.byDestination.size() > ChartedDestinations) {
        int others = 0;
        for (size_t i = ChartedDestinations - 1; i < f.byDestination.size(); ++i)
            others += f.byDestination[i].second;
        f.byDestination.resize(ChartedDestinations - 1);
        f.byDestination.emplace_back(OtherDestinations, others);
    }
    if (notSent > 0) f.byDestination.emplace_back(NotSentYet, notSent);
    return f;
}
