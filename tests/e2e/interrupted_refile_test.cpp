// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk killed with SIGKILL half-way through a refile, then started again: the start
// takes the refile back, so that the station is exactly as before it, and says so.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/refile_in_pane.h"
#include "e2e/tmux_pane.h"
#include "formats/journal.h"
#include "formats/log_record.h"
#include "platform/files.h"
#include "platform/station_lock.h"
#include "support/log_files.h"
#include "support/station.h"

TEST(InterruptedRefile, KilledHalfWayAndStartedAgainIsTakenBackWhole) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS", "DENVER"}));
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    st.WriteLines("TRAFFIC/MSGS", SlowRefileLines(12));
    std::map<std::string, std::string> before = st.AllFiles();
    {
        TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
        ASSERT_EQ(pane.WaitForAny({"ENTER CHOICE BY LETTER _", "[exit"}), 0) << pane.Text();
        ASSERT_NO_FATAL_FAILURE(RefileWholeFile(pane, "MSGS", "211600"));
        // Killed once three of the twelve messages are in the log.
        WaitForLogRecords(st, 6);
        int pid = pane.ProgramPid("tfcdesk");
        ASSERT_GT(pid, 0) << pane.Text();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_TRUE(pane.WaitForText("[exit")) << pane.Text();
    }
    long long records = SizeOf(st.Path("MSGLOG.DTA")).value_or(0) / LogRecordLength;
    EXPECT_GE(records, 6);
    EXPECT_LT(records, 15) << "the refile had ended before the kill";
    ASSERT_TRUE(st.Exists(JournalName));
    EXPECT_EQ(st.ReadFile("TRAFFIC/MSGS"), before["TRAFFIC/MSGS"]);

    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_EQ(pane.WaitForAny({"AN INTERRUPTED REFILE HAS BEEN TAKEN BACK", "[exit"}), 0)
        << pane.Text();
    EXPECT_NE(pane.Text().find("REFILE THIS FILE AGAIN: TRAFFIC\\MSGS"), std::string::npos)
        << pane.Text();
    // The killed program's lock never blocks the start; its file stays, saying who holds
    // the station now.
    std::map<std::string, std::string> after = st.AllFiles();
    EXPECT_EQ(after.erase(StationLockFileName), 1u);
    EXPECT_EQ(after, before);
    pane.Send("x");
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("Q");
    EXPECT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
}
