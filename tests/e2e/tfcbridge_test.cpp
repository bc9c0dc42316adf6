// SPDX-License-Identifier: GPL-3.0-or-later
// tfcbridge itself in tmux: what it says of a source reaches a terminal as text, whatever
// the source holds, and the edited file's name stands on the last line.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.h"
#include "support/station.h"

TEST(TfcbridgeTerminal, ControlBytesOfASourceReachTheTerminalAsEscapes) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    st.WriteFile("rx\x1b[2J.txt",
                 "\x1b]0;title\x07 noise\r\nde aax9zz nr 1\r\nr 211530z jul 91\r\nfm aaz0zz\r\n"
                 "to aax9yy\r\nbt\r\nhello\r\nbt\r\nnnnn\r\n");
    TmuxPane pane(st.dir,
                  "echo first; " + ShellQuoted(TFCBRIDGE_PATH) + " import -d DALLAS rx*.txt 2>&1");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    EXPECT_EQ(pane.Row(1), "first");
    EXPECT_EQ(pane.Row(2), "tfcbridge: rx\\033[2J.txt: dropped: \\033]0;title\\007 noise");
    EXPECT_EQ(pane.Row(3), "rx\\033[2J.txt: NR 1 R TO AAX9YY *** DALLAS");
    EXPECT_EQ(pane.Row(4), "IMPORT.001");
    EXPECT_TRUE(st.Exists("TRAFFIC/IMPORT.001"));
}
