// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/message_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/messages.h"

namespace {

const std::vector<std::string> goodMessage = GoodMessage();

const DestinationList destinations = {
    {"DALLAS", 0}, {"DENVER", 0}, {"FILED", 0}, {"MAILED", 0}, {"PHONED", 0}};

// The good message with line i (from 0) replaced, a line put in front of line i, or
// line i taken out.
std::vector<std::string> With(size_t i, const std::string& line) {
    std::vector<std::string> lines = goodMessage;
    lines[i] = line;
    return lines;
}
std::vector<std::string> Inserted(size_t i, const std::string& line) {
    std::vector<std::string> lines = goodMessage;
    lines.insert(lines.begin() + static_cast<long>(i), line);
    return lines;
}
std::vector<std::string> Without(size_t i) {
    std::vector<std::string> lines = goodMessage;
    lines.erase(lines.begin() + static_cast<long>(i));
    return lines;
}

Fault FaultOf(const std::vector<std::string>& lines, TrafficMessage* checked = nullptr) {
    TrafficMessage m = LoadMessage(lines);
    // The year is fixed at 2026, so the date-time groups in the cases are judged the same whenever
    // the tests run.
    Fault fault = FindMessageFault(m, destinations, MonthsOfTheYear, 2026);
    // The copy is made after the check, so the caller sees the message as loading and checking
    // left it.
    if (checked) *checked = m;
    return fault;
}

}  // namespace

TEST(MessageFaults, FirstFaultOfAMessageAndTheLineItsReportNames) {
    struct Case {
        std::vector<std::string> lines;
        CheckFault fault;
        // A case that leaves this out expects the report to name no line.
        std::string line = {};
    };
    // The routing line needs three asterisks at its very start. One blank after the destination is
    // allowed, two are not: "*** Denver " passes, while "*** DALLAS  " is unknown although its
    // report shows no blanks. Among the dates, 31 April does not exist, and July of 88 is refused
    // where July of 91 is accepted.
    const Case cases[] = {
        {goodMessage, CheckFault::None},
        {{"NNNN"}, CheckFault::EndLineOnly},
        // Every line that became the number line is checked.
        {With(1, "DE AAX9ZZ NR 0123 T"), CheckFault::InstructionsInNumberLine,
         "DE AAX9ZZ NR 0123 T "},
        {Inserted(1, "ZOC DE AAX8ZZ"), CheckFault::InstructionsInNumberLine, "ZOC DE AAX8ZZ "},
        {Inserted(1, "DE AAX9ZZ F NR 1"), CheckFault::InstructionsInNumberLine,
         "DE AAX9ZZ F NR 1 "},
        {Inserted(1, "DE AAX9ZZ G NR 1"), CheckFault::InstructionsInNumberLine,
         "DE AAX9ZZ G NR 1 "},
        {Inserted(2, "T"), CheckFault::None},
        {Without(5), CheckFault::NoGroupCountLine, ""},
        {Without(3), CheckFault::FromLineWithoutFm, ""},
        {With(3, "FM XYZ1AB"), CheckFault::OriginNotACallSign},
        {With(0, "** DALLAS"), CheckFault::NoRoutingLine},
        {With(0, " *** DALLAS"), CheckFault::NoRoutingLine},
        {With(0, "DALLAS"), CheckFault::NoRoutingLine},
        // A destination is one of the list exactly, in any case.
        {With(0, "*** HOUSTON"), CheckFault::UnknownDestination, "*** HOUSTON"},
        {With(0, "*** dallas"), CheckFault::None},
        {With(0, "*** Denver "), CheckFault::None},
        {With(0, "*** FILED"), CheckFault::None},
        {With(0, "*** DALLAS TX"), CheckFault::UnknownDestination, "*** DALLAS TX"},
        {With(0, "*** DALLAS  "), CheckFault::UnknownDestination, "*** DALLAS"},
        {With(0, "*** DAL"), CheckFault::UnknownDestination, "*** DAL"},
        {With(0, "***"), CheckFault::UnknownDestination, "***"},
        {With(0, "*** "), CheckFault::UnknownDestination, "***"},
        {With(1, "DE AAX9ZZ NR0123"), CheckFault::NumberLineWithoutNr},
        {With(1, "QTC DE AAX9ZZ 0123"), CheckFault::None},
        {Without(8), CheckFault::MissingBt},
        {Without(6), CheckFault::MissingBt},
        {Inserted(9, "BT"), CheckFault::None},
        {With(2, "R 311530Z APR 91"), CheckFault::BadDateTimeGroup},
        {With(2, "R 211530Z JUL 88"), CheckFault::BadDateTimeGroup},
        {With(2, "ROUTINE"), CheckFault::BadDateTimeGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        Fault fault = FaultOf(c.lines);
        EXPECT_EQ(fault.kind, c.fault);
        EXPECT_EQ(fault.line, c.line);
    }
}

TEST(MessageFaults, ReportsNameTheMessageByItsNumberLineOrForTheFmLineByItsSecondLine) {
    std::vector<std::string> noFm = Inserted(1, "QTC 5");
    // The line put in at 1 moved the FM line from 3 to 4, so this takes out the FM line.
    noFm.erase(noFm.begin() + 4);
    // The second line is now "QTC 5 ", while the number line has moved to third place; the two
    // differ only because of the inserted line.
    EXPECT_EQ(FaultOf(noFm).message, "QTC 5 ");
    EXPECT_EQ(FaultOf(With(0, "*** HOUSTON")).message, "DE AAX9ZZ NR 0123 ");
    EXPECT_EQ(FaultOf(Without(5)).message, "DE AAX9ZZ NR 0123 ");
}

TEST(MessageFaults, AGoodMessageHasItsFieldsAndMarksFilled) {
    TrafficMessage m;
    // The fields mean something only when the message passed, so the test stops here otherwise.
    ASSERT_EQ(FaultOf(goodMessage, &m).kind, CheckFault::None);
    EXPECT_EQ(m.stationOfOrigin, "AAZ0ZZ");
    EXPECT_EQ(m.receivedNumber, "0123");
    // The identification is the number line from behind DE, with the closing blank kept; the
    // number alone has none.
    EXPECT_EQ(m.receivedIdentification, "AAX9ZZ NR 0123 ");
    EXPECT_FALSE(m.hasTransmissionInstructions);
    EXPECT_FALSE(m.hasHandlingInstructions);
    // Each call of FaultOf overwrites m, so the marks checked next belong to this message and not
    // to the one before.
    ASSERT_EQ(FaultOf(Inserted(2, "T"), &m).kind, CheckFault::None);
    EXPECT_TRUE(m.hasTransmissionInstructions);
    ASSERT_EQ(FaultOf(With(2, "R 211530Z JUL 91 QSL"), &m).kind, CheckFault::None);
    // Text behind the date-time group is taken as handling instructions and does not make the
    // group a bad one.
    EXPECT_TRUE(m.hasHandlingInstructions);
}

TEST(MessageFaults, StationOfOriginRule) {
    struct Case {
        std::string fromLine;
        std::string station;
        CheckFault fault = CheckFault::None;
        std::string line = {};
    };
    // A station has at most 7 characters, so AAZ0ZZZZZ is cut to AAZ0ZZZ. It may stand right
    // behind FM or behind a slash, as in "FM FT DIX NJ/AAZ0ZZ ". The last cases have no usable
    // blank after FM, and which fault they get differs: "FM" alone has no station, while
    // "FMAAZ0ZZ" is a bad FM line.
    const Case cases[] = {
        {"FM FT DIX NJ/AAZ0ZZ ", "AAZ0ZZ"},
        {"FM AAZ0ZZ ", "AAZ0ZZ"},
        {"FM AAZ0ZZ FT DIX NJ ", "AAZ0ZZ"},
        {"FM   AAZ0ZZ ", "AAZ0ZZ"},
        {"FM AAZ0ZZZZZ ", "AAZ0ZZZ"},
        {"FM AAZ0ZZ/DIX ", "AAZ0ZZ"},
        {"FM FT DIX//AAZ0ZZ ", "AAZ0ZZ"},
        {"FM FORT DIX NEW JERSEY/ AAZ0ZZ ", "AAZ0ZZ"},
        {"FM AAZ0ZZZZZZ FT DIX ", "AAZ0ZZZ"},
        {"FM XYZ1AB ", "", CheckFault::OriginNotACallSign},
        // A slash too early in a long line leaves no call sign behind it.
        {"FM AAZ0ZZ/FT DIX ", "", CheckFault::OriginNotACallSign},
        {"TO AAX9YY ", "", CheckFault::FromLineWithoutFm, "TO AAX9YY "},
        {"", "", CheckFault::FromLineWithoutFm, ""},
        {"FM", "", CheckFault::NoStationOfOrigin, "FM"},
        {"FMAAZ0ZZ FT DIX NJ", "", CheckFault::NoStationOfOrigin, "FMAAZ0ZZ FT DIX NJ"},
        // The report shows this FM line with its blanks run together.
        {"FMAAZ0ZZ   X", "", CheckFault::BadFromLine, "FMAAZ0ZZ X"},
        {"FMAAZ0ZZ", "", CheckFault::BadFromLine, "FMAAZ0ZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromLine);
        Origin origin = OriginOf(c.fromLine);
        // A station and a fault exclude each other: each case that expects a fault also expects an
        // empty station.
        EXPECT_EQ(origin.station, c.station);
        EXPECT_EQ(origin.fault.kind, c.fault);
        EXPECT_EQ(origin.fault.line, c.line);
    }
}
