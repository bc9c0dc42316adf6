// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/message_faults.h"

#include <algorithm>

#include "base/text.h"
#include "formats/call_sign.h"

namespace {

// Finds the first fault of a traffic message and fills in the message's origin and received number
// on the way. FindMessageFault has the lines recognised first, since the later checks read the
// fields and indices this sets, then tests in a fixed order that decides which of several faults
// is reported. OriginOf works on the FM line alone and returns either a station or a fault.
constexpr size_t npos = std::string_view::npos;

// A leading run of blanks also shrinks to one but is not removed, so an indented FM line does not
// start with "FM".
std::string CollapseBlanks(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ') result += c;
    return result;
}

bool HasInstructionsInNumberLine(std::string_view line) {
    return Contains(line, "ZOC") || Contains(line, " T ") || Contains(line, " F ") ||
           Contains(line, " G ");
}

// Keeps the station of origin the message's FM line names; a fault names the message
// by its second line.
Fault TakeStationOfOrigin(TrafficMessage& m) {
    Origin origin = OriginOf(m.fromLine);
    // The message's station is written only on success; after a fault it keeps its former value.
    if (origin.fault.kind == CheckFault::None) {
        m.stationOfOrigin = origin.station;
        return {};
    }
    origin.fault.message = m.lines.size() > 1 ? m.lines[1] : std::string();
    return origin.fault;
}

}  // namespace

Origin OriginOf(std::string_view fromLine) {
    std::string f = CollapseBlanks(fromLine);
    if (f.size() < 3 || !f.starts_with("FM ")) {
        if (!f.starts_with("FM"))
            return {{}, {CheckFault::FromLineWithoutFm, {}, std::string(fromLine)}};
        if (Trim(f.substr(2)).empty() || (f.size() > 12 && !Contains(f, "/")))
            return {{}, {CheckFault::NoStationOfOrigin, {}, std::string(fromLine)}};
        return {{}, {CheckFault::BadFromLine, {}, f}};
    }
    // A doubled slash ends a relay path; the station of origin follows the last slash.
    if (Contains(f, "//")) f = "FM " + f.substr(f.rfind('/') + 1);

    std::string candidate;
    // The length without trailing blanks chooses the rule, measured after a relay path was
    // shortened above. "FM ABCD/EF" has 10 characters and gives "ABCD", the part before the first
    // slash.
    if (f.find_last_not_of(' ') + 1 < 14) {
        size_t end = f.find_first_of("/ ", 3);
        candidate = f.substr(3, end == npos ? npos : end - 3);
    } else if (!Contains(f, "/")) {
        // The call sign is sought in the first seven characters after "FM "; anything behind a
        // blank among them is cut off below.
        candidate = f.substr(3, 7);
    } else {
        // "FM ABCD/EFGH/IJKL" has 17 characters and gives "IJKL", the part after the last slash.
        // When nothing follows that slash, the candidate stays empty.
        size_t start = f.find_first_not_of("/ ", f.rfind('/') + 1);
        if (start != npos) candidate = f.substr(start);
    }
    // The check sees the candidate with any slash or blank part still on it; the cuts come
    // afterwards.
    if (!IsValidCallSign(candidate)) return {{}, {CheckFault::OriginNotACallSign}};
    candidate = candidate.substr(0, candidate.find('/'));
    candidate = candidate.substr(0, candidate.find(' '));
    return {candidate.substr(0, 7), {}};
}

bool IsKnownDestination(const DestinationList& list, std::string_view destination) {
    std::string name = Upper(destination);
    // A flag line without a name would otherwise match the first destination of all.
    return !name.empty() && std::any_of(list.begin(), list.end(), [&](const Destination& d) {
        // The name need only begin a destination: "AB" matches "ABC", while "AB " with its blank
        // matches "AB" alone. Only the name is put in upper case, so the list must already hold
        // capitals.
        return (d.name + " ").starts_with(name);
    });
}

Fault FindMessageFault(TrafficMessage& m, const DestinationList& destinations,
                       const MonthTable& months, int clockYear) {
    const std::string first = m.lines.empty() ? std::string() : m.lines[0];
    if (!first.starts_with("*** ") && first.starts_with("NNNN")) return {CheckFault::EndLineOnly};

    RecogniseLines(m);
    // Each line that became the number line on the way is checked, in order.
    for (int i = 1; i <= static_cast<int>(m.lines.size()); ++i) {
        // Line indices count from 1, and 0 means not found: without a precedence line the whole
        // message is searched.
        if (m.precedenceLineIndex != 0 && i > m.precedenceLineIndex) break;
        const std::string& line = m.lines[i - 1];
        if (Contains(line, "DE ") && HasInstructionsInNumberLine(line))
            return {CheckFault::InstructionsInNumberLine, m.numberLine, line};
    }
    if (m.groupCountLineIndex == 0)
        return {CheckFault::NoGroupCountLine, m.numberLine, m.groupCountLine};
    // A bad FM line is reported ahead of routing and number line faults; a line not starting with
    // "FM" is left to the last check.
    if (m.fromLine.starts_with("FM")) {
        Fault fault = TakeStationOfOrigin(m);
        if (fault.kind != CheckFault::None) return fault;
    }
    MarkInstructions(m);

    if (!first.starts_with("*** ")) return {CheckFault::NoRoutingLine, m.numberLine};
    if (!IsKnownDestination(destinations, m.destinationName))
        return {CheckFault::UnknownDestination, m.numberLine, Trim(first)};
    if (m.numberLine.starts_with("DE ") && !Contains(m.numberLine, " NR "))
        return {CheckFault::NumberLineWithoutNr, m.numberLine};
    m.receivedNumber = ReceivedNumber(m.numberLine);
    m.receivedIdentification = ReceivedIdentification(m.numberLine);
    if (m.firstBtIndex == 0 || m.secondBtIndex == 0) return {CheckFault::MissingBt, m.numberLine};
    if (!IsValidDateTimeGroup(m.dateTimeGroup, months, clockYear))
        return {CheckFault::BadDateTimeGroup, m.numberLine};
    return TakeStationOfOrigin(m);
}
