// SPDX-License-Identifier: GPL-3.0-or-later
// tfclog itself in tmux: what it writes to a terminal is text, whatever the log holds.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.h"
#include "support/log_files.h"
#include "support/station.h"

TEST(TfclogTerminal, ControlBytesOfTheLogReachTheTerminalAsTheirGlyphs) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    LogRecord r = TestRecord(1);
    r.stationOfOrigin = "\x1b[2J\x1b]0;";
    st.WriteFile("MSGLOG.DTA", LogRecordBytes(r));
    TmuxPane pane(st.dir, "echo first; env LANG=C.UTF-8 " + ShellQuoted(TFCLOG_PATH));
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    EXPECT_EQ(pane.Row(1), "first");
    EXPECT_TRUE(pane.Row(2).starts_with("serial,origin,")) << pane.Text();
    // The header takes two rows of 80 columns.
    EXPECT_TRUE(pane.Row(4).starts_with("0001,\u2190[2J\u2190]0;,121530Z")) << pane.Text();
}
