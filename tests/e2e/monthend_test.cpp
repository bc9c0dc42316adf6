// SPDX-License-Identifier: GPL-3.0-or-later
// monthend itself in tmux: the month typed at the terminal, the renames shown, the
// re-install made, and the station ready for tfcdesk's new period.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/tmux_pane.h"
#include "monthend/month_station.h"
#include "platform/files.h"
#include "support/log_files.h"

namespace {

// The month typed and the log closed, up to the key wait below the renames.
void CloseMarch(TmuxPane& pane) {
    ASSERT_TRUE(pane.WaitForRow(6, "STORED ON DISK?")) << pane.Text();
    pane.Send("mar");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForRow(3, "LOG (Y/N)? _")) << pane.Text();
    pane.Send("y");
    ASSERT_TRUE(pane.WaitForRow(12, "Press any Key... _")) << pane.Text();
}

// Yes to the re-install and the end: the station is ready for the new period.
void ReinstallAndEnd(TmuxPane& pane, const TestStation& st) {
    ASSERT_TRUE(pane.WaitForText("RE-INSTALL WITH OLD CONFIGURATION (Y/N)?")) << pane.Text();
    pane.Send("Y");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("RE-INSTALLATION COMPLETE")) << pane.Text();
    pane.Send("Space");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(ReinstalledConfig()));
    EXPECT_EQ(st.ReadFile("MSGLOG.MAR"), LogBytes({1, 2, 3}));
    EXPECT_TRUE(IsReadOnly(st.Path("MSGLOG.DTA")));
}

}  // namespace

TEST(MonthendTerminal, ClosesMarchFromTheKeyboard) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    TmuxPane pane(st.dir, PaneCommand(MONTHEND_PATH));
    ASSERT_NO_FATAL_FAILURE(CloseMarch(pane));
    EXPECT_EQ(pane.Row(4), "#KEEPTFC.001  ===>  MAR_TFC.001");
    EXPECT_EQ(pane.Row(7), "MSGLOG.DTA    ===>  MSGLOG.MAR");
    pane.Send("Space");
    ASSERT_NO_FATAL_FAILURE(ReinstallAndEnd(pane, st));
    EXPECT_FALSE(st.Exists("CLOSE.PLN"));
}

// A hang-up in the middle of the close ends monthend at its question, as its own end
// does; the close is finished by the next run, which makes the files read-only.
TEST(MonthendTerminal, AHangUpHalfWayLeavesACloseTheNextRunFinishes) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    std::string monthend = PaneCommand(MONTHEND_PATH);
    {
        TmuxPane pane(st.dir, monthend);
        ASSERT_NO_FATAL_FAILURE(CloseMarch(pane));
        pane.Send("Space");
        ASSERT_TRUE(pane.WaitForText("RE-INSTALL WITH OLD CONFIGURATION (Y/N)?")) << pane.Text();
        int pid = pane.ProgramPid("monthend");
        ASSERT_GT(pid, 0) << pane.Text();
        ASSERT_EQ(::kill(pid, SIGHUP), 0);
        ASSERT_TRUE(pane.WaitForText("[exit 129]")) << pane.Text();
        EXPECT_EQ(pane.Row(1), "PROGRAM TERMINATED") << pane.Text();
    }
    EXPECT_TRUE(st.Exists("CLOSE.PLN"));
    TmuxPane pane(st.dir, monthend);
    ASSERT_TRUE(pane.WaitForText("FINISH THE CLOSE NOW (Y/N)? _")) << pane.Text();
    EXPECT_NE(pane.Text().find("TO DO      ASK WHETHER TO RE-INSTALL 'TFCDESK'"), std::string::npos)
        << pane.Text();
    pane.Send("Y");
    ASSERT_TRUE(pane.WaitForText("Press any Key... _")) << pane.Text();
    pane.Send("Space");
    ASSERT_NO_FATAL_FAILURE(ReinstallAndEnd(pane, st));
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
    EXPECT_FALSE(st.Exists("CLOSE.PLN"));
}
