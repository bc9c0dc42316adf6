// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/traffic_on_hand.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// A refiled message of a destination file whose precedence line begins with prec.
std::vector<std::string> Refiled(const std::string& prec, bool endMark = true) {
    // The line after DE carries the precedence, and the blank after prec matters: "R 221530Z"
    // decides the count, while a bare "RR" does not. Every line ends in a blank, so the end mark
    // is "NNNN " and must still be recognized by how it begins.
    std::vector<std::string> lines = {"DE AAX1AA 0045 ",
                                      prec + " 221530Z DEC 26 ",
                                      "FM W1AW ",
                                      "TO AAX1AA ",
                                      "GR 3 ",
                                      "BT ",
                                      "ONE TWO THREE ",
                                      "BT ",
                                      "W1AW "};
    // Passing false leaves the message open at the end of the file, after its precedence line has
    // already been seen.
    if (endMark) lines.push_back("NNNN ");
    return lines;
}

// No separator is put between messages, so where one ends depends on its own NNNN line. A message
// built without an end mark must come last, or it runs into the next one.
std::vector<std::string> Join(const std::vector<std::vector<std::string>>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) lines.insert(lines.end(), m.begin(), m.end());
    return lines;
}

// The screen and the printer listing both start with this text. It is 51 characters long, which is
// the width the colour check on row 1 covers.
const std::string Title = "LIST OF TRAFFIC ON HAND AND READY FOR TRANSMISSION:";

}  // namespace

// Each case is one destination file and the four counts expected from it. Single and doubled
// letters count alike: Z or ZZ as flash, O or OO as immediate, P or PP as priority, R or RR as
// routine. Z, R, R gives 1, 0, 0, 2 and a pending total of 3.
TEST(TrafficOnHand, TheFirstDecidingLineCountsTheMessage) {
    struct Case {
        std::vector<std::string> lines;
        int flash, immediate, priority, routine;
    };
    const Case cases[] = {
        {Refiled("R"), 0, 0, 0, 1},
        {Refiled("RR"), 0, 0, 0, 1},
        {Refiled("PP"), 0, 0, 1, 0},
        {Refiled("O"), 0, 1, 0, 0},
        {Refiled("ZZ"), 1, 0, 0, 0},
        // RX decides nothing; the FM line after it leaves the message uncounted.
        {Refiled("RX"), 0, 0, 0, 0},
        // Without its blank a precedence line decides nothing either.
        {{"DE X 1", "RR", "NNNN", "DE X 2", "P 1", "NNNN"}, 0, 0, 1, 0},
        // A line shorter than 2 is ignored; an end mark before any deciding line ends
        // the message uncounted and the next one starts after it.
        {{"R", "NNNN", "Z 1", "TEXT", "NNNN"}, 1, 0, 0, 0},
        {Join({Refiled("Z"), Refiled("R"), Refiled("R")}), 1, 0, 0, 2},
        // Only a line that begins NNNN ends the message, also right after an empty line.
        {{"R 1", "TEXT NNNN", "XNNNN", "", "NNNN", "P 1", "NNNN"}, 0, 0, 1, 1},
        {{"R 1", "NNNN", "P 1", "NNNN"}, 0, 0, 1, 1},
        // Lines after the last end mark that decide nothing belong to no message.
        {Join({Refiled("P"), {"", "SIGNED"}}), 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // A new station for each case keeps the traffic file of one case out of the next.
        TestStation st;
        st.UseDestinations({"ALPHA"});
        st.WriteLines("TRAFFIC/&ALPHA", c.lines);
        TrafficOnHandScan scan = ScanTrafficOnHand(st.ctx, ScanMode::Quiet);
        // One name gives four entries, because three more destinations follow the named ones. This
        // must be an ASSERT: with an empty list, entries[0] below would be out of range.
        ASSERT_EQ(scan.entries.size(), 4u);
        const TrafficOnHand& e = scan.entries[0];
        // Entry names are padded with blanks to 8 characters.
        EXPECT_EQ(e.name, "ALPHA   ");
        // The second line of the file, in most cases the precedence line, tells which case failed.
        // Every case therefore needs at least two lines.
        EXPECT_EQ(e.flashCount, c.flash) << c.lines[1];
        EXPECT_EQ(e.immediateCount, c.immediate) << c.lines[1];
        EXPECT_EQ(e.priorityCount, c.priority) << c.lines[1];
        EXPECT_EQ(e.routineCount, c.routine) << c.lines[1];
        // The total runs over all four entries, so this also shows that the three others add
        // nothing.
        EXPECT_EQ(scan.pendingCount, c.flash + c.immediate + c.priority + c.routine);
    }
}

TEST(TrafficOnHand, TheQuietScanWithNothingPendingShowsNothing) {
    TestStation st;
    st.UseDestinations({"ALPHA"});
    // An empty file is not an error: it holds no open message, so it counts as no traffic.
    st.WriteLines("TRAFFIC/&ALPHA", {});
    EXPECT_EQ(ScanTrafficOnHand(st.ctx, ScanMode::Quiet).pendingCount, 0);
    // Twenty-five line ends and nothing else means that all 25 rows are still blank.
    EXPECT_EQ(st.screen().Text(), std::string(25, '\n'));
    EXPECT_EQ(st.keys.Bells(), 0);
    EXPECT_TRUE(st.speaker.sequences.empty());
}

TEST(TrafficOnHand, ALastMessageWithoutEndMarkStopsTheProgramAndChangesNothing) {
    TestStation st;
    st.UseDestinations({"ALPHA", "BRAVO"});
    st.WriteLines("TRAFFIC/&ALPHA", Refiled("R"));
    // BRAVO's second message has a valid precedence but no NNNN. ALPHA, which is complete, is
    // scanned first, so the message must name the second file.
    st.WriteLines("TRAFFIC/&BRAVO", Join({Refiled("R"), Refiled("P", false)}));
    std::string before = st.ReadFile("TRAFFIC/&BRAVO");
    st.keys.Type("x");
    EXPECT_THROW(TrafficOnHandCommand(st.ctx), ProgramEnd);
    // ShownAtKey(0) is the screen as it stood while the first scripted key was awaited. Row 1 is
    // checked again further down, after that key, when it holds the termination text.
    const Screen& stopped = st.keys.ShownAtKey(0);
    EXPECT_EQ(stopped.RowText(1), "INPUT PAST END OF FILE IN TRAFFIC\\&BRAVO");
    EXPECT_EQ(stopped.RowText(2), "Press any key...  _");
    EXPECT_EQ(stopped.RowText(6), "CORRECT THE ERROR IN THAT FILE!!");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_EQ(st.ReadFile("TRAFFIC/&BRAVO"), before);
    // The stored file has CR LF line ends, so the lines go through CrLf before they are compared
    // with its bytes.
    EXPECT_EQ(st.ReadFile("TRAFFIC/&ALPHA"), CrLf(Refiled("R")));
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(TrafficOnHandCommand, NothingOnHandIsSaidWithABell) {
    // The sound setting is a number, with -1 for on and 0 for off. The text must appear either
    // way; only the bell depends on it.
    for (int sound : {-1, 0}) {
        TestStation st;
        st.ctx.config.settings.soundOn = static_cast<int16_t>(sound);
        st.UseDestinations({"ALPHA"});
        st.keys.Type("x");
        TrafficOnHandCommand(st.ctx);
        EXPECT_EQ(st.Row(11), std::string(19, ' ') + "NO TRAFFIC ON DISK READY FOR TRANSMISSION");
        // The text starts at column 20 and is 41 characters long: the first 11, "NO TRAFFIC ",
        // have one colour and the other 30 another.
        EXPECT_EQ(Colours(st.screen(), 11, 20, 41), "E1*x11 71x30");
        EXPECT_EQ(st.Row(12), "");
        EXPECT_EQ(st.Row(13), "Press any key...  _");
        EXPECT_EQ(st.keys.Bells(), sound ? 1 : 0);
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

// A destination file that cannot be read is not taken for one without traffic: the
// listing would leave out what it holds.
TEST(TrafficOnHandCommand, ADestinationFileThatCannotBeReadIsReportedAndNoListingShown) {
    TestStation st;
    st.UseDestinations({"ALPHA", "BRAVO"});
    st.WriteLines("TRAFFIC/&ALPHA", Refiled("R"));
    st.WriteLines("TRAFFIC/&BRAVO", Join({Refiled("ZZ"), Refiled("R")}));
    st.keys.Type("x");
    {
        // From the fifth read on: &ALPHA is read whole, &BRAVO is not.
        FailingDisk disk(ReadsFailFrom(5, 100));
        // The failing disk lives just for this block, so it affects the command and not the setup.
        // Unlike a missing end mark, a read error lets the command return instead of throwing
        // ProgramEnd.
        TrafficOnHandCommand(st.ctx);
    }
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "ERROR READING FILE TRAFFIC\\&BRAVO");
    EXPECT_EQ(Colours(st.keys.ShownAtKey(0), 1, 1, 6), "E1*x5 E1x1");
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(2),
              "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: STAT &BRAVO)");
    // The single scripted key answers the error report. None is left over for a choice between
    // screen and printer.
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
}

TEST(TrafficOnHandCommand, TheScreenListingShowsEachDestinationWithTraffic) {
    TestStation st;
    st.UseDestinations({"ALPHA", "BRAVO", "CHARLIE"});
    st.WriteLines("TRAFFIC/&ALPHA", Join({Refiled("R"), Refiled("ZZ"), Refiled("R")}));
    // BRAVO has a file but no messages, so it gets no row: CHARLIE follows ALPHA directly on row
    // 4.
    st.WriteLines("TRAFFIC/&BRAVO", {});
    st.WriteLines("TRAFFIC/&CHARLIE", Join({Refiled("P"), Refiled("PP"), Refiled("P")}));
    st.keys.Type("s").Type("x");
    TrafficOnHandCommand(st.ctx);
    EXPECT_EQ(st.Row(1), Title);
    EXPECT_EQ(Colours(st.screen(), 1, 1, 51), "E1x51");
    EXPECT_EQ(st.Row(2), "");
    // Counts are listed from the highest precedence down, whatever the order in the file, and
    // those at zero are left out. R, ZZ, R becomes 1 ZZ, 2 R.
    EXPECT_EQ(st.Row(3), "           ALPHA   :   1 ZZ,  2 R");
    // The first 25 columns run up to the blank after the 1, the next 3 are "ZZ," and the last 5
    // are "  2 R".
    EXPECT_EQ(Colours(st.screen(), 3, 1, 33), "71x25 E1x3 71x5");
    EXPECT_EQ(st.Row(4), "           CHARLIE :   3 PP");
    EXPECT_EQ(Colours(st.screen(), 4, 22, 6), "71x4 E1x2");
    EXPECT_EQ(st.Row(5), "");
    EXPECT_EQ(st.Row(6), "Press any key...  _");
    EXPECT_TRUE(st.printer.lines.empty());
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(TrafficOnHandCommand, ThePrinterListingHasTheSameLines) {
    TestStation st;
    st.UseDestinations({"ALPHA", "CHARLIE", "DELTA"});
    st.WriteLines("TRAFFIC/&ALPHA", Join({Refiled("R"), Refiled("ZZ"), Refiled("R")}));
    st.WriteLines("TRAFFIC/&CHARLIE", Join({Refiled("P"), Refiled("PP"), Refiled("P")}));
    st.WriteLines("TRAFFIC/&DELTA",
                  Join({Refiled("Z"), Refiled("O"), Refiled("OO"), Refiled("P"), Refiled("R")}));
    // Q is refused and the choice stays open for P. The first x then answers the printer prompt
    // and the second the closing one.
    st.keys.Type("Q").Idle(1).Type("P").Type("x").Type("x");
    TrafficOnHandCommand(st.ctx);
    // Printed lines keep their trailing blanks, as after CHARLIE's "3 PP"; the screen rows are
    // compared without them. DELTA's O and OO add up to 2 OO.
    EXPECT_EQ(st.printer.lines,
              (std::vector<std::string>{Title, "", "           ALPHA   :   1 ZZ,  2 R",
                                        "           CHARLIE :   3 PP  ",
                                        "           DELTA   :   1 ZZ,  2 OO,  1 PP,  1 R", ""}));
    // The listing is one print job.
    ASSERT_EQ(st.printer.jobs.size(), 1u);
    EXPECT_EQ(st.printer.jobs[0].report, "TRAFFIC ON HAND");
    // Equal lists mean that nothing was printed outside the job.
    EXPECT_EQ(st.printer.jobs[0].lines, st.printer.lines);
    EXPECT_TRUE(st.printer.jobs[0].ended);
    const Screen& align = st.keys.ShownAtPrompt("TURN ON PRINTER");
    EXPECT_EQ(align.RowText(1), "TURN ON PRINTER AND ALIGN TO TOP OF PAGE");
    EXPECT_EQ(align.RowText(3), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);  // the refused Q
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(TrafficOnHandCommand, SeventyDestinationsScrollWithoutAPause) {
    TestStation st;
    std::vector<std::string> names;
    // The 67 names D101 to D167 and the three destinations that follow them make 70, far more than
    // the 25 rows can hold.
    for (int i = 1; i <= 67; ++i) names.push_back("D" + std::to_string(100 + i));
    st.UseDestinations(names);
    for (const Destination& d : st.ctx.config.destinations)
        st.WriteLines("TRAFFIC/&" + d.name, Refiled("R"));
    // S picks the screen and x answers the closing prompt. A pause between pages would use up the
    // x too early.
    st.keys.Type("S").Type("x");
    TrafficOnHandCommand(st.ctx);
    // PHONED is not among the names given above; it is the last of the added destinations and so
    // ends the listing.
    EXPECT_EQ(st.Row(22), "           PHONED  :   1 R");
    EXPECT_EQ(st.Row(23), "");
    EXPECT_EQ(st.Row(24), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(TrafficOnHandCommand, EscLeavesTheOutputChoice) {
    TestStation st;
    st.UseDestinations({"ALPHA"});
    st.WriteLines("TRAFFIC/&ALPHA", Refiled("R"));
    st.keys.Type("\x1b");
    TrafficOnHandCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(12), "ENTER CHOICE BY LETTER _");
    // The prompt fills 23 columns, so column 24 is where it left the cursor: Esc writes nothing
    // after it.
    EXPECT_EQ(st.screen().Column(), 24);
    EXPECT_TRUE(st.keys.ScriptDone());
}
