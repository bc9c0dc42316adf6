// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk killed with SIGKILL half-way through a refile, then started again: the start
// takes the refile back, so that the station is exactly as before it, and says so.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/tmux_pane.h"
#include "formats/journal.h"
#include "formats/log_record.h"
#include "platform/files.h"
#include "platform/station_lock.h"
#include "support/log_files.h"
#include "support/messages.h"
#include "support/station.h"

namespace {

// A routine message with transmission instructions: the refile pauses half a second on
// each to show its mark, which leaves time to kill it in the middle.
std::vector<std::string> Message(const std::string& destination, int number) {
    std::vector<std::string> lines = GoodMessage();
    lines[0] = "*** " + destination;
    lines[1] = "DE AAX9ZZ NR " + std::to_string(1000 + number);
    lines.insert(lines.begin() + 2, "T AAX2BB");
    return lines;
}

std::string Tfcdesk() {
    return "env -u LC_ALL LANG=C TERM=tmux-256color " + ShellQuoted(TFCDESK_PATH);
}

}  // namespace

TEST(InterruptedRefile, KilledHalfWayAndStartedAgainIsTakenBackWhole) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS", "DENVER"}));
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        std::vector<std::string> m = Message(i % 2 ? "DENVER" : "DALLAS", i);
        lines.insert(lines.end(), m.begin(), m.end());
    }
    st.WriteLines("TRAFFIC/MSGS", lines);
    std::map<std::string, std::string> before = st.AllFiles();
    {
        TmuxPane pane(st.dir, Tfcdesk());
        ASSERT_EQ(pane.WaitForAny({"ENTER CHOICE BY LETTER _", "[exit"}), 0) << pane.Text();
        pane.Send("R");
        ASSERT_TRUE(pane.WaitForText("[F]")) << pane.Text();
        pane.Send("F");
        ASSERT_TRUE(pane.WaitForText("INPUT NAME OF DISK FILE")) << pane.Text();
        pane.Paste("MSGS");
        pane.Send("Enter");
        ASSERT_TRUE(pane.WaitForText("TIME RECEIVED")) << pane.Text();
        pane.Paste("211600");
        pane.Send("Enter");
        // Killed once three of the twelve messages are in the log.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (SizeOf(st.Path("MSGLOG.DTA")) < 6 * LogRecordLength &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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

    TmuxPane pane(st.dir, Tfcdesk());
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
