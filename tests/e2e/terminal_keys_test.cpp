// SPDX-License-Identifier: GPL-3.0-or-later
// The real terminal backend inside tmux: keys decode to PC keys under the usual
// terminal descriptions, and every byte is drawn as its glyph, never as a control.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_pane.h"

namespace {

// A C locale on purpose: the backend has to find a UTF-8 one by itself.
std::string KeyEcho(const std::string& term) {
    return "env -u LC_ALL -u LANGUAGE LANG=C LC_CTYPE=C TERM=" + term + " " +
           ShellQuoted(KEY_ECHO_PATH);
}

struct KeyCase {
    const char* tmuxName;
    const char* shown;
};

class TerminalKeys : public testing::TestWithParam<std::string> {};

TEST_P(TerminalKeys, EveryKeyTheProgramsUseArrivesAsItsPcKey) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(std::filesystem::temp_directory_path(), KeyEcho(GetParam()));
    ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
    const std::vector<KeyCase> cases = {
        {"F1", "EXT 59"},     {"F2", "EXT 60"},    {"F3", "EXT 61"},    {"M-F1", "EXT 104"},
        {"Left", "EXT 75"},   {"Right", "EXT 77"}, {"Home", "EXT 71"},  {"F4", "EXT 62"},
        {"Escape", "CHR 27"}, {"Enter", "CHR 13"}, {"BSpace", "CHR 8"}, {"a", "CHR 97"},
        {"Q", "CHR 81"}};
    int count = 0;
    for (const KeyCase& k : cases) {
        pane.Send(k.tmuxName);
        std::string expected = "KEY " + std::to_string(++count) + ": " + k.shown;
        EXPECT_TRUE(pane.WaitForRow(4, expected)) << k.tmuxName << " gave " << pane.Row(4);
    }
}

INSTANTIATE_TEST_SUITE_P(UnderTerm, TerminalKeys,
                         testing::Values("tmux-256color", "xterm-256color", "screen-256color"),
                         [](const auto& term) {
                             std::string name = term.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(TerminalScreen, BytesShowAsCodePage437GlyphsAndNeverAsControls) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(std::filesystem::temp_directory_path(), KeyEcho("xterm-256color"));
    ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
    EXPECT_EQ(pane.Row(2), "╔═╗");
    // ESC [ 2 J would have cleared the screen, CR and LF moved the cursor.
    EXPECT_EQ(pane.Row(3), "X←[2J•♪◙◘ ⌂¢Y");
}

TEST(TerminalScreen, PcColoursMapOntoTheTerminalColours) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    // Yellow (PC 14) on blue (PC 1): bright yellow on blue with 256 colours ...
    TmuxPane wide(std::filesystem::temp_directory_path(), KeyEcho("tmux-256color"));
    ASSERT_TRUE(wide.WaitForRow(1, "KEY ECHO")) << wide.Text();
    EXPECT_EQ(wide.Rows(true)[0].find("\x1b[93m\x1b[44mKEY ECHO"), 0u) << wide.Rows(true)[0];
    // ... and bold brown (curses yellow) on blue with eight.
    TmuxPane narrow(std::filesystem::temp_directory_path(), KeyEcho("xterm"));
    ASSERT_TRUE(narrow.WaitForRow(1, "KEY ECHO")) << narrow.Text();
    EXPECT_EQ(narrow.Rows(true)[0].find("\x1b[1m\x1b[33m\x1b[44mKEY ECHO"), 0u)
        << narrow.Rows(true)[0];
}

TEST(TerminalScreen, TooSmallATerminalIsAskedToGrowAndTheProgramGoesOn) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(std::filesystem::temp_directory_path(), KeyEcho("tmux-256color"));
    ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
    pane.Resize(70, 20);
    ASSERT_TRUE(pane.WaitForRow(1, "Please enlarge this terminal to 80 columns and 25 rows."))
        << pane.Text();
    pane.Resize(80, 25);
    ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
    pane.Send("F2");
    EXPECT_TRUE(pane.WaitForRow(4, "KEY 1: EXT 60")) << pane.Text();
}

TEST(TerminalScreen, TheLastScreenStaysReadableAfterTheProgramEnds) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(std::filesystem::temp_directory_path(), KeyEcho("tmux-256color"));
    ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
    pane.Send("q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0], "KEY ECHO");
    EXPECT_EQ(rows[1], "╔═╗");
    EXPECT_EQ(rows[3], "KEY 1: CHR 113");
    EXPECT_EQ(rows[4], "[exit 0]");
}

// A kill ends the program at its key wait, as its own end does; a crash gives the
// terminal back from the signal itself. Either way the line discipline is cooked again.
TEST(TerminalScreen, ATerminatedOrCrashedProgramGivesTheTerminalBack) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    const struct {
        int signal;
        bool lastScreenLeft;
    } cases[] = {{SIGTERM, true}, {SIGSEGV, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal));
        // After the program, the shell tells whether the line discipline is cooked again.
        TmuxPane pane(std::filesystem::temp_directory_path(),
                      ThenTerminalState(KeyEcho("tmux-256color")));
        ASSERT_TRUE(pane.WaitForRow(1, "KEY ECHO")) << pane.Text();
        int pid = pane.ProgramPid("key_echo");
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, c.signal), 0);
        ASSERT_TRUE(pane.WaitForText("[exit " + std::to_string(128 + c.signal) + "]"))
            << pane.Text();
        std::string text = pane.Text();
        EXPECT_NE(text.find("COOKED"), std::string::npos) << text;
        // A crash leaves the normal screen as it was: the program's screen is gone.
        EXPECT_EQ(text.find("KEY ECHO") != std::string::npos, c.lastScreenLeft) << text;
    }
}

}  // namespace
