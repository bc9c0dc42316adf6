// SPDX-License-Identifier: GPL-3.0-or-later
// The real tfcdesk on the system's date, set with faketime: handling times logged with
// L M and C's ten days count the month before by the calendar.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.h"
#include "formats/log_record.h"
#include "support/log_files.h"
#include "support/run.h"
#include "support/station.h"

namespace {

// tfcdesk on a day at noon. The sanitizers' runtime would refuse faketime's library
// ahead of it.
std::string TfcdeskOn(const std::string& day) {
    // The day and hour are quoted as one shell word, since faketime takes its first argument as
    // the whole time. LC_ALL goes because it would override LANG=C.
    return "faketime " + ShellQuoted(day + " 12:00:00") +
           " env -u LC_ALL ASAN_OPTIONS=verify_asan_link_order=0 LANG=C TERM=tmux-256color " +
           ShellQuoted(TFCDESK_PATH);
}

// Names the first missing program in why and returns true while why is still empty, so the caller
// must pass an empty string.
bool Usable(std::string& why) {
    if (!TmuxPane::Available())
        why = "tmux is not installed";
    else if (!HaveProgram("faketime"))
        why = "faketime is not installed";
    return why.empty();
}

}  // namespace

TEST(CalendarTerminal, HandlingTimesOfLMCountTheMonthBeforeByTheCalendar) {
    std::string why;
    if (!Usable(why)) GTEST_SKIP() << why;
    struct Case {
        const char* day;
        const char* received;
        const char* sent;
        const char* handling;
    };
    // February 2026 ends on the 28th, so 281200Z to 011200 is one day, 24:00. In the leap year
    // 2028 the 29th lies between, which gives 48:00. April has 30 days, so 301200Z to 021300 is
    // two days and an hour, 49:00.
    const Case cases[] = {{"2026-03-02", "281200Z", "011200", "24:00"},
                          {"2028-03-02", "281200Z", "011200", "48:00"},
                          {"2026-05-02", "301200Z", "021300", "49:00"},
                          // A day of transmission before the day of receipt, both this month.
                          {"2026-04-10", "051230Z", "041300", "**:**"}};
    for (const Case& c : cases) {
        // A new station for each case keeps the log at one record, so the number 1 typed below
        // names it and the comparison at the end sees nothing from the case before.
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
        st.WriteFile("MSGLOG.DTA", LogRecordBytes(TestRecord(1, c.received)));
        TmuxPane pane(st.dir, TfcdeskOn(c.day));
        ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << c.day << pane.Text();
        pane.Send("l");
        ASSERT_TRUE(pane.WaitForText("L O G G I N G   M E N U")) << pane.Text();
        pane.Send("m");
        ASSERT_TRUE(pane.WaitForText("MESSAGE NUMBER")) << pane.Text();
        pane.Paste("1");
        pane.Send("Enter");
        ASSERT_TRUE(pane.WaitForText("TRANSMITTED TO ?")) << pane.Text();
        pane.Paste("AAX9ZZ");
        pane.Send("Enter");
        ASSERT_TRUE(pane.WaitForText("DESTINATION FILE WHERE MESSAGE SHOULD BE ROUTED?"))
            << pane.Text();
        pane.Paste("&DALLAS");
        pane.Send("Enter");
        ASSERT_TRUE(pane.WaitForText("TIME TRANSMITTED")) << pane.Text();
        pane.Paste(c.sent);
        pane.Send("Enter");
        ASSERT_TRUE(pane.WaitForText("MORE MESSAGES TO LOG (Y/N)?")) << c.day << pane.Text();
        // The time is typed without its Z and shown with it: the first case expects "011200Z 24:00
        // ABC AAX9ZZ".
        std::string logged = std::string(c.sent) + "Z " + c.handling + " ABC AAX9ZZ";
        EXPECT_NE(pane.Row(2).find(logged), std::string::npos) << c.day << "\n" << pane.Text();
        pane.Send("n");
        ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
        pane.Send("q");
        ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
        // The first 48 bytes of the record come before the transmission. The comparison runs to
        // the end of the file, so it would also fail if a second record had been added.
        EXPECT_EQ(st.ReadFile("MSGLOG.DTA").substr(48), logged + " ") << c.day;
    }
}

TEST(CalendarTerminal, EarlyInMarchCComparesTheLastDaysOfFebruaryByTheYear) {
    std::string why;
    if (!Usable(why)) GTEST_SKIP() << why;
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    // With the current log empty, the duplicate reported below can come from MSGLOG.OLD alone.
    st.WriteFile("MSGLOG.DTA", "");
    // The old entry carries the same date-time group and station of origin as the message in MSGS.
    // It lies on the very edge of the ten days: a February of 29 days would reach back no further
    // than the 24th.
    LogRecord old = TestRecord(901, "231300Z", "", "231200Z FEB 26");
    old.stationOfOrigin = "AAZ0ZZ";
    st.WriteFile("MSGLOG.OLD", LogRecordBytes(old));
    st.WriteLines("TRAFFIC/MSGS",
                  {"*** DALLAS", "DE AAX9ZZ NR 0123", "R 231200Z FEB 26", "FM AAZ0ZZ",
                   "TO JOHN DOE", "GR 2", "BT", "HELLO THERE", "BT", "", "NNNN"});
    // Ten days back from March 5 reach February 23 in 2026, which has 28 days.
    TmuxPane pane(st.dir, TfcdeskOn("2026-03-05"));
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("c");
    ASSERT_TRUE(pane.WaitForText("NAME OF DISK FILE TO CHECK FOR DUPLICATES")) << pane.Text();
    pane.Paste("MSGS");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("Press any key...")) << pane.Text();
    // NR 1 is the message's place in MSGS, not its own number 0123; 0901 is the number of the old
    // log entry.
    EXPECT_EQ(pane.Row(1), "NR   1 IN FILE  <=== DUPLICATE   SEE ENTRY NR 0901 IN MESSAGE LOG")
        << pane.Text();
    pane.Send("Space");
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
}
