// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/next_message.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "shell/key_screens.h"
#include "support/failing_disk.h"
#include "support/log_files.h"

namespace {

// The 14 spaces put the text at column 15. It is 36 characters long with its last space, which is
// the E1x36 of the colour check; the number follows from column 51.
const std::string numberRow = std::string(14, ' ') + "NEXT MESSAGE TO BE LOGGED IS NUMBER ";

TEST(NextMessage, ShowsLastSerialPlusOne) {
    TestStation st;
    std::string log = LogBytes({456, 457, 458});
    st.WriteFile("MSGLOG.DTA", log);
    // The terminal has a context and a screen of its own but works in the station's directory. It
    // copies the configuration when it is made, so a test must change st.ctx.config before this
    // line.
    KeyScreens term(st);
    term.Type("x");
    ShowNextMessageNumber(term.ctx);
    ASSERT_EQ(term.screens.size(), 1u);
    const Screen& s = term.screens[0];
    EXPECT_EQ(s.RowText(12), numberRow + " 459");
    // The number takes five cells, a space before and after the three digits of 459. The text
    // compared above ends at the last digit.
    EXPECT_EQ(Colours(s, 12, 15, 41), "E1x36 71*x5");
    EXPECT_EQ(s.RowText(14), "Press any key...  _");
    EXPECT_EQ(Colours(s, 14, 1, 19), "E1x17 E1*x2");
    // The context's screen is read after the key was taken and already holds the next text; what
    // the operator saw at the prompt is kept in term.screens.
    EXPECT_EQ(term.ctx.screen.RowText(12), std::string(29, ' ') + "Please Wait...");
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
}

// No log is written first: asking for the number makes an empty one, and an empty log gives 1.
TEST(NextMessage, EmptyLogIsCreatedAndShowsOne) {
    TestStation st;
    KeyScreens term(st);
    term.Type(" ");
    ShowNextMessageNumber(term.ctx);
    EXPECT_EQ(term.screens[0].RowText(12), numberRow + " 1");
    EXPECT_TRUE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
}

TEST(NextMessage, VoidedLastEntryKeepsItsNumber) {
    TestStation st;
    LogRecord voided = BlankLogRecord();
    voided.serialNumber = "0012 ";
    voided.stationOfOrigin = "VOID    ";
    voided.dateTimeGroup = "ENT'D IN ERROR";
    // The voided record is the last one, with serial 12. It still counts, so the next number is 12
    // + 1 = 13 and 12 is not given out twice.
    st.WriteFile("MSGLOG.DTA", LogBytes({11}) + LogRecordBytes(voided));
    KeyScreens term(st);
    term.Type(" ");
    ShowNextMessageNumber(term.ctx);
    EXPECT_EQ(term.screens[0].RowText(12), numberRow + " 13");
}

TEST(NextMessage, LogThatCannotBeOpenedEndsTheProgram) {
    TestStation st;
    st.ctx.config.programDirectory = "NOWHERE";
    KeyScreens term(st);
    EXPECT_THROW(ShowNextMessageNumber(term.ctx), ProgramEnd);
    EXPECT_EQ(term.ctx.screen.RowText(1), "MSGLOG.DTA NOT FOUND");
    // "MSGLOG.DTA " with its space is 11 cells, "NOT FOUND" is 9.
    EXPECT_EQ(Colours(term.ctx.screen, 1, 1, 20), "E1x11 71x9");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
}

// A log that opens but cannot be read gives no number: "1" would start the serial
// numbers again.
TEST(NextMessage, LogThatCannotBeReadIsReportedAndGivesNoNumber) {
    TestStation st;
    std::string log = LogBytes({456, 457, 458});
    st.WriteFile("MSGLOG.DTA", log);
    KeyScreens term(st);
    term.Type(" ");
    {
        // The fault lasts only as long as this block, so the file can be read again for the
        // comparison at the end.
        FailingDisk disk(ReadsFailFrom(2));  // the first is the size, as the log opens
        ShowNextMessageNumber(term.ctx);
    }
    ASSERT_EQ(term.screens.size(), 1u);
    const Screen& s = term.screens[0];
    EXPECT_EQ(s.RowText(1), "MESSAGE LOG COULD NOT BE READ");
    EXPECT_EQ(s.RowText(2), "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGLOG.DTA)");
    EXPECT_EQ(s.RowText(3), "Press any key...  _");
    // Looks through every screen presented, not only those at a key prompt, since a wrong number
    // might be shown for a moment and then covered.
    for (const Screen& shown : term.presented)
        EXPECT_EQ(shown.Text().find("NEXT MESSAGE"), std::string::npos) << shown.Text();
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
}

}  // namespace
