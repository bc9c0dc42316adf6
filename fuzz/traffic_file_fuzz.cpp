// SPDX-License-Identifier: GPL-3.0-or-later
// An edited traffic file as any editor may leave it: splitting it into messages loses
// no line, recognising a message gives positions and texts that agree with its lines,
// the date-time-group and receipt-time rules agree with each other, and a message the
// checks of the refile pass has all the refile takes from it.

#include "base/text.h"
#include "formats/call_sign.h"
#include "formats/message_faults.h"
#include "formats/traffic_message.h"
#include "fuzz_support.h"

namespace {

void CheckSplit(const std::vector<std::string>& lines, const TrafficFile& file) {
    std::vector<std::string> joined;
    for (const std::vector<std::string>& message : file.messages) {
        FUZZ_CHECK(!message.empty() && message.back().starts_with("NNNN"));
        for (size_t i = 0; i + 1 < message.size(); ++i) FUZZ_CHECK(!message[i].starts_with("NNNN"));
        joined.insert(joined.end(), message.begin(), message.end());
    }
    for (const std::string& line : file.leftover) FUZZ_CHECK(!line.starts_with("NNNN"));
    joined.insert(joined.end(), file.leftover.begin(), file.leftover.end());
    FUZZ_CHECK(joined == lines);
}

// A position names a line of the message, and its text is that line.
void CheckPosition(const TrafficMessage& m, int index, const std::string& text) {
    FUZZ_CHECK(index >= 0 && index <= static_cast<int>(m.lines.size()));
    FUZZ_CHECK(text == (index == 0 ? std::string() : m.lines[index - 1]));
}

void CheckRecognised(const std::vector<std::string>& raw, TrafficMessage& m) {
    FUZZ_CHECK(m.lines.size() == raw.size());
    for (size_t i = 0; i < raw.size(); ++i) FUZZ_CHECK(m.lines[i] == NormaliseLine(raw[i]));
    RecogniseLines(m);
    CheckPosition(m, m.numberLineIndex, m.numberLine);
    CheckPosition(m, m.precedenceLineIndex, m.precedenceLine);
    CheckPosition(m, m.fromLineIndex, m.fromLine);
    CheckPosition(m, m.groupCountLineIndex, m.groupCountLine);
    CheckPosition(m, m.toLineIndex, m.toLineIndex == 0 ? "" : m.lines[m.toLineIndex - 1]);
    CheckPosition(m, m.firstBtIndex, m.firstBtIndex == 0 ? "" : m.lines[m.firstBtIndex - 1]);
    CheckPosition(m, m.secondBtIndex, m.secondBtIndex == 0 ? "" : m.lines[m.secondBtIndex - 1]);
    if (m.precedenceLineIndex != 0) {
        FUZZ_CHECK(m.precedenceLine.substr(0, m.dtgStart - 1) == m.precedenceText);
        FUZZ_CHECK(m.precedenceLine[m.dtgStart - 1] == ' ');
        FUZZ_CHECK(m.dateTimeGroup == m.precedenceLine.substr(m.dtgStart, 14));
    }
    FUZZ_CHECK(m.flagLine == (m.lines.empty() ? std::string() : m.lines[0]));
    FUZZ_CHECK(m.flagLine.size() < 4 || m.destinationName == m.flagLine.substr(4));
    FUZZ_CHECK(ReceivedNumber(m.numberLine).size() <= 4);
    std::string identification = ReceivedIdentification(m.numberLine);
    FUZZ_CHECK(identification.empty() ||
               std::string_view(m.numberLine).substr(3).starts_with(identification));
    StoredGroupCount(m.groupCountLine);

    // Recognising again finds the same.
    TrafficMessage again;
    again.lines = m.lines;
    RecogniseLines(again);
    FUZZ_CHECK(again.numberLineIndex == m.numberLineIndex &&
               again.precedenceLineIndex == m.precedenceLineIndex &&
               again.fromLineIndex == m.fromLineIndex && again.toLineIndex == m.toLineIndex &&
               again.groupCountLineIndex == m.groupCountLineIndex &&
               again.firstBtIndex == m.firstBtIndex && again.secondBtIndex == m.secondBtIndex &&
               again.dateTimeGroup == m.dateTimeGroup);
    MarkInstructions(m);
}

// A date-time group that is valid in one year stays valid later, and its first seven
// characters are a valid time of receipt on a day of any month.
void CheckTimes(std::string_view text) {
    for (int year : {1988, 1999, 2026, 2088}) {
        if (!IsValidDateTimeGroup(text, MonthsOfTheYear, year)) continue;
        FUZZ_CHECK(year >= 1989);
        FUZZ_CHECK(IsValidDateTimeGroup(text, MonthsOfTheYear, year + 1));
        FUZZ_CHECK(IsValidTimeOfReceipt(text.substr(0, 7), 31));
        // The year's two digits may follow the month without the blank.
        FUZZ_CHECK(text.size() >= 13);
    }
    for (int dayLimit : {0, 28, 29, 30, 31}) {
        if (!IsValidTimeOfReceipt(text, dayLimit)) continue;
        FUZZ_CHECK(IsValidTimeOfReceipt(text, dayLimit + 1));
        FUZZ_CHECK(text.size() >= 7 && text[6] == 'Z');
    }
}

const DestinationList Destinations = {{"AAX9YY", 0}, {"DALLAS", 0}, {"DENVER", 0},
                                      {"FILED", 0},  {"MAILED", 0}, {"PHONED", 0}};

// A message the checks pass has what the refile takes from it; checking it again finds
// the same.
void CheckFaults(const std::vector<std::string>& raw) {
    TrafficMessage m = LoadMessage(raw);
    Fault fault = FindMessageFault(m, Destinations, MonthsOfTheYear, 2026);
    TrafficMessage again = LoadMessage(raw);
    FUZZ_CHECK(FindMessageFault(again, Destinations, MonthsOfTheYear, 2026).kind == fault.kind);
    if (fault.kind != CheckFault::None) return;
    FUZZ_CHECK(m.stationOfOrigin.size() <= 7);
    FUZZ_CHECK(IsValidCallSign(m.stationOfOrigin));
    FUZZ_CHECK(m.firstBtIndex != 0 && m.secondBtIndex != 0 && m.groupCountLineIndex != 0);
    FUZZ_CHECK(IsValidDateTimeGroup(m.dateTimeGroup, MonthsOfTheYear, 2026));
    FUZZ_CHECK(m.flagLine.starts_with("*** "));
    FUZZ_CHECK(IsKnownDestination(Destinations, m.destinationName));
    FUZZ_CHECK(!m.numberLine.starts_with("DE ") || Contains(m.numberLine, " NR "));
}

// An FM line names a station of origin the call-sign rule accepts, or a fault.
void CheckOrigin(const std::string& line) {
    Origin origin = OriginOf(line);
    if (origin.fault.kind != CheckFault::None) return;
    FUZZ_CHECK(origin.station.size() <= 7);
    FUZZ_CHECK(IsValidCallSign(origin.station));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = TextLines(InputText(data, size));
    TrafficFile file = SplitTrafficFile(lines);
    CheckSplit(lines, file);
    for (const std::vector<std::string>& raw : file.messages) {
        TrafficMessage m = LoadMessage(raw);
        CheckRecognised(raw, m);
        CheckTimes(m.dateTimeGroup);
        WrittenPrecedence(m.precedenceText);
        CheckFaults(raw);
    }
    for (const std::string& line : lines) {
        CheckTimes(line);
        CheckOrigin(NormaliseLine(line));
    }
    return 0;
}
