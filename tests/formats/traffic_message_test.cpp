// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/traffic_message.h"

#include <gtest/gtest.h>

#include "formats/call_sign.h"

namespace {

const MonthTable& months = MonthsOfTheYear;

// Tests change single lines of it by index, which is one less than the line numbers held in
// TrafficMessage: entry 2 is the precedence line, number 3.
const std::vector<std::string> exampleMessage = {
    "*** DALLAS",
    "DE AAX9ZZ NR 0123",
    "R 211530Z JUL 91",
    "FM AAZ0ZZ",
    "TO AAX9YY",
    "GR 12",
    "BT",
    "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE",
    "BT",
    "",
    "NNNN"};

TrafficMessage Recognised(const std::vector<std::string>& lines) {
    TrafficMessage m = LoadMessage(lines);
    RecogniseLines(m);
    return m;
}

// MarkInstructions must come after RecogniseLines, which clears the instruction flags and finds
// the lines that the marks depend on.
TrafficMessage Marked(const std::vector<std::string>& lines) {
    TrafficMessage m = Recognised(lines);
    MarkInstructions(m);
    return m;
}

}  // namespace

TEST(TrafficMessage, NormaliseLineAppendsOneBlankOnlyWhereNoneEnds) {
    EXPECT_EQ(NormaliseLine("GR 12"), "GR 12 ");
    EXPECT_EQ(NormaliseLine("GR 12 "), "GR 12 ");
    EXPECT_EQ(NormaliseLine("GR 12  "), "GR 12  ");
    EXPECT_EQ(NormaliseLine(""), " ");
}

// A line that merely begins with NNNN ends a message, as NNNNX shows. Lines after the last end
// line make no message and come back in `leftover`.
TEST(TrafficMessage, SplitsFileIntoMessagesEndingAtNnnnAndKeepsTheRest) {
    TrafficFile file = SplitTrafficFile({"*** A", "NNNN", "*** B", "x", "NNNNX", "*** C", "y"});
    ASSERT_EQ(file.messages.size(), 2u);
    EXPECT_EQ(file.messages[0], (std::vector<std::string>{"*** A", "NNNN"}));
    EXPECT_EQ(file.messages[1], (std::vector<std::string>{"*** B", "x", "NNNNX"}));
    EXPECT_EQ(file.leftover, (std::vector<std::string>{"*** C", "y"}));
}

// Line indexes count from 1, which leaves 0 to mean that no such line was found, while `dtgStart`
// counts characters from 0: in "R 211530Z JUL 91" the group starts at 2. Whole lines and the
// destination name keep the blank that normalising adds, but the precedence and the date-time
// group come without it.
TEST(TrafficMessage, RecognisesEveryLineOfTheExampleMessage) {
    TrafficMessage m = Recognised(exampleMessage);
    EXPECT_EQ(m.flagLine, "*** DALLAS ");
    EXPECT_EQ(m.destinationName, "DALLAS ");
    EXPECT_EQ(m.numberLineIndex, 2);
    EXPECT_EQ(m.numberLine, "DE AAX9ZZ NR 0123 ");
    EXPECT_EQ(m.precedenceLineIndex, 3);
    EXPECT_EQ(m.precedenceText, "R");
    EXPECT_EQ(m.dtgStart, 2);
    EXPECT_EQ(m.dateTimeGroup, "211530Z JUL 91");
    EXPECT_EQ(m.fromLineIndex, 4);
    EXPECT_EQ(m.fromLine, "FM AAZ0ZZ ");
    EXPECT_EQ(m.toLineIndex, 5);
    EXPECT_EQ(m.groupCountLineIndex, 6);
    EXPECT_EQ(m.groupCountLine, "GR 12 ");
    EXPECT_EQ(m.firstBtIndex, 7);
    EXPECT_EQ(m.secondBtIndex, 9);
}

// After the precedence letters there must be a blank and then a number other than zero, so
// RR211530Z fails for want of the blank, and both 000000Z and "0 5" fail as zero. PPP is
// recognised here although it has no written form; RefiledLines is where it gets refused.
TEST(TrafficMessage, PrecedenceLineRecognitionRules) {
    struct Case {
        std::string line;
        bool precedence;
    };
    const Case cases[] = {
        {"R 211530Z JUL 91", true},
        {"RR211530Z JUL 91", false},
        {"ROUTINE TRAFFIC", false},
        {"PRIORITY 5", false},
        {"PP 5", true},
        {"ZZ 011200Z JAN 90", true},
        {"O   011200Z JAN 90", true},
        {"R 000000Z JAN 90", false},
        {"R 0 5 JAN 90", false},
        {"PPP 211530Z JUL 91", true},
        {"X 211530Z JUL 91", false},
    };
    for (const Case& c : cases) {
        TrafficMessage m = Recognised({"*** DALLAS", "DE AAX9ZZ NR 1", c.line, "NNNN"});
        EXPECT_EQ(m.precedenceLineIndex != 0, c.precedence) << c.line;
    }
}

TEST(TrafficMessage, OnlyTheFirstPrecedenceLineBeforeAnyFmLineCounts) {
    TrafficMessage m =
        Recognised({"*** A", "DE AAX9ZZ NR 1", "FM AAZ0ZZ", "R 211530Z JUL 91", "NNNN"});
    EXPECT_EQ(m.precedenceLineIndex, 0);
    EXPECT_EQ(m.precedenceText, "");
    EXPECT_EQ(m.dateTimeGroup, "");

    m = Recognised({"*** A", "DE AAX9ZZ NR 1", "R 211530Z JUL 91", "P 221530Z JUL 91", "NNNN"});
    EXPECT_EQ(m.precedenceLineIndex, 3);
}

TEST(TrafficMessage, NumberLineIsTheLastDeLineBeforeThePrecedenceLine) {
    TrafficMessage m = Recognised({"*** A", "DE AAX9ZZ NR 1", "DE AAX8ZZ NR 2", "R 211530Z JUL 91",
                                   "TEXT DE NOTHING", "NNNN"});
    EXPECT_EQ(m.numberLineIndex, 3);
    EXPECT_EQ(m.numberLine, "DE AAX8ZZ NR 2 ");
}

TEST(TrafficMessage, GroupCountLineForms) {
    struct Case {
        std::string line;
        bool groupCount;
    };
    const Case cases[] = {{"GR 12", true},     {"GR 12 ARL 3 TEXT", false}, {"SVC", true},
                          {"GR12", true},      {"GR ARL 25", true},         {"SV 12", false},
                          {"GR 123456", true}, {"GR 1234567", false}};
    for (const Case& c : cases) {
        TrafficMessage m = Recognised({"*** A", c.line, "NNNN"});
        EXPECT_EQ(m.groupCountLineIndex != 0, c.groupCount) << c.line;
    }
    // Here the last matching line wins, unlike the precedence line, where the first one does.
    TrafficMessage m = Recognised({"*** A", "GR 5", "GR 6", "NNNN"});
    EXPECT_EQ(m.groupCountLine, "GR 6 ");
}

// A number loses the letters and blanks around it, whereas SVC has no number and is returned
// whole, with its closing blank.
TEST(TrafficMessage, StoredGroupCountOfEachLineForm) {
    EXPECT_EQ(StoredGroupCount("GR 12 "), "12");
    EXPECT_EQ(StoredGroupCount("GR25 "), "25");
    EXPECT_EQ(StoredGroupCount("GR ARL 25 "), "25");
    EXPECT_EQ(StoredGroupCount("GR ARL25 "), "25");
    EXPECT_EQ(StoredGroupCount("SVC "), "SVC ");
}

// BT lines fill the first and second index by turns. The third one overwrites the first index with
// 6 while the second stays at 4, so the first may be the larger. A second index of 0 means that
// the pair was not closed.
TEST(TrafficMessage, BtLinesPairUpSoAThirdOpensAgain) {
    TrafficMessage m = Recognised({"*** A", "BT", "x", "BT", "y", "BT", "NNNN"});
    EXPECT_EQ(m.firstBtIndex, 6);
    EXPECT_EQ(m.secondBtIndex, 4);
    m = Recognised({"*** A", "BT", "x", "NNNN"});
    EXPECT_EQ(m.firstBtIndex, 2);
    EXPECT_EQ(m.secondBtIndex, 0);
}

// The message is used again with new lines but old results. RecogniseLines has to clear what the
// new lines do not set, or the group count and flags of the earlier message would be carried into
// this one.
TEST(TrafficMessage, RecognisingStartsFromAnEmptyMessage) {
    TrafficMessage m = Recognised(exampleMessage);
    m.hasTransmissionInstructions = true;
    m.stationOfOrigin = "AAZ0ZZ";
    m.lines = LoadMessage({"*** B", "NNNN"}).lines;
    RecogniseLines(m);
    EXPECT_EQ(m.groupCountLineIndex, 0);
    EXPECT_EQ(m.numberLine, "");
    EXPECT_EQ(m.stationOfOrigin, "");
    EXPECT_FALSE(m.hasTransmissionInstructions);
}

// The number is at most four characters from the place after "NR ", whatever they are: "7 R "
// takes in a letter and the closing blank, and 012345 is cut to 0123. Where the line ends sooner
// the result is shorter, so 7 comes out as "7 ".
TEST(TrafficMessage, ReceivedIdentificationAndNumber) {
    EXPECT_EQ(ReceivedIdentification("DE AAX9ZZ NR 0123 "), "AAX9ZZ NR 0123 ");
    EXPECT_EQ(ReceivedNumber("DE AAX9ZZ NR 0123 "), "0123");
    EXPECT_EQ(ReceivedIdentification("DE AAX9ZZ NR 7 "), "AAX9ZZ NR 7 ");
    EXPECT_EQ(ReceivedNumber("DE AAX9ZZ NR 7 "), "7 ");
    EXPECT_EQ(ReceivedNumber("DE AAX9ZZ NR 7 R "), "7 R ");
    EXPECT_EQ(ReceivedNumber("DE AAX9ZZ NR 12 R "), "12 R");
    EXPECT_EQ(ReceivedNumber("DE AAX9ZZ NR 012345 "), "0123");
}

TEST(TrafficMessage, TransmissionMarkFromLinesBeforeThePrecedenceLine) {
    std::vector<std::string> lines = exampleMessage;
    EXPECT_FALSE(Marked(lines).hasTransmissionInstructions);
    // Puts the T between the number line and the precedence line, which moves to index 3. The
    // later change of `lines[2]` therefore replaces the T and not the precedence line.
    lines.insert(lines.begin() + 2, "T");
    EXPECT_TRUE(Marked(lines).hasTransmissionInstructions);
    lines[2] = "ZNR UUUUU";
    EXPECT_FALSE(Marked(lines).hasTransmissionInstructions);
}

// A slash alone does not mark the address: AAX9YY/DALLAS TX does and XYZ9YY/DALLAS TX does not,
// the call sign being the one difference. The text after the slash counts too, since AAX9YY/FWD
// gives no mark.
TEST(TrafficMessage, TransmissionMarkFromTheAddress) {
    struct Case {
        std::string address;
        bool mark;
    };
    const Case cases[] = {
        {"TO AAX9YY/DALLAS TX", true},
        {"TO AAX9YY/FWD", false},
        {"TO COMMANDER FT DIX/XYZ", false},
        {"TO AAX9YY", false},
        {"TO ZEN/AAX9YY", true},
        {"TO XYZ9YY/DALLAS TX", false},
        {"  TO INFO AAX9YY/DALLAS", true},
        {"TO AAX9/DALLAS", true},
        {"TO AB C/DALLAS", false},
        {"TO AAX9YYZ/DALLAS", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = exampleMessage;
        lines[4] = c.address;
        EXPECT_EQ(Marked(lines).hasTransmissionInstructions, c.mark) << c.address;
    }
}

TEST(TrafficMessage, AddressScanGoesOnToInfoLinesAndStopsAtAFarSlash) {
    std::vector<std::string> lines = exampleMessage;
    lines.insert(lines.begin() + 5, "INFO AAX7YY/DENVER CO");
    EXPECT_TRUE(Marked(lines).hasTransmissionInstructions);
    // Goes in ahead of the INFO line. Its slash comes so late in the line that the scan ends there
    // without a mark, and the INFO line that gave the mark before is no longer reached.
    lines.insert(lines.begin() + 5, "COMMANDER FT DIX/XYZ");
    EXPECT_FALSE(Marked(lines).hasTransmissionInstructions);
}

// Text after the group sets the mark, blanks do not. Bare digits such as "0 1" count as text, yet
// the year 00 belongs to the group and does not.
TEST(TrafficMessage, HandlingMarkWhenTheDateTimeGroupIsFollowedByText) {
    struct Case {
        std::string line;
        bool mark;
    };
    const Case cases[] = {
        {"R 211530Z JUL 91", false},    {"R 211530Z JUL 91   ", false},
        {"R 211530Z JUL 00", false},    {"R 010000Z JAN 00", false},
        {"R 211530Z JUL 91 QSL", true}, {"R 211530Z JUL 91 0 1", true},
        {"R 211530Z JUL 91 HX5", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = exampleMessage;
        lines[2] = c.line;
        EXPECT_EQ(Marked(lines).hasHandlingInstructions, c.mark) << c.line;
    }
}

// With the clock in 2026 the two-digit year stands for 1989 to 2026, so 89 and 99 fall in the
// 1900s, 00 and 26 in the 2000s, and 27 and 88 are refused. February may have 29 days whatever the
// year: 29 FEB 90 passes although 1990 was no leap year.
TEST(TrafficMessage, DateTimeGroupRules) {
    struct Case {
        std::string dtg;
        bool valid;
    };
    // The clock stands in 2026.
    const Case cases[] = {
        {"211530Z JUL 91", true},   {"311530Z APR 91", false}, {"301530Z APR 91", true},
        {"290000Z FEB 90", true},   {"300000Z FEB 90", false}, {"211530Z jul 91", false},
        {"211530Z JUL 88", false},  {"211530Z JUL 89", true},  {"211530Z JUL 99", true},
        {"211530Z JUL 00", true},   {"211530Z JUL 26", true},  {"211530Z JUL 27", false},
        {"001530Z JUL 91", false},  {"212400Z JUL 91", false}, {"212359Z JUL 91", true},
        {"211560Z JUL 91", false},  {"211530X JUL 91", false}, {"21153AZ JUL 91", false},
        {"211530Z XYZ 91", false},  {"211530Z JUL", false},    {"211530Z JUL 9", false},
        {"211530Z JUL 199", false}, {"211530Z JUL2 6", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidDateTimeGroup(c.dtg, months, 2026), c.valid) << c.dtg;
}

TEST(TrafficMessage, DateTimeGroupsOfTheNinetiesStayValidAtTheTurnOfTheCentury) {
    EXPECT_TRUE(IsValidDateTimeGroup("211530Z JUL 99", months, 1999));
    EXPECT_FALSE(IsValidDateTimeGroup("211530Z JUL 00", months, 1999));
    EXPECT_TRUE(IsValidDateTimeGroup("211530Z JUL 00", months, 2000));
    EXPECT_TRUE(IsValidDateTimeGroup("211530Z JUL 89", months, 2000));
}

// The day limit is the caller's: day 31 passes with a limit of 31 and fails with 30.
TEST(TrafficMessage, TimeOfReceiptRules) {
    struct Case {
        std::string time;
        int dayLimit;
        bool valid;
    };
    const Case cases[] = {
        {"211530Z", 31, true}, {"211560Z", 31, false}, {"002359Z", 31, false},
        {"312359Z", 31, true}, {"312359Z", 30, false}, {"212400Z", 31, false},
        {"211530", 31, false}, {"2115 0Z", 31, false}, {"211530z", 31, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidTimeOfReceipt(c.time, c.dayLimit), c.valid) << c.time;
}

// The opening letters decide: "AA" passes with nothing after it, while "AD1" and "NA" fail. Lower
// case and a leading blank are refused, not put right.
TEST(TrafficMessage, CallSignRule) {
    for (const char* call : {"AA", "AAX9ZZ", "AB1", "AC", "AE", "AF", "AG", "AL", "NN0ZZ"})
        EXPECT_TRUE(IsValidCallSign(call)) << call;
    for (const char* call : {"", "A", "XYZ1AB", "aa1", " AAX9ZZ", "AD1", "NA"})
        EXPECT_FALSE(IsValidCallSign(call)) << call;
}

// P, O and Z are doubled, and R stays as it came, single or double. PPP and an empty text give no
// value.
TEST(TrafficMessage, WrittenPrecedence) {
    EXPECT_EQ(WrittenPrecedence("R"), "R");
    EXPECT_EQ(WrittenPrecedence("RR"), "RR");
    EXPECT_EQ(WrittenPrecedence("P"), "PP");
    EXPECT_EQ(WrittenPrecedence("PP"), "PP");
    EXPECT_EQ(WrittenPrecedence("O"), "OO");
    EXPECT_EQ(WrittenPrecedence("OO"), "OO");
    EXPECT_EQ(WrittenPrecedence("Z"), "ZZ");
    EXPECT_EQ(WrittenPrecedence("ZZ"), "ZZ");
    EXPECT_EQ(WrittenPrecedence("PPP"), std::nullopt);
    EXPECT_EQ(WrittenPrecedence(""), std::nullopt);
}

TEST(TrafficMessage, SerialTextHasAtLeastFourDigits) {
    EXPECT_EQ(SerialText(7), "0007");
    EXPECT_EQ(SerialText(45), "0045");
    EXPECT_EQ(SerialText(10000), "10000");
    EXPECT_EQ(SerialText(12345), "12345");
}

TEST(TrafficMessage, OnlyANumberLineOnTheSecondLineCanBeReplacedByTheNewOne) {
    struct Case {
        std::vector<std::string> header;  // the lines ahead of the FM line
        bool second;
    };
    const Case cases[] = {
        {{"*** A", "DE AAX9ZZ NR 0123", "R 211530Z JUL 91"}, true},
        {{"*** A", "DE AAX9ZZ NR 0123", "T AAX2BB", "R 211530Z JUL 91"}, true},
        {{"*** A", "DE AAX9ZZ 0123", "R 211530Z JUL 91"}, false},
        // Another message's header left in front: its number line would follow the new one.
        {{"*** A", "DE AAX9ZZ NR 0123", "*** B", "DE AAX9ZZ NR 0127", "R 211530Z JUL 91"}, false},
        {{"*** A", "DE AAX9ZZ NR 0123", "T AAX2BB CODE 5", "R 211530Z JUL 91"}, false},
        {{"*** A", "R 211530Z JUL 91 DE AAX9ZZ NR 0123"}, false},
        {{"*** A", "BT DE AAX9ZZ NR 0123", "R 211530Z JUL 91"}, false},
        {{"*** A", "TO AAX9YY DE AAX9ZZ NR 0123", "R 211530Z JUL 91"}, false},
        {{"*** A", "SVC DE AAX9ZZ NR 0123", "R 211530Z JUL 91"}, true},  // GR 1 counts
        {{"*** A", "R 211530Z JUL 91"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.header;
        lines.insert(lines.end(), {"FM AAZ0ZZ", "GR 1", "BT", "ONE", "BT", "", "NNNN"});
        EXPECT_EQ(SecondLineIsNumberLine(Recognised(lines)), c.second) << lines[2];
    }
}

// The destination copy leaves out the flag line and puts the new number line in place of the old.
// The keep copy holds both old lines, with the new number noted on the flag line, and so is one
// line longer: `keepLines[i + 1]` matches `destinationLines[i]`. The initials ABC are passed but
// stay out while the last argument is false.
TEST(TrafficMessage, ExampleRefiledAsSerial45) {
    std::optional<RefiledMessage> r =
        RefiledLines(Recognised(exampleMessage), 45, "AAX1AA", "ABC", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->destinationLines,
              (std::vector<std::string>{
                  "DE AAX1AA NR 0045 ", "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO AAX9YY ", "GR 12 ",
                  "BT ", "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE ", "BT ",
                  " ", "NNNN "}));
    EXPECT_EQ(r->keepLines,
              (std::vector<std::string>{
                  "*** DALLAS     (TRANSMITTED AS: AAX1AA NR 0045)", "DE AAX9ZZ NR 0123  ",
                  "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO AAX9YY ", "GR 12 ", "BT ",
                  "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE ", "BT ", " ",
                  "NNNN "}));
}

TEST(TrafficMessage, InitialsEndTheNewNumberLineWhenAsked) {
    std::optional<RefiledMessage> r =
        RefiledLines(Recognised(exampleMessage), 7, "AAX1AA", "XYZ", true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->destinationLines[0], "DE AAX1AA NR 0007 XYZ");
    EXPECT_EQ(r->keepLines[0], "*** DALLAS     (TRANSMITTED AS: AAX1AA NR 0007)");
}

TEST(TrafficMessage, WrittenPrecedenceReplacesEveryLineRepeatingTheDateTimeGroupButTheEndLine) {
    std::vector<std::string> lines = exampleMessage;
    lines[2] = "P 211530Z JUL 91";
    lines[7] = "AS IN 211530Z JUL 91 BEFORE";
    lines.back() = "NNNN 211530Z JUL 91";
    std::optional<RefiledMessage> r = RefiledLines(Recognised(lines), 45, "AAX1AA", "", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->destinationLines[1], "PP 211530Z JUL 91 ");
    EXPECT_EQ(r->destinationLines[6], "PP 211530Z JUL 91 ");
    EXPECT_EQ(r->keepLines[2], "PP 211530Z JUL 91 ");
    // The end line is never taken for the precedence line.
    EXPECT_EQ(r->destinationLines.back(), "NNNN 211530Z JUL 91 ");
    EXPECT_EQ(r->keepLines.back(), "NNNN 211530Z JUL 91 ");
}

// A BT line is spared wherever the group stands in it, because turning it into a precedence line
// would lose the mark that bounds the text.
TEST(TrafficMessage, BtLinesStayThoughTheyRepeatTheDateTimeGroup) {
    struct Case {
        size_t line;  // from 0
        std::string text;
    };
    const Case cases[] = {{6, "BT 211530Z JUL 91"}, {8, "BT N211530Z JUL 91 BEFORE"}};
    for (const Case& c : cases) {
        std::vector<std::string> lines = exampleMessage;
        lines[c.line] = c.text;
        std::optional<RefiledMessage> r = RefiledLines(Recognised(lines), 45, "AAX1AA", "", false);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->destinationLines[c.line - 1], c.text + " ");
        EXPECT_EQ(r->keepLines[c.line], c.text + " ");
    }
}

TEST(TrafficMessage, MessageWithoutBlankLineAfterTheTextGainsOne) {
    std::vector<std::string> lines = exampleMessage;
    lines.erase(lines.begin() + 9);  // the empty line
    std::optional<RefiledMessage> r = RefiledLines(Recognised(lines), 45, "AAX1AA", "", false);
    ASSERT_TRUE(r);
    std::vector<std::string> tail(r->destinationLines.end() - 3, r->destinationLines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"BT ", " ", "NNNN "}));
    EXPECT_EQ(r->destinationLines.size(), 10u);

    // A line of three blanks counts as the blank line, so none is added. It also keeps its length,
    // as it already ends in a blank.
    lines.insert(lines.begin() + 9, {"AAX9ZZ", "   "});  // a signature, then blanks only
    r = RefiledLines(Recognised(lines), 45, "AAX1AA", "", false);
    ASSERT_TRUE(r);
    tail.assign(r->destinationLines.end() - 4, r->destinationLines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"BT ", "AAX9ZZ ", "   ", "NNNN "}));
}

TEST(TrafficMessage, EndLineKeepsItsTextWhenABlankLineIsThere) {
    std::vector<std::string> lines = exampleMessage;
    lines.back() = "NNNN END";
    std::optional<RefiledMessage> r = RefiledLines(Recognised(lines), 45, "AAX1AA", "", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->destinationLines.back(), "NNNN END ");
}

// PPP passes as a precedence line, but WrittenPrecedence has no form for it, so the result is
// empty and neither copy is made.
TEST(TrafficMessage, RefusesToRefileAPrecedenceWithoutWrittenForm) {
    std::vector<std::string> lines = exampleMessage;
    lines[2] = "PPP 211530Z JUL 91";
    EXPECT_FALSE(RefiledLines(Recognised(lines), 45, "AAX1AA", "", false));
}
