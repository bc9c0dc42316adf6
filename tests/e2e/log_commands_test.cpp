// SPDX-License-Identifier: GPL-3.0-or-later
// L in tfcdesk itself: a destination file logged as sent in the terminal is archived,
// its record filled in, and its count saved with the station at Q.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.h"
#include "formats/log_record.h"
#include "support/log_files.h"
#include "support/station.h"

// The whole path of F in the logging menu: the file's message names its log record, the answers
// typed fill in that record, and the archive, the log and the configuration are read after the
// program has ended.
TEST(LogCommands, WholeFileLoggedInTheTerminalIsArchivedAndCounted) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
    st.WriteLines("TRAFFIC/&DALLAS", {"DE AAX1AA NR 0002 ", "R 121530Z DEC 26 ", "NNNN "});
    // The bytes are kept from before the start, because the file under this name is gone
    // afterwards and its archive must equal them.
    std::string file = st.ReadFile("TRAFFIC/&DALLAS");
    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();

    pane.Send("l");
    ASSERT_TRUE(pane.WaitForText("L O G G I N G   M E N U")) << pane.Text();
    pane.Send("f");
    ASSERT_TRUE(pane.WaitForText("FILE TO LOG")) << pane.Text();
    pane.Paste("&dallas");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("TRANSMITTED TO")) << pane.Text();
    pane.Paste("aax9zz");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("TIME OF TRANSMISSION")) << pane.Text();
    pane.Paste("131600");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("Press any key...")) << pane.Text();
    // From 121545Z to 131600Z is one day and 15 minutes, hence 24:15. The station was typed in
    // small letters and is shown in capitals.
    EXPECT_EQ(pane.Row(3),
              "0002 AAX1AA  121530Z DEC 26  R  12  121545Z ABC 131600Z 24:15 ABC AAX9ZZ")
        << pane.Text();
    pane.Send("Space");
    ASSERT_TRUE(pane.WaitForText("L O G G I N G   M E N U")) << pane.Text();
    pane.Send("r");
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();

    // The offset skips all of record 1 and the first 48 bytes of record 2, the one named by NR
    // 0002.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA").substr(LogRecordLength + 48), "131600Z 24:15 ABC AAX9ZZ ");
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS.SNT"), file);
    // The count reaches TFC.CFN at Q, so it can be read after the exit and not before.
    EXPECT_NE(st.ReadFile("TFC.CFN").find("DALLAS ,       1 \r\n"), std::string::npos)
        << st.ReadFile("TFC.CFN");
}
