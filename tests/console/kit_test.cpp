// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/kit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "support/station.h"

namespace {

// A string and not a char, so it can be joined to typed text and compared with the value that a
// cancelled edit leaves behind.
const std::string Esc(1, '\x1b');

// The standard station writes text light grey (7) on blue (1).
constexpr uint8_t TextAttr = 0x17;

// Gives 0 when stat fails, so a missing file shows up as a failed comparison with 0444 or 0644.
// The mask drops the file type bits: 0100644 becomes 0644.
mode_t Permissions(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace

TEST(Kit, ChoicePromptEndsWithABlinkingUnderscoreAndTextColours) {
    TestStation st;
    ShowChoicePrompt(st.ctx, 19, 1);
    EXPECT_EQ(st.Row(19), "ENTER CHOICE BY LETTER _");
    // Each run reads foreground digit, background digit, an asterisk if it blinks, then its
    // length. That is the reverse of the attribute byte, where 0x17 is 7 on 1. Here 23 yellow
    // cells (E on 1) are followed by one blinking underscore, 24 in all.
    EXPECT_EQ(Colours(st.screen(), 19, 1, 24), "E1x23 E1*x1");
    EXPECT_EQ(st.screen().Row(), 19);
    EXPECT_EQ(st.screen().Column(), 25);
    // The prompt must put the text colours back, or whatever is printed next would come out yellow
    // and blinking.
    EXPECT_EQ(st.screen().Attr(), TextAttr);
}

TEST(Kit, WaitAnyKeyKeepsTheKeyInUpperCase) {
    TestStation st;
    st.screen().Locate(22, 1);
    st.keys.Type("q");
    EXPECT_EQ(WaitAnyKey(st.ctx), 'Q');
    EXPECT_EQ(st.Row(22), "Press any key...  _");
    // The text has 16 characters, then two blanks and the underscore. Blinking starts at the
    // second blank, which gives 17 steady and 2 blinking cells.
    EXPECT_EQ(Colours(st.screen(), 22, 1, 19), "E1x17 E1*x2");
    EXPECT_EQ(st.screen().Row(), 23);
    EXPECT_EQ(st.screen().Column(), 1);
    EXPECT_EQ(st.screen().Attr(), TextAttr);
}

// Callers compare the result with 27, so the change to upper case must leave Esc as it is.
TEST(Kit, WaitAnyKeyGivesEscForEsc) {
    TestStation st;
    st.keys.Type(Esc);
    EXPECT_EQ(WaitAnyKey(st.ctx), 27);
}

// The value keeps the raw keys, backspaces included but without the closing Enter; ApplyBackspaces
// turns it into the text on the screen. A cancelled edit gives a lone Esc instead, whatever was
// typed before it.
TEST(Kit, EditLineReturnsTheKeysTypedAndApplyBackspacesWhatTheScreenShows) {
    struct Case {
        std::string typed, value, applied;
    };
    // A backspace may empty the field, but one more cancels the edit: "AB\b\bC" goes on and leaves
    // C, while the third backspace of "AB\b\b\b" gives Esc.
    const std::vector<Case> cases = {
        {"AB\bC\r", "AB\bC", "AC"},    {"AB\b\bC\r", "AB\b\bC", "C"},
        {"HELLO\r", "HELLO", "HELLO"}, {"\r", "", ""},
        {"A\bB\r", "A\bB", "B"},       {"\b", Esc, Esc},
        {"A\b\b", Esc, Esc},           {"AB\b\b\b", Esc, Esc},
        {"ABC" + Esc, Esc, Esc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestStation st;
        st.screen().Locate(5, 10);
        // The prompt fills columns 10 to 15, so the field starts at column 16. The positions below
        // are counted from there.
        st.screen().Print("NAME: ");
        st.keys.Type(c.typed);
        std::string value;
        EditLine(st.ctx, value);
        EXPECT_EQ(value, c.value);
        // Shows that the edit ended on the last key of the script and not before it, which matters
        // most for the cases that cancel.
        EXPECT_TRUE(st.keys.ScriptDone());
        EXPECT_EQ(st.Row(5).substr(0, 15), "         NAME: ");  // the prompt stays
        // A cancelled value is the Esc mark and not typed text, so there is nothing to apply
        // backspaces to.
        if (IsEscape(value)) continue;
        std::string shown = ApplyBackspaces(value);
        EXPECT_EQ(shown, c.applied);
        // What was typed stands after the prompt, the blinking underscore after it.
        EXPECT_EQ(st.Row(5), "         NAME: " + shown + "_");
        // The column of the underscore. For "AC" it is 18, and the width checked is 3: two steady
        // cells and one blinking. With an empty field the steady run has no cells and is left out
        // of the expected text.
        int end = 16 + static_cast<int>(shown.size());
        EXPECT_EQ(Colours(st.screen(), 5, 16, end - 16 + 1),
                  shown.empty() ? "71*x1" : "71x" + std::to_string(shown.size()) + " 71*x1");
    }
}

TEST(Kit, EditLineFillsItsRowAndThenRefusesWithABell) {
    // The settings hold -1 for on and 0 for off here. Only the bell may depend on it; the editing
    // must come out the same both ways.
    for (int soundOn : {-1, 0}) {
        SCOPED_TRACE(soundOn);
        TestStation st;
        st.ctx.config.settings.soundOn = static_cast<int16_t>(soundOn);
        st.screen().Locate(5, 1);
        st.screen().Print(std::string(50, 'P'));
        // 29 characters reach column 79; the cursor takes column 80.
        st.keys.Type(std::string(29, 'A') + "BCD\bE\r");
        // B, C and D find the row full and are refused. The backspace then removes the 29th A and
        // E takes its place at column 79.
        std::string value;
        EditLine(st.ctx, value);
        // Refused keys must not enter the value. If they did, the backspace would later be paired
        // with D and not with the last A, and the value would no longer match the screen.
        EXPECT_EQ(value, std::string(29, 'A') + "\bE");
        EXPECT_EQ(st.Row(5), std::string(50, 'P') + std::string(28, 'A') + "E_");
        EXPECT_EQ(ApplyBackspaces(value), std::string(28, 'A') + "E");
        // One bell for each of the three refused keys.
        EXPECT_EQ(st.keys.Bells(), soundOn ? 3 : 0);
        // Looks at every screen shown along the way, since a character that spilled onto row 6 and
        // was wiped again would not be seen at the end.
        for (const auto& shown : st.keys.ShownScreens()) EXPECT_EQ(shown.screen.RowText(6), "");
    }
}

TEST(Kit, EditLineAfterAFullRowStartsOnTheNextRow) {
    TestStation st;
    st.screen().Locate(5, 1);
    // Exactly 80 characters fill row 5, so the field has no room there and must take its start
    // from row 6. The backspace is typed to show that erasing also stays on the new row.
    st.screen().Print(std::string(80, 'P'));
    st.keys.Type("AB\b\r");
    std::string value;
    EditLine(st.ctx, value);
    EXPECT_EQ(ApplyBackspaces(value), "A");
    EXPECT_EQ(st.Row(5), std::string(80, 'P'));
    EXPECT_EQ(st.Row(6), "A_");
}

TEST(Kit, EditLineIgnoresExtendedKeys) {
    TestStation st;
    // F1 comes between two letters, so a key wrongly stored, or one that ended the edit, would
    // change the value from "AB".
    st.keys.Type("A").Press(keys::F1).Type("B\r");
    std::string value;
    EditLine(st.ctx, value);
    EXPECT_EQ(value, "AB");
}

TEST(Kit, AfterACancelledEditTheNextEditTakesItsOwnStartColumn) {
    // Cancelled by Esc, and by a backspace on the emptied field.
    for (const std::string& cancel : {"XY" + Esc, std::string("X\b\b")}) {
        SCOPED_TRACE(cancel);
        TestStation st;
        st.screen().Locate(5, 1);
        st.screen().Print("A: ");
        st.keys.Type(cancel);
        std::string first;
        EditLine(st.ctx, first);
        // The rest of the test means something only after a cancelled edit, so a failure here
        // stops it.
        ASSERT_TRUE(IsEscape(first));
        // A start column kept from row 5 (column 4) would let Backspace eat the prompt.
        st.screen().Locate(7, 1);
        st.screen().Print("SECOND: ");
        // The prompt has eight characters, so this field starts at column 9. X goes in at 9, the
        // first backspace takes it out, and the second must cancel because the field is empty
        // again.
        st.keys.Type("X\b\b");
        std::string second;
        EditLine(st.ctx, second);
        EXPECT_TRUE(IsEscape(second));
        EXPECT_TRUE(st.keys.ScriptDone());
        EXPECT_EQ(st.Row(7).substr(0, 8), "SECOND: ");
    }
}

// A backspace acts on what is left so far and not on the neighbouring byte: in "AB\b\bC" the
// second one removes A.
TEST(Kit, ApplyBackspacesRemovesEachBackspaceWithTheCharacterBeforeIt) {
    struct Case {
        std::string value, result;
    };
    // No case has more backspaces than characters before them, which matches EditLine: it cancels
    // on such a key and does not return it as text.
    const std::vector<Case> cases = {
        {"", ""},          {"ABC", "ABC"},   {"AB\bC", "AC"},    {"AB\b\bC", "C"},
        {"ABC\b\b\b", ""}, {"A\bB\bC", "C"}, {"AB\bCD\b", "AC"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyBackspaces(c.value), c.result) << c.value;
}

// Blanks around the entry go first, then the quotes, so blanks and commas inside the quotes
// survive. Unlike EditLine, the value returned here already has its backspaces applied.
TEST(Kit, AskLineTrimsAndTakesQuotedTextWhole) {
    struct Case {
        std::string typed, result;
    };
    // A missing closing quote is accepted. Esc does not leave the question: it drops "WRONG" and
    // the same entry goes on with "RIGHT".
    const std::vector<Case> cases = {
        {"  KEEP THIS  \r", "KEEP THIS"},
        {"\"  A, B \"\r", "  A, B "},
        {"  \"QUOTED\"  \r", "QUOTED"},
        {"\"OPEN\r", "OPEN"},
        {"\r", ""},
        {"AB\bC\r", "AC"},
        {"WRONG" + Esc + "RIGHT\r", "RIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestStation st;
        st.keys.Type(c.typed);
        EXPECT_EQ(AskLine(st.ctx, "NAME"), c.result);
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

TEST(Kit, AskLineEchoesAndEndsTheLine) {
    TestStation st;
    st.keys.Type("AB\bC\r");
    AskLine(st.ctx, "TIME");
    // The question mark and blank are added by AskLine, so callers pass the bare word. The row
    // shows the text after the backspace, without an underscore left behind.
    EXPECT_EQ(st.Row(1), "TIME? AC");
    EXPECT_EQ(st.screen().Row(), 2);
}

TEST(Kit, AskLineRefusesACommaAndAsksAgain) {
    // A comma is refused wherever it stands outside quotes, also right after a closing quote.
    for (const std::string& refused : {std::string("A,B"), std::string("\"A\",B")}) {
        SCOPED_TRACE(refused);
        TestStation st;
        st.keys.Type(refused + "\rSECOND\r");
        EXPECT_EQ(AskLine(st.ctx, "NAME"), "SECOND");
        // The refused entry stays on its row, and the message and the new question go below it, so
        // each refusal uses up two more rows.
        EXPECT_EQ(st.Row(1), "NAME? " + refused);
        EXPECT_EQ(st.Row(2), "?Redo from start");
        EXPECT_EQ(st.Row(3), "NAME? SECOND");
    }
}

TEST(Kit, InvalidEntryShowsForTwoSecondsThenClearsTheRow) {
    for (int soundOn : {-1, 0}) {
        SCOPED_TRACE(soundOn);
        TestStation st;
        st.ctx.config.settings.soundOn = static_cast<int16_t>(soundOn);
        st.screen().Locate(19, 1);
        // An old prompt stands on the row, one character shorter than the notice that must replace
        // it.
        st.screen().Print("ENTER CHOICE BY LETTER _");
        ShowInvalidEntry(st.ctx, 19);
        // The last screen shown is the one of the pause.
        EXPECT_EQ(st.keys.Shown().RowText(19), "INVALID ENTRY, try again!");
        EXPECT_EQ(Colours(st.keys.Shown(), 19, 1, 25), "E1*x25");
        // The alarm is six tones of one tick each, and its time comes on top of the two seconds.
        // With sound off only the pause is left.
        double alarm = soundOn ? 6 / TicksPerSecond : 0;
        EXPECT_NEAR(st.clock.Elapsed(), 2 + alarm, 0.01);
        EXPECT_EQ(st.speaker.sequences.size(), soundOn ? 1u : 0u);
        EXPECT_EQ(st.Row(19), "");
        EXPECT_EQ(st.screen().Row(), 19);
        EXPECT_EQ(st.screen().Column(), 1);
        // The colour is left at blinking yellow on blue (0x80 for blink, 1 behind E), so the
        // caller has to set its own before it prints.
        EXPECT_EQ(st.screen().Attr(), 0x9E);
    }
}

TEST(Kit, InvalidEntryDropsTheKeysTypedWhileItStands) {
    TestStation st;
    // The idle step separates the keys waiting during the notice from the Z that comes later.
    st.keys.Type("abc").Idle(1).Type("Z");
    ShowInvalidEntry(st.ctx, 19);
    // If a, b or c had survived the notice, this read would return it in place of Z.
    EXPECT_EQ(UpperChar(ReadKey(st.ctx)), 'Z');
    EXPECT_TRUE(st.keys.ScriptDone());
}

// With clearFirst the report takes the screen over from row 1; without it the report goes under
// the entry. In both cases the alarm comes first, so the operator hears it with the faulty entry
// still in view.
TEST(Kit, FaultyEntrySoundsTheAlarmOverTheEntryThenSaysTryAgain) {
    for (bool clearFirst : {true, false}) {
        SCOPED_TRACE(clearFirst);
        TestStation st;
        st.screen().PrintLine("TIME RECEIVED? 211560");
        ReportFaultyEntry(st.ctx, "RECEIVED TIME", clearFirst);
        // The alarm sounds while the entry is still on the screen.
        EXPECT_EQ(st.keys.Shown().RowText(1), "TIME RECEIVED? 211560");
        EXPECT_EQ(st.speaker.sequences.size(), 1u);
        // The entry was printed with a line end, so an uncleared screen continues on row 2.
        int row = clearFirst ? 1 : 2;
        EXPECT_EQ(st.Row(1), clearFirst ? "FAULTY RECEIVED TIME" : "TIME RECEIVED? 211560");
        EXPECT_EQ(st.Row(row), "FAULTY RECEIVED TIME");
        EXPECT_EQ(Colours(st.screen(), row, 1, 20), "E1*x20");
        EXPECT_EQ(st.Row(row + 1), "Try Again!!");
        EXPECT_EQ(Colours(st.screen(), row + 1, 1, 11), "71x11");
        EXPECT_EQ(st.screen().Attr(), TextAttr);
    }
}

TEST(Kit, PleaseWaitStandsAloneOnTheClearedScreen) {
    TestStation st;
    st.screen().PrintLine("ROUTING LINE ERROR");
    ShowPleaseWait(st.ctx);
    // Text() ends each of the 25 rows with a line feed: 11 empty rows, then the notice on row 12
    // at column 30, then its own line end and 13 more.
    EXPECT_EQ(st.screen().Text(), std::string(11, '\n') + std::string(29, ' ') + "Please Wait..." +
                                      std::string(14, '\n'));
}

TEST(Kit, WaitNoticeBlinksItsWordInPromptOrTextColours) {
    TestStation st;
    // Left out, the word is WAIT and it blinks in the prompt colours. The lead is steady in those
    // colours (18 cells), while the tail goes back to text colours (4 cells).
    ShowWaitNotice(st.ctx, {.row = 12, .column = 15, .lead = "CHECKING---PLEASE ", .tail = "...."});
    EXPECT_EQ(st.Row(12), std::string(14, ' ') + "CHECKING---PLEASE WAIT....");
    EXPECT_EQ(Colours(st.screen(), 12, 15, 26), "E1x18 E1*x4 71x4");
    ShowWaitNotice(st.ctx, {.row = 13, .column = 30, .word = "Wait", .blink = Blink::Text});
    EXPECT_EQ(Colours(st.screen(), 13, 30, 4), "71*x4");
    EXPECT_EQ(st.screen().Attr(), TextAttr);
    // The notice does not end its line: the cursor stays just behind the four letters that start
    // at column 30.
    EXPECT_EQ(st.screen().Column(), 34);
}

// The sound setting is tested by AlarmTone and NoticeTone, while AlarmPattern plays whatever the
// setting says. A caller of AlarmPattern that should respect the setting must look at it itself.
TEST(Kit, TonesPlayTheirSequencesOnlyWithSoundOn) {
    using Sequence = std::vector<std::pair<int, double>>;
    struct Case {
        const char* name;
        void (*tone)(Console&);
        int soundOn;
        Sequence played;  // empty: silent
    };
    const Sequence alarm = {{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}};
    const Sequence notice = {{900, 1}, {1400, 1}, {30000, 12}};
    // Any value other than 0 counts as on, so 1 must play just as -1 does.
    const std::vector<Case> cases = {
        {"alarm on", AlarmTone, -1, alarm},  {"alarm off", AlarmTone, 0, {}},
        {"alarm on 1", AlarmTone, 1, alarm}, {"notice on", NoticeTone, -1, notice},
        {"notice off", NoticeTone, 0, {}},   {"pattern off", AlarmPattern, 0, alarm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation st;
        st.ctx.config.settings.soundOn = static_cast<int16_t>(c.soundOn);
        c.tone(st.ctx);
        Sequence played;
        for (const Tone& t : st.speaker.tones) played.push_back({t.frequency, t.ticks});
        EXPECT_EQ(played, c.played);
        // The tones go to the speaker as one sequence and not one call for each tone; a silent
        // case must make no call at all.
        EXPECT_EQ(st.speaker.sequences.size(), c.played.empty() ? 0u : 1u);
    }
}

// The time of day falls back to 0 after 86400 seconds, so a target past midnight has to be brought
// down too: 86399 + 2 gives 1. A wait for a reading of 86400 would not end, which is why a target
// of exactly midnight has its own case.
TEST(Kit, PauseWaitsOnTheTimeOfDayAcrossMidnight) {
    struct Case {
        double start, seconds, end;
    };
    const std::vector<Case> cases = {
        {12 * 3600, 2, 12 * 3600 + 2},
        {12 * 3600, 0.5, 12 * 3600 + 0.5},
        {86399, 2, 1},
        {86399, 1, 0},  // a target of exactly midnight
        {86399.5, 0.25, 86399.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.seconds));
        TestStation st;
        st.clock.SetTime(c.start);
        Pause(st.ctx, c.seconds);
        EXPECT_NEAR(st.clock.SecondsSinceMidnight(), c.end, 0.06);
        // The time of day alone cannot tell a pause of two seconds from one that ran a whole day
        // longer, so the time elapsed is checked as well.
        EXPECT_NEAR(st.clock.Elapsed(), c.seconds, 0.06);
    }
}

TEST(Kit, PrinterIsReadyWhenSelectedWithoutErrorOrPaperOut) {
    struct Case {
        int status;
        bool ready;
    };
    // Ready means 0x10 (selected) is set while 0x08 (error) and 0x20 (paper out) are clear; the
    // other bits do not count. So 0xD0 and 0x11 pass, 0x80 lacks the selected bit, and 0x30 is
    // selected but out of paper.
    const std::vector<Case> cases = {
        {0x90, true},  {0x10, true},  {0xD0, true},  {0x11, true},  {0x00, false},
        {0x80, false}, {0x18, false}, {0x30, false}, {0x98, false}, {0xB8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestStation st;
        st.printer.status = c.status;
        st.screen().PrintLine("REPORT HEADING");
        // A key is supplied only where the report must wait for one; a ready printer has to let
        // the program go on without asking.
        if (!c.ready) st.keys.Type("x");
        CheckPrinterReady(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone());
        if (c.ready) {
            EXPECT_EQ(st.Row(1), "REPORT HEADING");
            EXPECT_TRUE(st.speaker.sequences.empty());
            continue;
        }
        // The report is wiped once the key is pressed, so it is read from the last screen shown
        // and not from the present one.
        const Screen& shown = st.keys.Shown();
        EXPECT_EQ(shown.RowText(2), "PRINTER IS NOT READY");
        EXPECT_EQ(Colours(shown, 2, 1, 20), "E1*x20");
        EXPECT_EQ(shown.RowText(3), "Press any key after correcting error status...");
        EXPECT_EQ(Colours(shown, 3, 1, 46), "71x46");
        EXPECT_EQ(st.speaker.sequences.size(), 1u);
        EXPECT_EQ(st.screen().Text(), std::string(25, '\n'));
    }
}

TEST(Kit, APrintJobThatWentToAFileNamesItAndWaitsWhereTheCommandWouldNot) {
    for (AfterReport after : {AfterReport::CommandWaits, AfterReport::NoWait}) {
        SCOPED_TRACE(after == AfterReport::NoWait ? "no wait" : "the command waits");
        TestStation st;
        st.printer.place = "PRINTOUT/REGISTER-20261222-120000.pdf";
        st.screen().Print("AND PRESS ENTER");
        // With CommandWaits the command does its own waiting, so EndPrintJob returns at once. With
        // NoWait it has to hold the screen itself, or the file name could be gone before it was
        // read.
        if (after == AfterReport::NoWait) st.keys.Type("x");
        BeginPrintJob(st.ctx, "REGISTER");
        st.printer.PrintLine("A LINE");
        EndPrintJob(st.ctx, after);
        EXPECT_TRUE(st.keys.ScriptDone());
        const Screen& shown = after == AfterReport::NoWait ? st.keys.ShownAtKey(0) : st.screen();
        EXPECT_EQ(shown.RowText(1), "AND PRESS ENTER");
        // The cursor stood in the middle of row 1, so the notice first moves to a fresh row. Its
        // lead takes 11 cells and the path the other 37.
        EXPECT_EQ(shown.RowText(2), "PRINTED TO PRINTOUT/REGISTER-20261222-120000.pdf");
        EXPECT_EQ(Colours(shown, 2, 1, 48), "E1x11 71x37");
        EXPECT_EQ(shown.RowText(3), after == AfterReport::NoWait ? "Press any key...  _" : "");
        EXPECT_TRUE(st.speaker.sequences.empty());
    }
}

// A job that ends without an error and names no place leaves the screen alone and asks for no key,
// even with NoWait. After an error the wait comes even with CommandWaits, so the failure cannot
// scroll by unseen.
TEST(Kit, APrintJobThatDidNotReachThePaperIsShownAndWaitsForAKey) {
    TestStation st;
    BeginPrintJob(st.ctx, "GROUP COUNT");
    st.printer.PrintLine("A LINE");
    EndPrintJob(st.ctx, AfterReport::NoWait);
    ASSERT_EQ(st.printer.jobs.size(), 1u);
    EXPECT_EQ(st.printer.jobs[0].report, "GROUP COUNT");
    EXPECT_TRUE(st.printer.jobs[0].ended);
    EXPECT_EQ(st.Row(1), "");
    EXPECT_TRUE(st.speaker.sequences.empty());

    st.printer.endError = "PRINTOUT/GROUP-COUNT-20261222-120000.pdf: DISK FULL";
    st.keys.Type("x");
    // A place is set as well, to show that the error is reported in place of the PRINTED TO
    // notice.
    st.printer.place = "PRINTOUT/GROUP-COUNT-20261222-120000.pdf";
    BeginPrintJob(st.ctx, "GROUP COUNT");
    EndPrintJob(st.ctx, AfterReport::CommandWaits);
    EXPECT_EQ(st.Row(1), "PRINTER IS NOT READY");
    EXPECT_EQ(Colours(st.screen(), 1, 1, 20), "E1*x20");
    EXPECT_EQ(st.Row(2), "PRINTOUT/GROUP-COUNT-20261222-120000.pdf: DISK FULL");
    EXPECT_EQ(Colours(st.screen(), 2, 1, 8), "71x8");
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(3), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(Kit, DosErrorsAreReportedByTheirLowFourBits) {
    struct Case {
        int code;
        const char* text;
    };
    // Only code & 15 chooses the words: 18 and 34 give 2, 19 gives 3, 21 gives 5. For 31, 39 and
    // 16 the results are 15, 7 and 0, which have no words of their own.
    const std::vector<Case> cases = {
        {2, "FILE NOT FOUND"},      {18, "FILE NOT FOUND"},     {34, "FILE NOT FOUND"},
        {3, "PATH NOT FOUND"},      {19, "PATH NOT FOUND"},     {5, "ACCESS DENIED"},
        {21, "ACCESS DENIED"},      {0, "UNRECOGNIZED ERROR"},  {31, "UNRECOGNIZED ERROR"},
        {39, "UNRECOGNIZED ERROR"}, {16, "UNRECOGNIZED ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TestStation st;
        ReportDosError(st.ctx, static_cast<DosCode>(c.code));
        EXPECT_EQ(st.Row(1), c.text);
        EXPECT_EQ(Colours(st.screen(), 1, 1, static_cast<int>(std::string(c.text).size())),
                  "E1x" + std::to_string(std::string(c.text).size()));
        // The report ends its line and restores the text colours, so a second report can follow
        // directly below.
        EXPECT_EQ(st.screen().Row(), 2);
        EXPECT_EQ(st.screen().Attr(), TextAttr);
    }
}

// A full disk is said in words of its own; any other refused write as DOS said it.
TEST(Kit, AFailedWriteSaysDiskFullOrTheDosError) {
    const std::vector<std::pair<DosError, std::string>> cases = {
        {DosError::DiskFull, "DISK FULL"},
        {DosError::AccessDenied, "ACCESS DENIED"},
        {DosError::GeneralFailure, "UNRECOGNIZED ERROR"},
    };
    for (const auto& [error, text] : cases) {
        SCOPED_TRACE(text);
        TestStation st;
        ReportWriteError(st.ctx, error);
        EXPECT_EQ(st.Row(1), text);
        EXPECT_EQ(Colours(st.screen(), 1, 1, static_cast<int>(text.size())),
                  "E1x" + std::to_string(text.size()));
        EXPECT_EQ(st.screen().Row(), 2);
        EXPECT_EQ(st.screen().Attr(), TextAttr);
    }
}

// The system's words follow where DOS had none; what would run past the row's end gives
// way, so that the report stays on its one row.
TEST(Kit, AnUnrecognizedErrorSaysTheSystemsWordsOnItsRow) {
    // 57 characters. The call and the path appear in upper case, and the leading "./" of the path
    // is dropped.
    const std::string full = "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: SYNC TFC.CFN.$$$)";
    const struct {
        size_t before;
        std::string words;
    } cases[] = {
        {0, full},
        {80 - full.size(), full},
        {81 - full.size(), "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TestStation st;
        st.screen().Print(std::string(c.before, '-'));
        ReportDosError(st.ctx, DosErrorCode(EIO, "sync", "./TFC.CFN.$$$"));
        EXPECT_EQ(st.Row(1), std::string(c.before, '-') + c.words);
        // A report that fills its row exactly must not leave an empty row behind it: the next text
        // goes to row 2 in every case.
        EXPECT_EQ(st.screen().Row(), 2);
        EXPECT_EQ(st.screen().Column(), 1);
    }
    TestStation st;
    // The disk-full words come first here too, without the system's words in brackets.
    ReportWriteError(st.ctx, DosErrorCode(ENOSPC, "write", "./MSGLOG.DTA"));
    EXPECT_EQ(st.Row(1), "DISK FULL");
}

TEST(Kit, FileProtectionSetsAndClearsTheWriteBits) {
    TestStation st;
    st.WriteFile("TRAFFIC/&FILED", "X\r\n");
    std::string path = st.Path("TRAFFIC/&FILED");
    ::chmod(path.c_str(), 0664);
    // DOS-style names are mapped to the real file: the backslash becomes a directory separator
    // here, and the lower-case name below finds the same file. R takes away every write bit, 0664
    // to 0444.
    SetFileProtection(st.ctx, "TRAFFIC\\&FILED", 'R', ReportDosError);
    EXPECT_EQ(Permissions(path), 0444u);
    EXPECT_TRUE(IsReadOnly(path));
    SetFileProtection(st.ctx, "traffic\\&filed", 'U', ReportDosError);
    // The earlier mode is not remembered: the file began as 0664 and comes back as 0644, with
    // write permission for the owner only.
    EXPECT_EQ(Permissions(path), 0644u);
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_EQ(st.screen().Text(), std::string(25, '\n'));  // nothing reported
}

TEST(Kit, FileProtectionOfAMissingFileReportsEachFailedCallAndGoesOn) {
    for (char mode : {'U', 'R'}) {
        SCOPED_TRACE(mode);
        TestStation st;
        // The reporting function is passed in and called once for each failed call. Two calls fail
        // for one missing file, which gives two rows, and neither may create the file.
        SetFileProtection(st.ctx, "TRAFFIC\\NOFILE", mode, ReportDosError);
        EXPECT_EQ(st.Row(1), "FILE NOT FOUND");
        EXPECT_EQ(st.Row(2), "FILE NOT FOUND");
        EXPECT_EQ(st.Row(3), "");
        EXPECT_FALSE(st.Exists("TRAFFIC/NOFILE"));
    }
}

TEST(Kit, TrafficFileNotFoundReportClearsTheScreenAndRings) {
    TestStation st;
    st.screen().Print("OLD TEXT");
    ReportTrafficFileNotFound(st.ctx);
    EXPECT_EQ(st.Row(1), "");
    EXPECT_EQ(st.Row(11), std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    // Only the closing "NOT FOUND" blinks. No key is scripted, since this report returns without
    // waiting.
    EXPECT_EQ(Colours(st.screen(), 11, 22, 36), "E1x27 E1*x9");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
}

TEST(Kit, RefileFileNotFoundReportWaitsForAKeyAndClears) {
    TestStation st;
    st.keys.Type("x");
    ReportRefileFileNotFound(st.ctx, "TRAFFIC\\ABC");
    const Screen& shown = st.keys.Shown();
    // No blank stands between ERROR and FILE; only the end of the blinking after five cells
    // separates them.
    EXPECT_EQ(shown.RowText(1), "ERRORFILE TRAFFIC\\ABC NOT FOUND");
    EXPECT_EQ(Colours(shown, 1, 1, 6), "E1*x5 E1x1");
    EXPECT_EQ(shown.RowText(2), "FILE DOES NOT EXIST OR HAS ALREADY BEEN REFILED");
    EXPECT_EQ(shown.RowText(3), "");
    EXPECT_EQ(shown.RowText(4), "Press any key...  _");
    EXPECT_EQ(st.screen().Text(), std::string(25, '\n'));
}

TEST(Kit, SentFileNotFoundReportWaitsForAKey) {
    TestStation st;
    st.keys.Type("x");
    ReportSentFileNotFound(st.ctx, "&FILED");
    // This report stays on the screen after the key, unlike the refile report, so the present
    // screen can be read.
    EXPECT_EQ(st.Row(1), "FILE NOT FOUND");
    EXPECT_EQ(Colours(st.screen(), 1, 1, 14), "E1*x14");
    EXPECT_EQ(st.Row(2), "&FILED does not exist, or has already been logged.");
    EXPECT_EQ(st.Row(3), "Press any key...  _");
}

TEST(Kit, LogNotFoundEndsTheProgramWithTheMessageStanding) {
    TestStation st;
    // The end of the program is an exception, so the test can go on and look at the last screen
    // shown.
    EXPECT_THROW(ReportLogNotFound(st.ctx), ProgramEnd);
    EXPECT_EQ(st.keys.Shown().RowText(1), "MSGLOG.DTA NOT FOUND");
    EXPECT_EQ(Colours(st.keys.Shown(), 1, 1, 20), "E1x11 71x9");
}

TEST(Kit, TerminateProgramClearsToWhiteOnBlackAndEnds) {
    TestStation st;
    st.screen().SetColour(14, 1);
    st.screen().PrintLine("SOMETHING");
    // A window is set to show that the end of the program clears the whole screen and not just
    // rows 3 to 20; the loop below checks the colours of every row.
    st.screen().SetWindow(3, 20);
    try {
        TerminateProgram(st.ctx, 0);
        FAIL() << "TerminateProgram returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
    const Screen& shown = st.keys.Shown();
    EXPECT_EQ(shown.Text(), "PROGRAM TERMINATED\n" + std::string(24, '\n'));
    for (int row = 1; row <= ScreenRows; ++row) EXPECT_EQ(Colours(shown, row), "70x80") << row;
}

TEST(Kit, EndOfRunGivesTheEndsExitCodeAndReportsAnyOtherError) {
    TestStation st;
    // EndOfRun takes the exception from the handler that is running, so it has to be called inside
    // a catch block. Each error is thrown afresh here for that reason.
    auto end = [&st](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return EndOfRun(st.ctx);
        }
    };
    EXPECT_EQ(end(ProgramEnd{0}), 0);
    EXPECT_EQ(st.Row(1), "");
    // Leaves the cursor in the middle of row 1, so the error message has to start a row of its
    // own.
    st.ctx.screen.Print("MSGLOG");
    EXPECT_EQ(end(std::system_error(ENOENT, std::generic_category(), "MSGLOG.DTA")), 2);
    EXPECT_EQ(st.Row(2), "RUN-TIME ERROR 2: MSGLOG.DTA: No such file or directory");
    // The exit code is 2 for either error, whatever number the message carries: running out of
    // memory is reported as 8.
    EXPECT_EQ(end(std::bad_alloc()), 2);
    EXPECT_EQ(st.Row(3), "RUN-TIME ERROR 8: OUT OF MEMORY");
}

// The first position is kept for the sign, so 42 takes four characters and -7 takes three. Text
// joined to a number must allow for these blanks.
TEST(Kit, NumberTextHasASignPositionAndATrailingBlank) {
    EXPECT_EQ(NumberText(0), " 0 ");
    EXPECT_EQ(NumberText(42), " 42 ");
    EXPECT_EQ(NumberText(-7), "-7 ");
}
