// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/station_config.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/files.h"
#include "support/station.h"

namespace {

// Line numbers of the header, counted from 1 as in the file.
std::string& Line(std::vector<std::string>& lines, int number) {
    // `number` must lie between 1 and the size of `lines`, as nothing checks it here.
    return lines[number - 1];
}

std::vector<std::string> Names(const DestinationList& list) {
    std::vector<std::string> names;
    for (const Destination& d : list) names.push_back(d.name);
    return names;
}

}  // namespace

TEST(ParseStationConfig, ReadsEveryFieldOfTheStandardFile) {
    ParsedStationConfig p = ParseStationConfig(TestStation::ConfigLines({"W1AW"}));
    ASSERT_TRUE(p.valid);
    const StationConfig& c = p.config;
    EXPECT_EQ(c.stationCall, "AAX1AA");
    EXPECT_EQ(c.programDirectory, ".");
    EXPECT_EQ(c.trafficDirectory, "TRAFFIC");
    EXPECT_EQ(c.reservedLine4, "RESERVED4");
    EXPECT_EQ(c.operatorInitials, "ABC");
    EXPECT_EQ(c.reservedLine6, "RESERVED6");
    EXPECT_EQ(c.keepFileExtension, "001");
    EXPECT_EQ(c.titleShowingsLeft, 0);
    EXPECT_EQ(c.settings.soundOn, -1);
    EXPECT_EQ(c.settings.displayMode, "C");
    EXPECT_EQ(c.settings.promptColour, 14);
    EXPECT_EQ(c.settings.textColour, 7);
    EXPECT_EQ(c.settings.backgroundColour, 1);
    EXPECT_EQ(c.reservedLine14, 0);
    EXPECT_EQ(c.maxKeepFileKilobytes, 100);
    EXPECT_EQ(c.maxKeepFileBytes, 100000);
    EXPECT_EQ(Names(c.destinations),
              (std::vector<std::string>{"W1AW", "FILED", "MAILED", "PHONED"}));
}

TEST(ParseStationConfig, FollowsTheReadingRules) {
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 1) = "   AAX1AA   ";  // blanks before and after a text go
    Line(lines, 2) = "C:\\TFC";       // a backslash is an ordinary character
    Line(lines, 8) = "  12   ";       // a number ends at a blank
    Line(lines, 12) = "7";            // and at the end of the line
    // Times 1000 this is 2147483000, which still fits in 32 bits with a sign, whose top value is
    // 2147483647. One kilobyte more would not.
    Line(lines, 15) = "2147483";
    Line(lines, 16) = " 3 ";
    lines.resize(16);
    lines.push_back("  FILED,3");
    lines.push_back("MAILED   ,  -4  ");
    lines.push_back("  PHONED   , 0 \x1a");  // a DOS end-of-file mark ends the file
    ParsedStationConfig p = ParseStationConfig(lines);
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.config.stationCall, "AAX1AA");
    EXPECT_EQ(p.config.programDirectory, "C:\\TFC");
    EXPECT_EQ(p.config.titleShowingsLeft, 12);
    EXPECT_EQ(p.config.settings.textColour, 7);
    EXPECT_EQ(p.config.maxKeepFileBytes, 2147483000);
    EXPECT_EQ(p.config.destinations[0].sentCount, 3);
    EXPECT_EQ(p.config.destinations[1].sentCount, -4);
    EXPECT_EQ(p.config.destinations[2].name, "PHONED");
}

TEST(ParseStationConfig, ACommaInATextShiftsTheLaterValues) {
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 4) = "OLD,NOTE";
    ParsedStationConfig p = ParseStationConfig(lines);
    EXPECT_EQ(p.config.reservedLine4, "OLD");
    EXPECT_EQ(p.config.operatorInitials, "NOT");
    EXPECT_EQ(p.config.reservedLine6, "ABC");
    EXPECT_FALSE(p.valid);
}

TEST(ParseStationConfig, SortsTheNamesAheadOfTheTailAndKeepsTheTail) {
    std::vector<std::string> lines = TestStation::ConfigLines({"ZULU", "ALPHA", "W1AW", "MIKE"});
    // Swaps the first two names of the tail. They must come out in this same order, MAILED before
    // FILED, because the last three entries are kept by position and not sorted.
    lines[lines.size() - 3] = "MAILED ,      5 ";
    lines[lines.size() - 2] = "FILED ,       6 ";
    Line(lines, 17) = "ZULU ,        9 ";
    ParsedStationConfig p = ParseStationConfig(lines);
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(
        Names(p.config.destinations),
        (std::vector<std::string>{"ALPHA", "MIKE", "W1AW", "ZULU", "MAILED", "FILED", "PHONED"}));
    EXPECT_EQ(p.config.destinations[3].sentCount, 9);  // the count moves with its name
    EXPECT_EQ(p.config.destinations[4].sentCount, 5);
}

// The number of destinations must be positive and covered by the lines that follow, and the last
// name must be exactly PHONED once its blanks are gone. A sent count has 16 bits with a sign, so
// 40000 fails against the top value of 32767. FILED and MAILED are not demanded: PHONED alone
// passes.
TEST(ParseStationConfig, RefusesABadDestinationPart) {
    struct Case {
        const char* what;
        int count;
        std::vector<std::string> destinations;
        bool valid;
    };
    const Case cases[] = {
        {"only the tail", 3, {"FILED , 0", "MAILED , 0", "PHONED , 0"}, true},
        {"PHONED alone", 1, {"PHONED , 0"}, true},
        {"PHONED with blanks around it", 3, {"FILED , 0", "MAILED , 0", "   PHONED   , 0"}, true},
        {"count larger than the lines", 4, {"FILED , 0", "MAILED , 0", "PHONED , 0"}, false},
        {"last name longer than PHONED", 3, {"FILED , 0", "MAILED , 0", "PHONEDX , 0"}, false},
        {"last name in lower case", 3, {"FILED , 0", "MAILED , 0", "phoned , 0"}, false},
        {"last name not PHONED", 3, {"FILED , 0", "PHONED , 0", "MAILED , 0"}, false},
        {"count beyond 16 bits", 3, {"FILED , 0", "MAILED , 40000", "PHONED , 0"}, false},
        {"count that is no number", 3, {"FILED , 0", "MAILED , X", "PHONED , 0"}, false},
        {"no destinations", 0, {}, false},
        {"negative number of destinations", -3, {"FILED , 0", "MAILED , 0", "PHONED , 0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TestStation::ConfigLines();
        lines.resize(15);
        lines.push_back(std::to_string(c.count));
        lines.insert(lines.end(), c.destinations.begin(), c.destinations.end());
        EXPECT_EQ(ParseStationConfig(lines).valid, c.valid) << c.what;
    }
}

// ConfigLines adds the three tail entries, so MaxDestinations - 2 names make one entry too many:
// 68 + 3 = 71 for a limit of 70. Taking one name away gives exactly the limit, which is accepted.
TEST(ParseStationConfig, RefusesMoreThanSeventyDestinations) {
    std::vector<std::string> names;
    for (int i = 0; i < MaxDestinations - 2; ++i) names.push_back("N" + std::to_string(i));
    EXPECT_FALSE(ParseStationConfig(TestStation::ConfigLines(names)).valid);
    names.pop_back();
    EXPECT_TRUE(ParseStationConfig(TestStation::ConfigLines(names)).valid);
}

TEST(ParseStationConfig, RefusesADamagedHeader) {
    struct Case {
        const char* what;
        int line;  // 0: cut the file after `keep` lines
        const char* text;
        size_t keep;
        bool coloursRead;
    };
    const Case cases[] = {
        {"file ends in the header", 0, "", 10, false},
        {"file ends after the colours", 0, "", 13, true},
        {"empty file", 0, "", 0, false},
        {"title counter no number", 8, "FIVE", 0, false},
        {"sound switch beyond 16 bits", 9, "65535", 0, false},
        {"colour no number", 12, "7X", 0, false},
        {"keep file size beyond 32 bits", 15, "3000000000", 0, true},
        {"keep file bytes beyond 32 bits", 15, "2147484", 0, true},
        {"destination count beyond 16 bits", 16, "70000", 0, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TestStation::ConfigLines();
        if (c.line == 0)
            lines.resize(c.keep);
        else
            Line(lines, c.line) = c.text;
        ParsedStationConfig p = ParseStationConfig(lines);
        EXPECT_FALSE(p.valid) << c.what;
        EXPECT_EQ(p.coloursRead, c.coloursRead) << c.what;
    }
}

// Shorter initials are filled up with a blank and longer ones cut. The blank written to the file
// is stripped on the next load and then added again, so AB comes back as the same three
// characters.
TEST(ParseStationConfig, HoldsTwoLetterInitialsAsThreeCharacters) {
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 5) = "AB";
    EXPECT_EQ(ParseStationConfig(lines).config.operatorInitials, "AB ");
    Line(lines, 5) = "ABCD";
    EXPECT_EQ(ParseStationConfig(lines).config.operatorInitials, "ABC");
}

// A number is written with a minus sign or a blank ahead of it and one blank behind it. The
// initials are set here without the parser's padding, so the blank after AB comes from
// FormatStationConfig.
TEST(FormatStationConfig, WritesTheFileByteForByte) {
    StationConfig c = TestStation::StandardConfig({"OTTAWA", "ABCDEFG"});
    c.operatorInitials = "AB";
    c.titleShowingsLeft = 5;
    c.settings.soundOn = -1;
    c.maxKeepFileKilobytes = 250;
    c.reservedLine14 = -7;
    c.destinations[0].sentCount = 3;
    c.destinations[1].sentCount = -12;
    c.destinations[4].sentCount = 1234;
    EXPECT_EQ(FormatStationConfig(c),
              "AAX1AA\r\n"
              ".\r\n"
              "TRAFFIC\r\n"
              "RESERVED4\r\n"
              "AB \r\n"
              "RESERVED6\r\n"
              "001\r\n"
              " 5 \r\n"
              "-1 \r\n"
              "C\r\n"
              " 14 \r\n"
              " 7 \r\n"
              " 1 \r\n"
              "-7 \r\n"
              " 250 \r\n"
              " 5 \r\n"
              "OTTAWA ,       3 \r\n"
              "ABCDEFG ,     -12 \r\n"
              "FILED ,        0 \r\n"
              "MAILED ,       0 \r\n"
              "PHONED ,       1234 \r\n");
}

// For names of these lengths the sign of the count stands in column 15: OTTAWA with its blank and
// comma fills 8 columns and needs 6 blanks to get there, ABCDEFG fills 9 and needs 5. A count that
// is not negative has a blank in the sign's place, so the 3 stands in column 16, which is
// `line[15]`.
TEST(FormatStationConfig, PutsTheCountInThePrintZoneAfterTheName) {
    StationConfig c = TestStation::StandardConfig({"OTTAWA"});
    c.destinations[0].sentCount = 3;
    std::string text = FormatStationConfig(c);
    size_t start = text.find("OTTAWA");
    std::string line = text.substr(start, text.find("\r\n", start) - start);
    // Columns counted from 1.
    EXPECT_EQ(line.substr(0, 6), "OTTAWA");
    EXPECT_EQ(line[6], ' ');
    EXPECT_EQ(line[7], ',');
    EXPECT_EQ(line.substr(8, 7), std::string(7, ' '));
    EXPECT_EQ(line[15], '3');
    EXPECT_EQ(line[16], ' ');
    EXPECT_EQ(line.size(), 17u);
}

TEST(FormatStationConfig, GivesBackWhatWasReadApartFromNumberForm) {
    std::vector<std::string> lines = TestStation::ConfigLines({"K1ABC", "W1AW"});
    Line(lines, 4) = "C:\\OLD  PATH;x=1 \x8e\x99";
    Line(lines, 6) = "*** keep me ***";
    Line(lines, 14) = "77";
    Line(lines, 16) = "5";
    ParsedStationConfig p = ParseStationConfig(lines);
    ASSERT_TRUE(p.valid);
    std::string written = FormatStationConfig(p.config);
    // Reading takes a bare 77, but writing puts a blank on both sides, so the expected lines
    // change to the written form before the comparison.
    Line(lines, 14) = " 77 ";
    Line(lines, 16) = " 5 ";
    EXPECT_EQ(written, CrLf(lines));
}

// Two entries of the same name compare as equal, so the sort must leave them in the order of the
// file, the count of 1 ahead of the 4. Three rounds of reading and writing would show a pair that
// changes places on some load.
TEST(FormatStationConfig, ANameHeldTwiceKeepsItsCountsFromOneLoadToTheNext) {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS", "AAX9YY", "DALLAS"});
    Line(lines, 17) = "DALLAS ,       1 ";
    Line(lines, 19) = "DALLAS ,       4 ";
    for (int load = 1; load <= 3; ++load) {
        ParsedStationConfig loaded = ParseStationConfig(lines);
        ASSERT_TRUE(loaded.valid);
        const DestinationList& d = loaded.config.destinations;
        EXPECT_EQ(Names(d), (std::vector<std::string>{"AAX9YY", "DALLAS", "DALLAS", "FILED",
                                                      "MAILED", "PHONED"}));
        EXPECT_EQ(d[1].sentCount, 1) << "load " << load;
        EXPECT_EQ(d[2].sentCount, 4) << "load " << load;
        std::string text = FormatStationConfig(loaded.config);
        lines.clear();
        std::string_view line;
        // `line` views into `text`, which ends with this pass of the outer loop, so `lines` must
        // take copies.
        for (size_t pos = 0; NextTextLine(text, pos, line);) lines.emplace_back(line);
    }
}

// A byte comparison puts the hyphen ahead of letters, so A-1 comes before AB. By its bytes PHONED
// would fall between K9 and W1AW, but as one of the last three entries it is not sorted.
TEST(SortDestinations, SortsByBytesAheadOfTheTail) {
    DestinationList list;
    for (const char* n : {"W1AW", "AB", "K9", "ABC", "A-1", "X", "Y", "PHONED"})
        list.push_back({n, 0});
    SortDestinations(list);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"A-1", "AB", "ABC", "K9", "W1AW", "X", "Y", "PHONED"}));
}

// With four entries just one stands ahead of the last three, and there is nothing to sort. A fifth
// makes two that can change places, so YY moves ahead of ZZ while MAILED and FILED stay as they
// were.
TEST(SortDestinations, LeavesFourEntriesOrFewerAlone) {
    DestinationList list = {{"ZZ", 0}, {"MAILED", 0}, {"FILED", 0}, {"PHONED", 0}};
    SortDestinations(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ZZ", "MAILED", "FILED", "PHONED"}));
    list.insert(list.begin() + 1, {"YY", 0});
    SortDestinations(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"YY", "ZZ", "MAILED", "FILED", "PHONED"}));
    list.insert(list.begin() + 2, {"AA", 0});
    SortDestinations(list);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"AA", "YY", "ZZ", "MAILED", "FILED", "PHONED"}));
}
