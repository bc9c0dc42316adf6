// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/group_count.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// n words of text on one line.
std::string Words(int n) {
    // Each word is one group, so n is also the actual count of the line; 0 gives an empty line.
    std::string line;
    for (int i = 1; i <= n; ++i) line += "W" + std::to_string(i) + " ";
    return line;
}

// A message of an edited traffic file: the group-count line gr (none when empty) and
// text lines.
std::vector<std::string> Message(const std::string& number, const std::string& gr,
                                 const std::vector<std::string>& text) {
    // The lines up to the opening BT are heading. The W1AW after the closing BT must not be
    // counted, or messages with a correct count would be reported.
    std::vector<std::string> lines = {"*** FILED", "DE W1AW " + number, "R 221530Z DEC 26",
                                      "FM W1AW", "TO AAX1AA"};
    if (!gr.empty()) lines.push_back(gr);
    lines.push_back("BT");
    lines.insert(lines.end(), text.begin(), text.end());
    lines.insert(lines.end(), {"BT", "W1AW", "NNNN"});
    return lines;
}

std::vector<std::string> Join(const std::vector<std::vector<std::string>>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) lines.insert(lines.end(), m.begin(), m.end());
    return lines;
}

// A table row as the check shows and prints it.
std::string Row(const std::string& numberLine, const std::string& actual,
                const std::string& indicated) {
    // The actual count starts in column 52 and the indicated one in column 62. The counts are
    // passed with their own blanks, as in " 24 " and " 25".
    std::string row = numberLine;
    row.resize(51, ' ');
    row += actual;
    row.resize(61, ' ');
    return row + indicated;
}

// n messages stating 25 groups and holding 24.
std::vector<std::string> Discrepancies(int n) {
    // Numbers run from 101, so table row i carries 100 + i and a lost or swapped row shows at
    // once.
    std::vector<std::vector<std::string>> messages;
    for (int i = 1; i <= n; ++i)
        messages.push_back(Message(std::to_string(100 + i), "GR 25", {Words(24)}));
    return Join(messages);
}

const std::string NoErrors = "NO GROUP COUNT ERRORS FOUND IN FILE MSGS";

}  // namespace

TEST(GroupCount, EveryFormOfTheCountLineGivesItsNumber) {
    // With or without a blank and with or without ARL, the number read must be 25 against 24
    // words. A form not understood would give another indicated count or no row.
    for (std::string gr : {"GR 25", "GR25", "GR ARL 25", "GR ARL25"}) {
        TestStation st;
        st.WriteLines("TRAFFIC/MSGS", Message("123", gr, {Words(24)}));
        EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies) << gr;
        EXPECT_EQ(st.Row(5), Row("DE W1AW 123", " 24 ", " 25")) << gr;
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

TEST(GroupCount, ACountLineOfOnlyGrStatesNoGroups) {
    TestStation st;
    // Had the bare GR line left the count at 5, the empty second message would differ.
    st.WriteLines("TRAFFIC/MSGS", Join({Message("1", "GR 5", {Words(5)}), Message("2", "GR", {})}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(2), NoErrors);
    EXPECT_EQ(st.Row(3), "NUMBER OF MESSAGES IN FILE:  2");
}

// Neither line counts as a count line, so message 2 keeps the 7 stated by message 1 and agrees
// with its seven words. Read as 25, it would be reported.
TEST(GroupCount, LinesThatOnlyLookLikeCountLinesChangeNothing) {
    for (std::string gr : {"GRX 25", "gr 25"}) {
        TestStation st;
        st.WriteLines("TRAFFIC/MSGS",
                      Join({Message("1", "GR 7", {Words(7)}), Message("2", gr, {Words(7)})}));
        EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted) << gr;
        EXPECT_EQ(st.Row(2), NoErrors) << gr;
    }
}

// Were the line taken for a count of 5, the seven words of message 2 would not agree with it. Left
// alone, it keeps the 7 from before.
TEST(GroupCount, ACharacterAbove127AfterGrIsNotACountLine) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS",
                  Join({Message("1", "GR 7", {Words(7)}), Message("2", "GR5\x82", {Words(7)})}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(2), NoErrors);
}

// Message 2 has three words. If the mark were merely skipped, the 5 from message 1 would carry
// over and produce a row, so a mark has to switch the comparison off.
TEST(GroupCount, MarkedCountsAreNeverShown) {
    for (std::string gr : {"GR NC", "GRNC", "SVC", "GR SVC"}) {
        TestStation st;
        st.WriteLines("TRAFFIC/MSGS",
                      Join({Message("1", "GR 5", {Words(5)}), Message("2", gr, {Words(3)})}));
        EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted) << gr;
        EXPECT_EQ(st.Row(2), NoErrors) << gr;
    }
}

TEST(GroupCount, AMessageWithoutCountOrNumberLineTakesThoseOfTheMessageBefore) {
    TestStation st;
    std::vector<std::string> second = {
        "*** FILED", "R 221530Z DEC 26", "FM W1AW", "BT", Words(6), "BT", "NNNN"};
    st.WriteLines("TRAFFIC/MSGS", Join({Message("1", "GR 4", {Words(4)}), second}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies);
    // Both the number line and the 4 come from message 1, while the 6 is counted in the second
    // message. Row 6 is empty because message 1 itself agrees.
    EXPECT_EQ(st.Row(5), Row("DE W1AW 1", " 6 ", " 4"));
    EXPECT_EQ(st.Row(6), "");
}

// HAPPY, BIRTHDAY and 73 make three groups; quotes, tabs and blanks alone make none; BTX is the
// fourth and does not close the text, although it begins with BT.
TEST(GroupCount, QuotesTabsAndBlanksSeparateGroups) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS",
                  Message("1", "GR 9", {"\"HAPPY BIRTHDAY\" 73", " \t\"\" \t", "BTX", ""}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies);
    EXPECT_EQ(st.Row(5), Row("DE W1AW 1", " 4 ", " 9"));
}

TEST(GroupCount, AStatedCountOfZeroIsNotReported) {
    TestStation st;
    // Three words against a stated 0 would differ, but zero stands for no count stated and gives
    // no row.
    st.WriteLines("TRAFFIC/MSGS", Message("1", "GR 0", {Words(3)}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(2), NoErrors);
}

TEST(GroupCount, AMessageCutOffByTheEndOfTheFileIsDropped) {
    TestStation st;
    std::vector<std::string> lines = Message("1", "GR 3", {Words(3)});
    // This message states 9 and has 2 words, so it would be reported if it were judged. With no
    // closing BT it is neither compared nor added to the number of messages.
    lines.insert(lines.end(), {"DE W1AW 2", "GR 9", "BT", Words(2)});
    st.WriteLines("TRAFFIC/MSGS", lines);
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(3), "NUMBER OF MESSAGES IN FILE:  1");
}

TEST(GroupCount, TheScreenTableHasItsHeadingsAndColumns) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(10));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies);
    EXPECT_EQ(st.Row(1), "GROUP COUNT ERRORS FOUND IN FILE ===> MSGS");
    EXPECT_EQ(st.Row(2), "");
    EXPECT_EQ(st.Row(3), "     MESSAGE NUMBER LINE" + std::string(25, ' ') + "ACTUAL   INDICATED");
    EXPECT_EQ(st.Row(4), std::string(45, '=') + "    ======   =========");
    EXPECT_EQ(Colours(st.screen(), 1, 1, 42), "E1x42");
    EXPECT_EQ(Colours(st.screen(), 5, 1, 64), "71x64");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(st.Row(4 + i), Row("DE W1AW " + std::to_string(100 + i), " 24 ", " 25"));
    // Ten rows leave the cursor at row 15: the check returns without a key wait.
    EXPECT_EQ(st.Row(15), "");
    // The window begins below the four heading rows, so clearing or scrolling the table leaves the
    // headings where they are.
    EXPECT_EQ(st.screen().WindowTop(), 5);
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}

// Sixteen rows fill rows 5 to 20, and the prompt stands on row 22. After the key the window is
// cleared and row 17 begins again at the top, under the same headings. The single scripted key
// shows that the short last page does not wait.
TEST(GroupCount, SeventeenRowsWaitAfterTheSixteenthAndShowTheLastAlone) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(17));
    st.keys.Type("x");
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies);
    const Screen& waiting = st.keys.ShownAtKey(0);
    EXPECT_EQ(waiting.RowText(20), Row("DE W1AW 116", " 24 ", " 25"));
    EXPECT_EQ(waiting.RowText(21), "");
    EXPECT_EQ(waiting.RowText(22), "Press any key...  _");
    EXPECT_EQ(st.Row(5), Row("DE W1AW 117", " 24 ", " 25"));
    EXPECT_EQ(st.Row(6), "");
    EXPECT_EQ(st.Row(3), "     MESSAGE NUMBER LINE" + std::string(25, ' ') + "ACTUAL   INDICATED");
    EXPECT_TRUE(st.keys.ScriptDone());
}

// Eleven rows fill rows 5 to 15 and leave the cursor on row 16, one past the limit that ten rows
// still keep to.
TEST(GroupCount, ATableReachingPastRowFifteenWaitsForAKey) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(11));
    st.keys.Type("x");
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Discrepancies);
    EXPECT_EQ(st.Row(16), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCount, ThePrinterTableFeedsAFormAfterFiftyOneRowsOnly) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(52));
    st.keys.Type("x");
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "P"), GroupCount::Discrepancies);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "ADJUST PRINTER TO TOP OF PAGE");
    const std::vector<std::string>& p = st.printer.lines;
    // Four heading lines, 52 rows and one form feed. Row 51 is at index 4 + 50 = 54, the feed at
    // 55 and the last row at 56, with no feed before the headings or after the end.
    ASSERT_EQ(p.size(), 4u + 52u + 1u);
    EXPECT_EQ(p[0], "GROUP COUNT ERRORS FOUND IN FILE ===> MSGS");
    EXPECT_EQ(p[1], "");
    EXPECT_EQ(p[2], "     MESSAGE NUMBER LINE " + std::string(24, ' ') + "ACTUAL   INDICATED");
    EXPECT_EQ(p[3], std::string(45, '=') + "    ======   =========");
    EXPECT_EQ(p[4], Row("DE W1AW 101 ", " 24 ", " 25"));
    EXPECT_EQ(p[54], Row("DE W1AW 151 ", " 24 ", " 25"));
    EXPECT_EQ(p[55], "\f");
    EXPECT_EQ(p[56], Row("DE W1AW 152 ", " 24 ", " 25"));
    // The table is one print job.
    ASSERT_EQ(st.printer.jobs.size(), 1u);
    EXPECT_EQ(st.printer.jobs[0].report, "GROUP COUNT");
    EXPECT_EQ(st.printer.jobs[0].lines, p);
    EXPECT_TRUE(st.printer.jobs[0].ended);
    EXPECT_EQ(st.Row(1), "");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCount, KeepFilesAreLookedForInTheProgramDirectory) {
    TestStation st;
    st.WriteLines("#KEEPTFC.001", Message("1", "GR 3", {Words(3)}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "#KEEPTFC.001", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(2), "NO GROUP COUNT ERRORS FOUND IN FILE #KEEPTFC.001");

    // Without the # the name is an ordinary one and is read from the traffic directory.
    st.WriteLines("TRAFFIC/KEEP", Message("1", "GR 3", {Words(3)}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "KEEP", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(2), "NO GROUP COUNT ERRORS FOUND IN FILE KEEP");
}

TEST(GroupCount, AMissingFileIsReportedAndAwaitsAKey) {
    TestStation st;
    // A keep file is there, but it must not stand in for the traffic file that is missing.
    st.WriteLines("#KEEPTFC.001", Message("1", "GR 3", {Words(3)}));
    st.keys.Type("x");
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::NotRead);
    EXPECT_EQ(st.Row(11), std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    EXPECT_EQ(Colours(st.screen(), 11, 49, 9), "E1*x9");
    EXPECT_EQ(st.Row(13), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCount, AFileThatCannotBeReadToItsEndIsReportedAndNotCounted) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS",
                  Join({Message("1", "GR 3", {Words(3)}), Message("2", "GR 9", {Words(2)})}));
    st.keys.Type("x");
    {
        // The first message could already be counted from what was read, but a partial result must
        // not be shown: the outcome is NotRead with the error on the screen. The block ends the
        // fault before the checks.
        FailingDisk disk(ReadsFailFrom(3, 16));  // the size, one piece, then the failure
        EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::NotRead);
    }
    EXPECT_EQ(st.Row(1), "ERROR READING FILE TRAFFIC\\MSGS");
    EXPECT_EQ(st.Row(2), "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGS)");
    EXPECT_EQ(st.Row(4), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCount, TheNoErrorReportPausesThreeSeconds) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS",
                  Join({Message("1", "GR 3", {Words(3)}), Message("2", "GR 2", {Words(2)})}));
    EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "S"), GroupCount::Counted);
    EXPECT_EQ(st.Row(1), "");
    EXPECT_EQ(st.Row(2), NoErrors);
    // The 36 columns are the sentence with its last blank, and the 4 are the file name.
    EXPECT_EQ(Colours(st.screen(), 2, 1, 40), "71x36 E1x4");
    EXPECT_EQ(st.Row(3), "NUMBER OF MESSAGES IN FILE:  2");
    EXPECT_EQ(Colours(st.screen(), 3, 1, 31), "71x28 E1x3");
    EXPECT_EQ(st.Row(12), std::string(32, ' ') + "PLEASE WAIT...");
    EXPECT_EQ(Colours(st.screen(), 12, 33, 14), "E1*x14");
    // The pause is measured on the station's clock and needs no key; the tolerance allows for
    // rounding in the sum.
    EXPECT_NEAR(st.clock.Elapsed(), 3, 1e-6);
    EXPECT_EQ(st.keys.Bells(), 0);
    EXPECT_TRUE(st.printer.lines.empty());
}

TEST(GroupCount, TheNoErrorReportForThePrinterRingsTheBellWhenSoundIsOn) {
    // -1 switches sound on and 0 off; the pause and the report are the same either way.
    for (int sound : {-1, 0}) {
        TestStation st;
        st.ctx.config.settings.soundOn = static_cast<int16_t>(sound);
        st.WriteLines("TRAFFIC/MSGS", Message("1", "GR 3", {Words(3)}));
        EXPECT_EQ(CheckGroupCount(st.ctx, "MSGS", "P"), GroupCount::Counted);
        EXPECT_EQ(st.Row(2), NoErrors);
        // With the printer chosen there is no wait text, and with no errors found nothing is
        // printed, so the result stands on the screen alone.
        EXPECT_EQ(st.Row(12), "");
        EXPECT_EQ(st.keys.Bells(), sound ? 1 : 0);
        EXPECT_NEAR(st.clock.Elapsed(), 3, 1e-6);
        EXPECT_TRUE(st.printer.lines.empty());
    }
}

TEST(GroupCountCommand, AShortTableWaitsBeforeTheMenuReturns) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(3));
    st.keys.Type("msgs\rs").Type("x");
    GroupCountCommand(st.ctx);
    // Three rows end on row 7. The check itself returns without a wait for so short a table, so
    // the command adds one; otherwise the menu would cover the table at once.
    EXPECT_EQ(st.keys.ShownAtPrompt("Press any key...").RowText(8), "Press any key...  _");
    EXPECT_EQ(st.Row(5), Row("DE W1AW 101", " 24 ", " 25"));
    // The window the table narrowed to rows 5 to 22 is widened again before the command returns.
    EXPECT_EQ(st.screen().WindowTop(), 1);
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCountCommand, ALongTableWaitsOnlyOnce) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Discrepancies(12));
    // Twelve rows pass row 15, so the check has already waited by itself. The command must not ask
    // a second time, and just one key is scripted after the output choice.
    st.keys.Type("MSGS\rS").Type("x");
    GroupCountCommand(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCountCommand, AsksForTheNameAndTheOutput) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Message("1", "GR 3", {Words(3)}));
    // An empty name asks again; a wrong output key is refused.
    st.keys.Type("\rMSX\bGS\r");
    st.keys.Type("Q").Idle(1).Type("P");  // typed once the notice has gone
    GroupCountCommand(st.ctx);
    EXPECT_EQ(st.Row(2), NoErrors);
    EXPECT_EQ(st.keys.Bells(), 1);
    // The refused key sounded the alarm, the printer choice the bell.
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCountCommand, ThePromptsReadAsWritten) {
    TestStation st;
    st.keys.Type("A\x1b");
    GroupCountCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(1).RowText(12),
              std::string(14, ' ') + "INPUT NAME OF MESSAGE FILE TO CHECK A_");
    EXPECT_EQ(Colours(st.keys.ShownAtKey(1), 12, 15, 36), "E1x36");

    // No file named A exists, yet the output choice comes up: the name is looked for after the
    // output is chosen, so Esc here leaves without a notice.
    st.keys.Type("A\r\x1b");
    GroupCountCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt("OUTPUT TO:").RowText(12), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}

// A name holding a drive names no file of the traffic directory, whatever lies there.
TEST(GroupCountCommand, ANameWithADriveIsNotFound) {
    TestStation st;
    // Both the name after the first two letters and the whole typed name exist as files, so
    // opening either of them would give a count instead of the notice.
    st.WriteLines("TRAFFIC/B:MSGS", Message("1", "GR 3", {Words(3)}));
    st.WriteLines("TRAFFIC/XYB:MSGS", Message("1", "GR 3", {Words(3)}));
    st.keys.Type("XYB:MSGS\rS").Type("x");
    GroupCountCommand(st.ctx);
    // The name, Enter and S take keys 0 to 9; key 10 answers the notice.
    EXPECT_EQ(st.keys.ShownAtKey(10).RowText(11),
              std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(GroupCountCommand, AMissingFileReturnsAfterItsKeyWait) {
    TestStation st;
    // The check waits for a key on its own notice, so the command must not add another wait: one x
    // is all the script holds.
    st.keys.Type("NONE\rS").Type("x");
    GroupCountCommand(st.ctx);
    EXPECT_EQ(st.Row(11), std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    EXPECT_TRUE(st.keys.ScriptDone());
}
