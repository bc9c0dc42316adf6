// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/traffic_analysis.h"

#include <gtest/gtest.h>

#include "support/station.h"

namespace {

using Lines = std::vector<std::string>;

// Replaces the whole list, so only the pairs given here can appear, in their order. Each count is
// narrowed to int16_t and must fit -32768 to 32767.
void Counts(TestStation& st, const std::vector<std::pair<std::string, int>>& counts) {
    st.ctx.config.destinations.clear();
    for (const auto& [name, count] : counts)
        st.ctx.config.destinations.push_back({name, static_cast<int16_t>(count)});
}

// Of the nine destinations DALLAS, KANSAS and PHONED drop out, so six entries remain: four fill
// row 3 and two start row 4.
TEST(TrafficDisposition, FourEntriesToALineAndOnlyPositiveCounts) {
    TestStation st;
    Counts(st, {{"AAX9YY", 3},
                {"DALLAS", 0},
                {"DENVER", 12},
                {"KANSAS", -2},
                {"OMAHA", 1000},
                {"TULSA", 7},
                {"FILED", 1},
                {"MAILED", 25},
                {"PHONED", 0}});
    ShowTrafficDisposition(st.ctx);
    EXPECT_EQ(st.Row(1), "TRAFFIC DISTRIBUTION DURING THIS LOGGING PERIOD:");
    // The heading is 48 characters long, so the one colour runs through to its colon.
    EXPECT_EQ(Colours(st.screen(), 1, 1, 48), "E1x48");
    EXPECT_EQ(st.Row(2), "");
    // The count of 1,000 takes two columns more, and the entries after it move on.
    EXPECT_EQ(st.Row(3), "  3 AAX9YY           12 DENVER          %1000 OMAHA             7 TULSA");
    // The two columns gained by the count of 1,000 carry over the line break: this 1 stands in
    // column 5, where the 3 of the row above stands in column 3.
    EXPECT_EQ(st.Row(4), "    1 FILED            25 MAILED");
    EXPECT_EQ(st.Row(5), "");
    // The last entries are in row 4 and row 5 stays empty, so the cursor waits in row 6.
    EXPECT_EQ(st.screen().Row(), 6);
}

TEST(TrafficDisposition, FourEntriesFillALineWithoutAnEmptyOneAfterIt) {
    TestStation st;
    Counts(st, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    ShowTrafficDisposition(st.ctx);
    EXPECT_EQ(st.Row(3), "  1 A                 2 B                 3 C                 4 D");
    EXPECT_EQ(st.Row(4), "");
    // A full line must be ended once, not once for being full and again for being last; a second
    // break would put the cursor in row 6.
    EXPECT_EQ(st.screen().Row(), 5);
}

class Analysis : public ::testing::Test {
  protected:
    TestStation st;
};

TEST_F(Analysis, PrintsTheCountsAndTheTotalAsWritten) {
    Counts(st, {{"AAX9YY", 3}, {"DALLAS", 0}, {"KANSAS", -2}, {"MAILED", 25}});
    // The first Enter ends the period and the second answers the printer prompt.
    st.keys.Type("sep 88\r").Type("\r");
    PrintTrafficAnalysis(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    const Lines& p = st.printer.lines;
    // Ten lines of text and 57 empty ones. Unlike the screen display, the printout leaves out only
    // the zero count: KANSAS is listed and lowers the total, 3 - 2 + 25 = 26.
    ASSERT_EQ(p.size(), 67u);
    EXPECT_EQ(Lines(p.begin(), p.begin() + 10),
              (Lines{"ANALYSIS OF TRAFFIC DISTRIBUTION DURING sep 88",
                     "     BY VESK RADIO STATION AAX1AA", "", "DESTINATION       MESSAGES SENT",
                     "-----------       -------------", "  AAX9YY  . . . . . .    3",
                     "  KANSAS  . . . . . .   -2", "  MAILED  . . . . . .   25",
                     "-----------       -------------", "  TOTAL   . . . . . .   26"}));
    EXPECT_EQ(Lines(p.begin() + 10, p.end()), Lines(57, ""));
    ASSERT_EQ(st.printer.jobs.size(), 1u);
    EXPECT_EQ(st.printer.jobs[0].report, "TRAFFIC ANALYSIS");
    EXPECT_EQ(st.printer.jobs[0].lines, p);
    EXPECT_TRUE(st.printer.jobs[0].ended);
    const Screen& asked = st.keys.ShownAtPrompt("AND PRESS ENTER");
    EXPECT_EQ(asked.RowText(5),
              "ENTER LOGGING PERIOD COVERED (EXAMPLE: SEP 88, OR 1-15 SEP 88) sep 88");
    EXPECT_EQ(asked.RowText(6), "PLACE PRINTER ON-LINE, ADJUST PRINTER TO TOP OF PAGE,");
    EXPECT_EQ(asked.RowText(7), "    AND PRESS ENTER");
    // The first 14 columns are the indent of four and "AND PRESS "; the last five are the word
    // ENTER in its own colour.
    EXPECT_EQ(Colours(asked, 7, 1, 19), "71x14 E1x5");
}

TEST_F(Analysis, APrintoutToAFileIsNamedBeforeTheMenuReturns) {
    Counts(st, {{"DALLAS", 4}});
    st.printer.place = "LPT1.PRN";
    // The extra space answers the pause after the file name. The script has to hold it, since this
    // pause comes on top of the two prompts.
    st.keys.Type("sep 88\r").Type("\r").Type(" ");
    PrintTrafficAnalysis(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    const Screen& shown = st.keys.ShownAtPrompt("PRINTED TO");
    EXPECT_EQ(shown.RowText(7), "    AND PRESS ENTER");
    EXPECT_EQ(shown.RowText(8), "PRINTED TO LPT1.PRN");
    EXPECT_EQ(shown.RowText(9), "Press any key...  _");
}

TEST_F(Analysis, FiftyDestinationsBreakThePageOnceAtLine55) {
    std::vector<std::pair<std::string, int>> counts;
    // Starting at D101 keeps every name four characters long, up to D150.
    for (int i = 1; i <= 50; ++i) counts.push_back({"D" + std::to_string(100 + i), 1});
    Counts(st, counts);
    // An empty period is accepted, so two Enters are enough to print.
    st.keys.Type("\r\r");
    PrintTrafficAnalysis(st.ctx);
    const Lines& p = st.printer.lines;
    // Five heading lines, 49 destinations, eleven empty lines to line 66, the 50th,
    // the dashes and the total; the counter stands past 66, so nothing follows.
    ASSERT_EQ(p.size(), 68u);
    // Indexes count from 0: five heading lines and 49 destinations fill p[0] to p[53], which makes
    // D149 the 54th line.
    EXPECT_EQ(p[53], "  D149    . . . . . .    1");
    EXPECT_EQ(Lines(p.begin() + 54, p.begin() + 65), Lines(11, ""));
    EXPECT_EQ(p[65], "  D150    . . . . . .    1");
    EXPECT_EQ(p[67], "  TOTAL   . . . . . .   50");
}

TEST_F(Analysis, AnyKeyButEnterAsksForThePeriodAgainAndEscLeaves) {
    // X at the printer prompt goes back to the period, which is then left empty, and Esc at the
    // second printer prompt leaves without printing.
    st.keys.Type("aug\rX").Type("\r\x1b");
    PrintTrafficAnalysis(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_TRUE(st.printer.lines.empty());
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    // Keys count from 0 here: "aug", Enter and X are keys 0 to 4, so key 5 is the Enter typed at
    // the repeated question. Row 6 must be empty by then, with the old printer prompt gone.
    EXPECT_EQ(st.keys.ShownAtKey(5).RowText(5).substr(0, 28), "ENTER LOGGING PERIOD COVERED");
    EXPECT_EQ(st.keys.ShownAtKey(5).RowText(6), "");
}

TEST_F(Analysis, EmptyListPrintsTheHeadingDashesAndATotalOfNothing) {
    Counts(st, {{"FILED", 0}});
    st.keys.Type("\r\r");
    PrintTrafficAnalysis(st.ctx);
    // The page keeps its 67 lines however few destinations it has: with no destination lines the
    // total moves up to index 6, and 60 empty lines follow it.
    ASSERT_EQ(st.printer.lines.size(), 67u);
    EXPECT_EQ(st.printer.lines[6], "  TOTAL   . . . . . .    0");
}

}  // namespace
