// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk itself in tmux: the main menu paints, an unknown key is refused on the
// prompt row (a pasted line of them once), and Q saves the station and leaves
// "PROGRAM TERMINATED" readable.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.h"
#include "platform/files.h"
#include "support/station.h"

TEST(Tfcdesk, MainMenuRefusesF4AndQuitLeavesTheStationSaved) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines({"DALLAS", "DENVER"});
    st.WriteConfig(config);
    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    // A program that ends or crashes before its menu fails here at once, with its screen.
    int shown = pane.WaitForAny({"M A I N    M  E  N  U", "[exit"});
    ASSERT_EQ(shown, 0) << "tfcdesk did not reach its main menu:\n" << pane.Text();
    EXPECT_NE(pane.Text().find("[R] REFILE TRAFFIC"), std::string::npos) << pane.Text();
    EXPECT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();

    pane.Send("F4");
    EXPECT_TRUE(pane.WaitForRow(19, "INVALID ENTRY, try again!")) << pane.Text();
    // The prompt comes back after the two seconds of the notice.
    EXPECT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    EXPECT_NE(pane.Text().find("M A I N    M  E  N  U"), std::string::npos) << pane.Text();

    pane.Send("Q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    EXPECT_EQ(pane.Row(1), "PROGRAM TERMINATED") << pane.Text();
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(config));
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
}

TEST(Tfcdesk, PastedLineOfInvalidKeysIsRefusedOnce) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Paste(std::string(1000, 'x'));
    ASSERT_TRUE(pane.WaitForRow(19, "INVALID ENTRY, try again!")) << pane.Text();
    // One notice of two seconds; a key every two seconds would take half an hour.
    EXPECT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _", 10)) << pane.Text();
    pane.Send("Q");
    EXPECT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
}
