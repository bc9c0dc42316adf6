// SPDX-License-Identifier: GPL-3.0-or-later
// One program at a time on a station, with the real programs in tmux: a second tfcdesk,
// a monthend and a tfcsetup are refused while tfcdesk runs, and monthend runs once it
// has ended, or once it has been killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/tmux_pane.h"
#include "monthend/month_station.h"

TEST(StationLockTerminal, SecondProgramsAreRefusedWhileTfcdeskRunsAndMonthendRunsAfterQ) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    TmuxPane desk(st.dir, PaneCommand(TFCDESK_PATH));
    int shown = desk.WaitForAny({"[PRESS ANY KEY TO START]", "ENTER CHOICE BY LETTER _", "[exit"});
    ASSERT_GE(shown, 0) << desk.Text();
    ASSERT_NE(shown, 2) << desk.Text();
    if (shown == 0) desk.Send("Space");
    ASSERT_TRUE(desk.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << desk.Text();
    const std::string holder = "TFCDESK, PROCESS " + std::to_string(desk.ProgramPid("tfcdesk"));
    auto before = StationFiles(st);

    for (const char* program : {TFCDESK_PATH, MONTHEND_PATH, TFCSETUP_PATH}) {
        SCOPED_TRACE(program);
        TmuxPane second(st.dir, PaneCommand(program));
        ASSERT_TRUE(second.WaitForText("[exit 1]")) << second.Text();
        EXPECT_EQ(second.Row(1), "THE STATION IS IN USE") << second.Text();
        EXPECT_TRUE(second.Row(3).starts_with(holder + " ON /dev/")) << second.Text();
        EXPECT_NE(second.Row(3).find(", HOLDS IT SINCE "), std::string::npos) << second.Text();
        EXPECT_EQ(second.Row(5),
                  "ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES. NOTHING HAS BEEN CHANGED.");
        EXPECT_EQ(StationFiles(st), before) << Describe(StationFiles(st));
    }

    desk.Send("Q");
    ASSERT_TRUE(desk.WaitForText("[exit 0]")) << desk.Text();
    TmuxPane close(st.dir, PaneCommand(MONTHEND_PATH));
    EXPECT_TRUE(close.WaitForRow(6, "STORED ON DISK?")) << close.Text();
}

// The kernel lets go of a killed program's lock: the file it leaves behind blocks nothing.
TEST(StationLockTerminal, AKilledHolderNeverBlocks) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    TmuxPane desk(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_GE(desk.WaitForAny({"[PRESS ANY KEY TO START]", "ENTER CHOICE BY LETTER _"}), 0)
        << desk.Text();
    int pid = desk.ProgramPid("tfcdesk");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(desk.WaitForText("[exit 137]")) << desk.Text();
    ASSERT_TRUE(st.Exists("TFC.LCK"));
    TmuxPane close(st.dir, PaneCommand(MONTHEND_PATH));
    EXPECT_TRUE(close.WaitForRow(6, "STORED ON DISK?")) << close.Text();
}

// The lock lies with the log, not with the copy of TFC.CFN a program is started beside: a
// second tfcdesk started in another directory whose TFC.CFN names the same program
// directory is refused.
TEST(StationLockTerminal, ASecondTfcdeskStartedElsewhereOnTheSameStationIsRefused) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    std::vector<std::string> lines = MarchConfig();
    lines[1] = st.dir;
    lines[2] = st.Path("TRAFFIC");
    st.WriteLines("ELSEWHERE/TFC.CFN", lines);
    TmuxPane desk(st.dir, PaneCommand(TFCDESK_PATH));
    int shown = desk.WaitForAny({"[PRESS ANY KEY TO START]", "ENTER CHOICE BY LETTER _", "[exit"});
    ASSERT_GE(shown, 0) << desk.Text();
    ASSERT_NE(shown, 2) << desk.Text();
    auto before = StationFiles(st);

    TmuxPane second(st.Path("ELSEWHERE"), PaneCommand(TFCDESK_PATH));
    ASSERT_TRUE(second.WaitForText("[exit 1]")) << second.Text();
    EXPECT_EQ(second.Row(1), "THE STATION IS IN USE") << second.Text();
    EXPECT_TRUE(
        second.Row(3).starts_with("TFCDESK, PROCESS " + std::to_string(desk.ProgramPid("tfcdesk"))))
        << second.Text();
    EXPECT_EQ(StationFiles(st), before) << Describe(StationFiles(st));
    EXPECT_FALSE(st.Exists("ELSEWHERE/TFC.LCK"));
}

// A directory in the lock's place stops the start, saying so, with exit status 1.
TEST(StationLockTerminal, ADirectoryInTheLocksPlaceRefusesTheStart) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeMarch(st);
    std::filesystem::create_directory(st.Path("TFC.LCK"));
    auto before = StationFiles(st);
    for (const char* program : {TFCDESK_PATH, MONTHEND_PATH}) {
        SCOPED_TRACE(program);
        TmuxPane pane(st.dir, PaneCommand(program));
        ASSERT_TRUE(pane.WaitForText("[exit 1]")) << pane.Text();
        EXPECT_EQ(pane.Row(1), "THE STATION CANNOT BE LOCKED") << pane.Text();
        EXPECT_EQ(pane.Row(3), "TFC.LCK IS A DIRECTORY, NOT A PLAIN FILE:") << pane.Text();
        EXPECT_EQ(StationFiles(st), before) << Describe(StationFiles(st));
    }
}

// Started where there is no station, tfcdesk and monthend say what makes one, and leave
// nothing behind: no lock in a directory that holds no station.
TEST(StationLockTerminal, WhereThereIsNoStationNothingIsLeftBehind) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    std::filesystem::remove(st.Path("TRAFFIC"));
    {
        TmuxPane desk(st.dir, PaneCommand(TFCDESK_PATH));
        ASSERT_TRUE(desk.WaitForRow(3, "Press any key...  _")) << desk.Text();
        EXPECT_EQ(desk.Row(1), "TFC.CFN NOT FOUND");
        EXPECT_EQ(desk.Row(2), "THIS IS NO STATION YET; 'tfcsetup' MAKES ONE.");
        desk.Send("x");
        ASSERT_TRUE(desk.WaitForText("[exit 1]")) << desk.Text();
    }
    {
        TmuxPane close(st.dir, PaneCommand(MONTHEND_PATH));
        ASSERT_TRUE(close.WaitForText("[exit 1]")) << close.Text();
        EXPECT_NE(close.Text().find("THIS IS NO STATION YET; 'tfcsetup' MAKES ONE."),
                  std::string::npos)
            << close.Text();
    }
    EXPECT_TRUE(std::filesystem::is_empty(st.dir));
}
