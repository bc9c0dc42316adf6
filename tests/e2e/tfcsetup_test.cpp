// SPDX-License-Identifier: GPL-3.0-or-later
// tfcsetup itself in tmux: a new station answered from the keyboard, then tfcdesk
// started on it refiles a message.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/refile_in_pane.h"
#include "e2e/tmux_pane.h"
#include "formats/log_record.h"
#include "support/station.h"

namespace {}  // namespace

// Runs two programs in turn on one directory. The inner block closes the tfcsetup pane before
// tfcdesk starts, and the refile then shows that the answers given at setup took effect.
TEST(TfcsetupTerminal, NewStationFromTheKeysThenTfcdeskRefilesOnIt) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    std::filesystem::remove(st.Path("TRAFFIC"));
    {
        TmuxPane pane(st.dir, PaneCommand(TFCSETUP_PATH));
        // An empty answer sends Enter alone, which accepts the value in brackets. At DESTINATION 2
        // it ends the list, so the next question is the last one.
        const std::pair<const char*, const char*> answers[] = {
            {"STATION CALL SIGN: _", "aax1aa"},
            {"OPERATOR'S INITIALS (--- TO ASK AT EVERY REFILE): _", "jqd"},
            {"PROGRAM DIRECTORY (LOG AND KEEP FILES) [.]: _", ""},
            {"TRAFFIC DIRECTORY [TRAFFIC]: _", ""},
            {"SOUND ON (Y/N) [Y]: _", "n"},
            {"COLOUR OR MONOCHROME SCREEN (C/M) [C]: _", ""},
            {"LARGEST KEEP FILE, IN THOUSANDS OF BYTES [100]: _", ""},
            {"DESTINATION 1: _", "dallas"},
            {"DESTINATION 2: _", ""},
        };
        for (const auto& [prompt, answer] : answers) {
            ASSERT_TRUE(pane.WaitForText(prompt)) << pane.Text();
            if (*answer) pane.Paste(answer);
            pane.Send("Enter");
        }
        // The last question takes the key alone.
        ASSERT_TRUE(pane.WaitForText("MAKE THE STATION (Y/N): _")) << pane.Text();
        pane.Send("y");
        ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
        EXPECT_NE(pane.Text().find("THE STATION AAX1AA HAS BEEN MADE."), std::string::npos)
            << pane.Text();
    }
    st.WriteLines("TRAFFIC/MSGS.TFC",
                  {"*** DALLAS", "DE AAX9ZZ NR 0123", "R 211530Z JUL 91", "FM AAZ0ZZ", "TO AAX9YY",
                   "GR 2", "BT", "TWO WORDS", "BT", "", "NNNN"});

    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_TRUE(pane.WaitForText("[PRESS ANY KEY TO START]")) << pane.Text();
    pane.Send("Space");
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    // Typed in lower case, the name still has to reach TRAFFIC/MSGS.TFC, whose removal is checked
    // at the end.
    ASSERT_NO_FATAL_FAILURE(RefileWholeFile(pane, "msgs.tfc", "211600"));
    // RefileWholeFile returns with the refile still to run; the menu coming back shows that it is
    // over and that Q will be read as a menu choice.
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("Q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();

    // The message came in as DE AAX9ZZ NR 0123 and goes out under the new station's own call sign,
    // typed as aax1aa, with its first number.
    EXPECT_TRUE(st.ReadFile("TRAFFIC/&DALLAS").starts_with("DE AAX1AA NR 0001 \r\n"));
    std::string log = st.ReadFile("MSGLOG.DTA");
    // Exactly one record: the single message was logged, and logged once.
    ASSERT_EQ(log.size(), static_cast<size_t>(LogRecordLength));
    // Twelve characters: the serial 0001 and a space make five, the originator from the FM line
    // and a space seven.
    EXPECT_EQ(log.substr(0, 12), "0001 AAZ0ZZ ");
    EXPECT_FALSE(st.Exists("TRAFFIC/MSGS.TFC"));
}

// Had the name been written raw, its ESC [ 2 J would have cleared the screen. The word echoed
// first still standing on row 1, and the octal escapes in the listing, show that it was not.
TEST(TfcsetupTerminal, CheckWritesTheNamesOfFilesWithEscapeSequencesAsText) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    st.WriteFile("TRAFFIC/&\x1b[2J\x1b]0;PWNED\x07", "");
    TmuxPane pane(st.dir, "echo first; " + PaneCommand(TFCSETUP_PATH) + " --check");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    EXPECT_EQ(pane.Row(1), "first");
    EXPECT_NE(pane.Text().find("&\\033[2J\\033]0;PWNED\\007, 0 BYTES"), std::string::npos)
        << pane.Text();
}

// Esc at a question, N at the last, or a hang-up at one, leaves the directory as it was:
// no station, no lock file either.
TEST(TfcsetupTerminal, LeavingWithoutAStationLeavesNothingBehind) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    enum class Leave { Escape, No, HangUp };
    // A hang-up is told apart by its status, 128 plus signal 1, where the two ways of declining
    // both end with 1.
    const struct {
        Leave leave;
        const char* exit;
        const char* said;
    } cases[] = {{Leave::Escape, "[exit 1]", "NO STATION HAS BEEN MADE."},
                 {Leave::No, "[exit 1]", "NO STATION HAS BEEN MADE."},
                 {Leave::HangUp, "[exit 129]", "PROGRAM TERMINATED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        TestStation st;
        // TRAFFIC is taken away first, so that the directory starts empty and the is_empty check
        // at the end catches whatever tfcsetup leaves.
        std::filesystem::remove(st.Path("TRAFFIC"));
        TmuxPane pane(st.dir, PaneCommand(TFCSETUP_PATH));
        ASSERT_TRUE(pane.WaitForText("STATION CALL SIGN: _")) << pane.Text();
        if (c.leave == Leave::No) {
            pane.Paste("aax1aa");
            pane.Send("Enter");
            ASSERT_TRUE(pane.WaitForText("(--- TO ASK AT EVERY REFILE): _")) << pane.Text();
            pane.Paste("jqd");
            // The first Enter ends the initials; the rest pass through the later questions with
            // empty answers, without waiting for each prompt.
            for (int i = 0; i < 8; ++i) pane.Send("Enter");
            ASSERT_TRUE(pane.WaitForText("MAKE THE STATION (Y/N): _")) << pane.Text();
            pane.Send("n");
        } else if (c.leave == Leave::Escape) {
            pane.Send("Escape");
        } else {
            int pid = pane.ProgramPid("tfcsetup");
            // Checked before the kill, because a pid of 0 would signal the test's own process
            // group and -1 every process it may signal.
            ASSERT_GT(pid, 0) << pane.Text();
            ASSERT_EQ(::kill(pid, SIGHUP), 0);
        }
        ASSERT_TRUE(pane.WaitForText(c.exit)) << pane.Text();
        EXPECT_NE(pane.Text().find(c.said), std::string::npos) << pane.Text();
        EXPECT_TRUE(std::filesystem::is_empty(st.dir));
    }
}
