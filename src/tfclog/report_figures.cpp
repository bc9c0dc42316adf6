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
    // "FEB 28" matches month 2 and takes its year from the fifth character on, 2028, which matters
    // for the length of February. An empty period matches no month, so it is never cut there.
    for (int month = 1; month <= 12; ++month)
        if (period.substr(0, 3) == MonthsOfTheYear[month].abbreviation)
            return DaysInMonth(2000 + static_cast<int>(NumericValue(period.substr(4))), month);
    return 0;
}

// Bins of a width that holds the longest time in at most 24 of them.
int BinHoursFor(long maxMinutes) {
    // The last bin has the number 23, hence the test for below 24. 1500 minutes would fall in bin
    // 25 at one hour each; at two hours they fall in bin 12, so the width is 2.
    for (int hours : {1, 2, 3, 4, 6, 8, 12, 24, 48, 72, 168, 336, 720})
        if (maxMinutes / (60 * hours) < 24) return hours;
    // Reached from 17280 hours on, 24 bins of 720. One hour more than a 23rd of the time keeps the
    // last bin's number below 23.
    return static_cast<int>(maxMinutes / 60 / 23 + 1);
}

// The highest precedence first; anything else stored after them, by its text.
int PrecedenceRank(const std::string& precedence) {
    static const char* const order[] = {"ZZ", "Z", "OO", "O", "PP", "P", "RR", "R"};
    for (size_t i = 0; i < std::size(order); ++i)
        if (precedence == order[i]) return static_cast<int>(i);
    // Texts outside the list, NONE among them, share this last rank; the stable sort in
    // FiguresOfTally then leaves them in the map's order by text.
    return static_cast<int>(std::size(order));
}

std::vector<ChartCount> MostFirst(const std::map<std::string, int, std::less<>>& counts) {
    std::vector<ChartCount> sorted(counts.begin(), counts.end());
    // The map hands the labels over in order of their text, and the stable sort keeps that order
    // among equal counts.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ChartCount& a, const ChartCount& b) { return a.second > b.second; });
    return sorted;
}

void Count(std::map<std::string, int, std::less<>>& counts, std::string_view label) {
    // The map's std::less<> lets the view be looked up as it is, so a string is made only for a
    // label not seen before.
    if (auto found = counts.find(label); found != counts.end())
        ++found->second;
    else
        counts.emplace(label, 1);
}

// The places are the same for all records, so AddToReportTally keeps one static set instead of
// finding them again for each.
struct TallyPlaces {
    LogFieldPlace dtg = PlaceOfLogField(&LogRecord::dateTimeGroup);
    LogFieldPlace received = PlaceOfLogField(&LogRecord::timeReceived);
    LogFieldPlace handling = PlaceOfLogField(&LogRecord::handlingTime);
    LogFieldPlace precedence = PlaceOfLogField(&LogRecord::precedence);
    LogFieldPlace to = PlaceOfLogField(&LogRecord::transmittedTo);
};

}  // namespace

void AddToReportTally(ReportTally& t, std::string_view records) {
    static const TallyPlaces places;
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        std::string_view record = records.substr(at, LogRecordLength);
        // Comes before the test for a voided record, because the summary counts those too.
        AddToSummaryTally(t.summary, record);
        if (IsVoidRecord(record)) continue;
        // What follows the first eight characters of the date-time group is the month and year, as
        // "DEC 26". A rest of any other length than six is not counted as a period.
        if (std::string_view period = TrimmedView(ColumnField(record, places.dtg).substr(8));
            period.size() == 6)
            Count(t.periods, period);
        // The first two characters are the day. The range must be tested, as the day less one is
        // the index into a vector of 31.
        if (long day = NumericValue(ColumnField(record, places.received).substr(0, 2));
            day >= 1 && day <= 31)
            ++t.receivedPerDay[day - 1];
        if (long minutes = HandlingMinutesOrNone(ColumnField(record, places.handling));
            minutes >= 0) {
            size_t hours = static_cast<size_t>(minutes / 60);
            // Grows only as far as a time needs, so the last entry is never zero and the size
            // tells the longest time: 135 minutes count in entry 2 and make the size at least 3.
            if (t.byHours.size() <= hours) t.byHours.resize(hours + 1);
            ++t.byHours[hours];
        }
        std::string_view precedence = TrimmedView(ColumnField(record, places.precedence));
        Count(t.precedences, precedence.empty() ? NoPrecedence : precedence);
        if (std::string_view to = TrimmedView(ColumnField(record, places.to)); to.empty())
            ++t.notSent;
        else
            Count(t.destinations, to);
    }
}

ReportFigures FiguresOfTally(const ReportTally& t) {
    ReportFigures f;
    f.tally = t.summary;
    int mostDated = 0;
    // Only a higher count replaces the period, so of equal ones the first by text stays: "APR 26"
    // before "MAR 26".
    for (const auto& [period, count] : t.periods)
        if (count > mostDated) {
            mostDated = count;
            f.period = period;
        }
    int days = DaysOfPeriod(f.period);
    size_t lastDay = t.receivedPerDay.size();
    while (lastDay > 0 && t.receivedPerDay[lastDay - 1] == 0) --lastDay;
    f.receivedPerDay.assign(t.receivedPerDay.begin(), t.receivedPerDay.begin() + lastDay);
    // The longer of the month and the last day with a message: a 28-day month with a message on
    // day 30 gets 30 entries.
    f.receivedPerDay.resize(std::max<size_t>(lastDay, days ? days : 31));

    // A bin is a whole number of hours: the whole hours of a time tell its bin.
    long longestHours = static_cast<long>(t.byHours.size()) - 1;
    // Without timed messages the longest is -1; taken as 0 it gives bins of one hour, and
    // handlingBins stays empty.
    f.binHours = BinHoursFor(std::max(longestHours, 0L) * 60);
    // A longest time of 30 hours gives bins of 2 hours and 30 / 2 + 1 = 16 of them, so the index
    // in the loop below stays inside.
    if (!t.byHours.empty()) f.handlingBins.resize(longestHours / f.binHours + 1);
    for (size_t hours = 0; hours < t.byHours.size(); ++hours)
        f.handlingBins[hours / f.binHours] += t.byHours[hours];

    f.byPrecedence.assign(t.precedences.begin(), t.precedences.end());
    std::stable_sort(f.byPrecedence.begin(), f.byPrecedence.end(),
                     [](const ChartCount& a, const ChartCount& b) {
                         return PrecedenceRank(a.first) < PrecedenceRank(b.first);
                     });
    f.byDestination = MostFirst(t.destinations);
    if (f.byDestination.size() > ChartedDestinations) {
        int others = 0;
        // One row of the 15 is kept for the sum: of 20 destinations 14 stay and 6 are added up,
        // while exactly 15 all keep their own row.
        for (size_t i = ChartedDestinations - 1; i < f.byDestination.size(); ++i)
            others += f.byDestination[i].second;
        f.byDestination.resize(ChartedDestinations - 1);
        f.byDestination.emplace_back(OtherDestinations, others);
    }
    // Added after the sorting and the cut, so that it stays last and is never merged into OTHERS.
    if (t.notSent > 0) f.byDestination.emplace_back(NotSentYet, t.notSent);
    return f;
}

ReportFigures FiguresOfRecords(std::string_view records) {
    ReportTally tally;
    AddToReportTally(tally, records);
    return FiguresOfTally(tally);
}
