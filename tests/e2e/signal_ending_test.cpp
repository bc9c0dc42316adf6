// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk asked to end from outside (a hang-up, a kill, the terminal going away) ends as
// its own end does: the program's files read-only again, the terminal given back, the
// last screen left readable; a refile under way is finished whole first.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <thread>

#include "e2e/refile_in_pane.h"
#include "e2e/tmux_pane.h"
#include "formats/journal.h"
#include "formats/log_record.h"
#include "platform/files.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

const char* const ProgramFiles[] = {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001", "TFCDESK", "MONTHEND"};

// A station whose files are all writable, and one file the passes never touch.
void WriteStation(TestStation& st) {
    st.WriteConfig(TestStation::ConfigLines({"DALLAS", "DENVER"}));
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    for (const char* name : {"#KEEPTFC.001", "TFCDESK", "MONTHEND", "MSGLOG.OLD"})
        st.WriteFile(name, "");
}

void ExpectProtected(const TestStation& st) {
    for (const char* name : ProgramFiles) EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
    EXPECT_FALSE(IsReadOnly(st.Path("MSGLOG.OLD")));
}

bool Running(int pid) {
    return ::kill(pid, 0) == 0;
}

}  // namespace

TEST(SignalEnding, AHangUpOrAKillAtTheMenuEndsAsTheProgramsOwnEnd) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    for (int signal : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        TestStation st;
        WriteStation(st);
        std::string config = st.ReadFile("TFC.CFN");
        TmuxPane pane(st.dir, ThenTerminalState(PaneCommand(TFCDESK_PATH)));
        ASSERT_EQ(pane.WaitForAny({"ENTER CHOICE BY LETTER _", "[exit"}), 0) << pane.Text();
        EXPECT_FALSE(IsReadOnly(st.Path("TFC.CFN")));
        int pid = pane.ProgramPid("tfcdesk");
        ASSERT_GT(pid, 0) << pane.Text();
        ASSERT_EQ(::kill(pid, signal), 0);
        std::string exit = "[exit " + std::to_string(128 + signal) + "]";
        ASSERT_TRUE(pane.WaitForText(exit)) << pane.Text();
        std::vector<std::string> rows = pane.Rows();
        EXPECT_EQ(rows[0], "PROGRAM TERMINATED") << pane.Text();
        EXPECT_EQ(rows[1], "COOKED") << pane.Text();
        ExpectProtected(st);
        // Nothing was saved: only Q saves the configuration.
        EXPECT_EQ(st.ReadFile("TFC.CFN"), config);
    }
}

// The terminal itself goes, as when an ssh connection drops: the program is hung up on
// and can no longer draw, and still leaves the station protected.
TEST(SignalEnding, TheTerminalGoingAwayLeavesTheStationProtected) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    WriteStation(st);
    auto pane = std::make_unique<TmuxPane>(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_EQ(pane->WaitForAny({"ENTER CHOICE BY LETTER _", "[exit"}), 0) << pane->Text();
    int pid = pane->ProgramPid("tfcdesk");
    ASSERT_GT(pid, 0) << pane->Text();
    pane.reset();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Running(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(Running(pid)) << "tfcdesk goes on without its terminal";
    ExpectProtected(st);
}

// A kill in the middle of a refile waits for it: every message is refiled and logged,
// and the program ends at the key wait after it.
TEST(SignalEnding, AKillDuringARefileEndsTheProgramOnceTheRefileIsWhole) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    WriteStation(st);
    st.WriteLines("TRAFFIC/MSGS", SlowRefileLines(8));
    TmuxPane pane(st.dir, ThenTerminalState(PaneCommand(TFCDESK_PATH)));
    ASSERT_EQ(pane.WaitForAny({"ENTER CHOICE BY LETTER _", "[exit"}), 0) << pane.Text();
    ASSERT_NO_FATAL_FAILURE(RefileWholeFile(pane, "MSGS", "211600"));
    WaitForLogRecords(st, 5);
    int pid = pane.ProgramPid("tfcdesk");
    ASSERT_GT(pid, 0) << pane.Text();
    ASSERT_LT(SizeOf(st.Path("MSGLOG.DTA")), 11 * LogRecordLength) << "the refile had ended";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(pane.WaitForText("[exit 143]", 30)) << pane.Text();
    EXPECT_EQ(pane.Rows()[0], "PROGRAM TERMINATED") << pane.Text();
    EXPECT_EQ(pane.Rows()[1], "COOKED") << pane.Text();
    EXPECT_EQ(SizeOf(st.Path("MSGLOG.DTA")), 11 * LogRecordLength) << "the refile was cut short";
    EXPECT_FALSE(st.Exists(JournalName));
    EXPECT_FALSE(st.Exists("TRAFFIC/MSGS"));
    ExpectProtected(st);
}
