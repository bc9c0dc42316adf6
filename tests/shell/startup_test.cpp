// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>

#include "console/kit.h"
#include "formats/close_plan.h"
#include "platform/files.h"
#include "shell/run_desk.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// Lines are numbered from 1 as in TFC.CFN, so number must lie between 1 and the count of lines.
// The reference leads into the vector, and assigning to it changes the configuration about to be
// written.
std::string& Line(std::vector<std::string>& lines, int number) {
    return lines[number - 1];
}

void WriteTitleCount(TestStation& st, int count) {
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 8) = NumberText(count);
    st.WriteConfig(lines);
}

const char* const TitlePrompt = "                          [PRESS ANY KEY TO START]";
const char* const MenuPrompt = "ENTER CHOICE BY LETTER _";

// The first screen shown at or after a moment that holds the title, or nullptr.
const ScriptedTerminal::Asked* TitleShownAfter(const TestStation& st, double since) {
    // The pointer leads into the terminal's own list, so use it before another run adds screens to
    // that list.
    for (const auto& shown : st.keys.ShownScreens())
        if (shown.elapsed >= since && shown.screen.RowText(22) == TitlePrompt) return &shown;
    return nullptr;
}

// The first key prompt of the menu at or after a moment.
const ScriptedTerminal::Asked* MenuAskedAfter(const TestStation& st, double since) {
    for (const auto& asked : st.keys.AskedScreens())
        if (asked.elapsed >= since && asked.screen.RowText(19) == MenuPrompt) return &asked;
    return nullptr;
}

}  // namespace

TEST(Startup, MissingConfigurationEndsTheProgram) {
    TestStation st;
    st.keys.Type("x");
    EXPECT_EQ(RunDesk(st.ctx), 1);
    const Screen& asked = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(asked.RowText(1), "TFC.CFN NOT FOUND");
    EXPECT_EQ(asked.RowText(2), "THIS IS NO STATION YET; 'tfcsetup' MAKES ONE.");
    EXPECT_EQ(asked.RowText(3), "Press any key...  _");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(Startup, UnfinishedCloseOfTheMonthKeepsTfcdeskFromStarting) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // A close plan left in the directory is what marks the month-end as unfinished; it alone stops
    // the start here, as the configuration is in order.
    ClosePlan plan;
    plan.month = "MAR";
    plan.programDirectory = ".";
    st.WriteFile(ClosePlanFileName, FormatClosePlan(plan));
    ::chmod(st.Path("TFC.CFN").c_str(), 0444);
    st.keys.Type("x");
    EXPECT_EQ(RunDesk(st.ctx), 1);
    const Screen& asked = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(asked.RowText(1), "THE MONTH-END CLOSE FOR MAR HAS NOT BEEN FINISHED.");
    EXPECT_EQ(asked.RowText(2),
              "RUN 'MONTHEND' TO FINISH IT; 'TFCDESK' CANNOT BE USED UNTIL THEN.");
    EXPECT_EQ(asked.RowText(4), "Press any key...  _");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
    // The refusal must leave the plan where it is, since MONTHEND is still to finish the close.
    EXPECT_TRUE(st.Exists(ClosePlanFileName));
}

// The refusal comes after the start-up made the files writable; the end makes them
// read-only again.
TEST(Startup, DateBeforeSeptember1989IsRefusedAndTheFilesAreProtectedAgain) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MONTHEND", "");
    ::chmod(st.Path("TFC.CFN").c_str(), 0444);
    ::chmod(st.Path("MONTHEND").c_str(), 0444);
    // One day before the earliest date accepted; the next test starts at that date.
    st.clock.SetDate(1989, 8, 31);
    st.keys.Idle(1).Type("x");
    EXPECT_EQ(RunDesk(st.ctx), 1);
    const Screen& asked = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(asked.RowText(1),
              "DATE IS IMPROPERLY SET IN 'DOS'.  RETURN TO 'DOS' AND ENTER PROPER DATE.");
    // The first sentence and its two spaces are 34 cells, the second sentence 38.
    EXPECT_EQ(Colours(asked, 1, 1, 72), "E1x34 71x38");
    EXPECT_EQ(asked.RowText(2), "");
    EXPECT_EQ(asked.RowText(3), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
    EXPECT_TRUE(IsReadOnly(st.Path("MONTHEND")));
}

TEST(Startup, DatesFromSeptember1989AreAccepted) {
    // The first date accepted, then the first and last day of a year, where the month is 1 and 12.
    const Date dates[] = {{1989, 9, 1}, {2026, 1, 1}, {2026, 12, 31}};
    for (const Date& date : dates) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.clock.SetDate(date.year, date.month, date.day);
        // The second of idling puts Q behind the point where the start drops keys typed ahead;
        // without it Q would not reach the menu.
        st.keys.Idle(1).Type("Q");
        EXPECT_EQ(RunDesk(st.ctx), 0);
        EXPECT_NE(MenuAskedAfter(st, 0), nullptr) << date.year << "-" << date.month;
        EXPECT_EQ(st.ctx.currentMonth, date.month);
    }
}

TEST(Startup, FillsTheMonthTable) {
    TestStation st;
    // Emptied first, so that the entries compared below can only come from the start-up.
    st.ctx.months = {};
    st.WriteConfig(TestStation::ConfigLines());
    st.keys.Idle(1).Type("Q");
    RunDesk(st.ctx);
    std::string table;
    for (const MonthEntry& m : st.ctx.months)
        table += std::string(m.abbreviation) + std::to_string(m.days) + " ";
    // Thirteen entries with December at both ends: index 1 is January and index 12 December, so
    // the month before January is found at 1 - 1 = 0 without a special case.
    EXPECT_EQ(table,
              "DEC31 JAN31 FEB29 MAR31 APR30 MAY31 JUN30 JUL31 AUG31 SEP30 OCT31 NOV30 DEC31 ");
}

// The count goes down by one at each showing, and the title waits only if some are left after
// that. From 2 it goes to 1 and waits, from 1 it goes to 0 and does not wait, and at 0 there is no
// title.
TEST(Startup, TitleWaitsOnlyWhileShowingsAreLeftThenStops) {
    TestStation st;
    WriteTitleCount(st, 2);

    // Q comes after 30 seconds, well past the 15 of the wait, so it is the wait that ends the
    // title and Q is left for the menu.
    st.keys.Idle(30).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const auto* title = TitleShownAfter(st, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Colours(title->screen, 22, 27, 24), "71*x24");
    const auto* menu = MenuAskedAfter(st, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(menu->elapsed, 15, 0.1);  // no key came: the wait ran its 15 seconds
    EXPECT_NE(st.ReadFile("TFC.CFN").find("\r\n 1 \r\n-1 \r\n"), std::string::npos);

    // The clock and the lists of screens run on from one run to the next. The moment taken here
    // keeps the searches below from finding screens of the run before.
    double second = st.clock.Elapsed();
    st.keys.Idle(30).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    ASSERT_NE(TitleShownAfter(st, second), nullptr);
    menu = MenuAskedAfter(st, second);
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(menu->elapsed, second, 0.01);  // shown without waiting
    EXPECT_NE(st.ReadFile("TFC.CFN").find("\r\n 0 \r\n-1 \r\n"), std::string::npos);

    double third = st.clock.Elapsed();
    st.keys.Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    EXPECT_EQ(TitleShownAfter(st, third), nullptr);
    EXPECT_NE(st.ReadFile("TFC.CFN").find("\r\n 0 \r\n-1 \r\n"), std::string::npos);
}

TEST(Startup, NoTitleWhenTheCounterIsZeroOrNegative) {
    for (int count : {0, -4}) {
        TestStation st;
        WriteTitleCount(st, count);
        st.keys.Idle(1).Type("Q");
        EXPECT_EQ(RunDesk(st.ctx), 0);
        EXPECT_EQ(TitleShownAfter(st, 0), nullptr) << count;
        EXPECT_NEAR(MenuAskedAfter(st, 0)->elapsed, 0, 0.01) << count;
        // A count of zero or less is saved as it was, not taken further down.
        EXPECT_NE(st.ReadFile("TFC.CFN").find("\r\n" + NumberText(count) + "\r\n-1 \r\n"),
                  std::string::npos);
    }
}

TEST(Startup, KeyDuringTheTitleWaitStartsTheProgramAndIsDropped) {
    TestStation st;
    WriteTitleCount(st, 2);
    // The first Q only ends the wait; the second one reaches the menu.
    st.keys.Idle(3).Type("Q").Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const auto* menu = MenuAskedAfter(st, 0);
    ASSERT_NE(menu, nullptr);
    // The menu comes at 3 seconds, when the key was pressed, instead of at the 15 the wait would
    // have lasted.
    EXPECT_NEAR(menu->elapsed, 3, 0.1);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(Startup, KeyTypedAheadIsDroppedEvenWithoutTitle) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // X is there before the program starts, as no idling comes first.
    st.keys.Type("X").Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    // The menu sounds a tone for a key it does not know, so silence shows that X was dropped
    // before it. ScriptDone below shows that X was taken from the keyboard and not left waiting.
    EXPECT_TRUE(st.speaker.sequences.empty()) << "X never reached the menu";
    EXPECT_TRUE(st.keys.ScriptDone());
}

// A file the start-up cannot make writable stays read-only all the run: it is named, and
// the key wait keeps the menu from hiding it. One the end cannot make read-only is named
// below the last screen, which stays as it was.
TEST(Startup, AFileThatCannotBeMadeWritableIsNamedBeforeTheMenu) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", "");
    st.WriteFile("MSGLOG.OLD", "");
    st.WriteFile("TFCDESK", "");
    // TFCDESK and MSGLOG.OLD stay writable, so the start-up has nothing to change on them and
    // names only these two. At the end these two are still read-only and MSGLOG.OLD is meant to be
    // writable, which leaves TFCDESK as the one that cannot be protected.
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA"}) ::chmod(st.Path(name).c_str(), 0444);
    // The first x answers the notice, Q asks to end, the second x answers the report of the failed
    // save, and N ends without saving, hence exit code 1.
    st.keys.Idle(1).Type("x").Type("Q").Type("x").Type("N");
    FileFault refused;
    // Only changes of a file's mode are refused, from the first one on, so the start-up and the
    // end both meet the fault.
    refused.kinds = FileAttributeChanges;
    refused.failFrom = 1;
    refused.errnoValue = EPERM;
    {
        FailingDisk disk(refused);
        EXPECT_EQ(RunDesk(st.ctx), 1);
    }
    const auto& asked = st.keys.AskedScreens();
    ASSERT_GE(asked.size(), 2u);
    const Screen& shown = asked[0].screen;
    EXPECT_EQ(shown.RowText(1),
              "THE START-UP COULD NOT MAKE THESE FILES WRITABLE; THEY STAY READ-ONLY:");
    EXPECT_EQ(Colours(shown, 1, 1, 70), "E1x70");
    // In the order the directory lists them.
    std::vector<std::string> named = {shown.RowText(2), shown.RowText(3)};
    // A directory lists its files in no fixed order, so the two names are sorted before they are
    // compared.
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{"  .\\MSGLOG.DTA", "  .\\TFC.CFN"}));
    EXPECT_EQ(shown.RowText(5),
              "WHAT THE PROGRAM WRITES TO THEM WILL FAIL (Q CANNOT SAVE A READ-ONLY TFC.CFN).");
    EXPECT_EQ(shown.RowText(6),
              "END WITH Q, MAKE THEM WRITABLE (chmod u+w), THEN START TFCDESK AGAIN.");
    EXPECT_EQ(shown.RowText(8), "Press any key...  _");
    EXPECT_EQ(asked[1].screen.RowText(19), "ENTER CHOICE BY LETTER _");
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.Row(1), "TFC.CFN HAS NOT BEEN SAVED: WHAT THIS SESSION CHANGED IN IT");
    EXPECT_EQ(st.Row(4), "PROGRAM TERMINATED WITHOUT SAVING TFC.CFN");
    EXPECT_EQ(st.Row(5), "THESE FILES COULD NOT BE MADE READ-ONLY AGAIN:");
    EXPECT_EQ(st.Row(6), "  .\\TFCDESK");
    EXPECT_EQ(st.Row(7), "");
}

// A hang-up at the notice of a file left read-only ends the program there; the files the
// start-up did make writable are read-only again.
TEST(Startup, AHangUpAtTheReadOnlyNoticeProtectsWhatTheStartUpUnprotected) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", "");
    st.WriteFile("TFCDESK", "");
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "TFCDESK"})
        ::chmod(st.Path(name).c_str(), 0444);
    // The signal comes while the notice waits for its key, before the menu is reached. The end
    // must still know which files the start-up had made writable by then.
    st.keys.Idle(1).Signal(SIGHUP);
    FileFault refused;
    refused.kinds = FileAttributeChanges;
    refused.failFrom = 1;
    // Only the first change is refused. Two of the three files do become writable, whichever the
    // directory lists after the first, and the end can make them read-only again.
    refused.onward = false;
    refused.errnoValue = EPERM;
    {
        FailingDisk disk(refused);
        // A signal ends the program with 128 plus its number; SIGHUP is 1, which gives 129.
        EXPECT_EQ(RunDesk(st.ctx), 128 + SIGHUP);
    }
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1),
              "THE START-UP COULD NOT MAKE THESE FILES WRITABLE; THEY STAY READ-ONLY:");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    // The refused file was read-only all along and the other two are so again, so the check holds
    // whichever of them was refused.
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "TFCDESK"})
        EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
}
