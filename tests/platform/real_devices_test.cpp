// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/lpt_printer.h"
#include "platform/real_speaker.h"
#include "platform/system_clock.h"
#include "support/power_cut_disk.h"
#include "support/station.h"

// Checks the speaker by the bells and the time it takes, the printer by the bytes in LPT1.PRN, and
// the system clock against plain limits. The printer gathers lines and writes them when their job
// ends; lines printed outside a job are written by the next BeginJob or EndJob. Its failures are
// brought about by putting something unwritable in the file's place, and EndJob tells of them.
TEST(RealSpeaker, EachToneSequenceRingsTheBellOnceAndTakesItsTime) {
    TestStation st;
    RealSpeaker speaker(st.keys, st.clock);
    speaker.Play({{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}});
    EXPECT_EQ(st.keys.Bells(), 1);
    // A tone's second number is its length in ticks, 18.2 to the second, so six tones of one tick
    // take about 0.33 seconds.
    EXPECT_NEAR(st.clock.Elapsed(), 6 / 18.2, 1e-9);
    speaker.Play({{900, 1}, {1400, 1}, {30000, 12}});
    EXPECT_EQ(st.keys.Bells(), 2);
    // The elapsed time runs on from the first sequence: 6 + 1 + 1 + 12 = 20 ticks.
    EXPECT_NEAR(st.clock.Elapsed(), 20 / 18.2, 1e-9);
}

TEST(LptPrinter, EachJobIsAppendedWholeWithCrLfAndFormFeedsOnLinesOfTheirOwn) {
    TestStation st;
    st.WriteFile("LPT1.PRN", "EARLIER\r\n");
    LptPrinter printer(st.dir);
    EXPECT_EQ(printer.Status(), 0x90);
    printer.BeginJob("REGISTER");
    printer.PrintLine("VESK RADIO STATION - AAX1AA");
    printer.PrintLine("");
    printer.FormFeed();
    printer.PrintLine("PAGE 2");
    // Nothing reaches the paper before the report's end.
    EXPECT_EQ(st.ReadFile("LPT1.PRN"), "EARLIER\r\n");
    EXPECT_EQ(printer.EndJob(), "");
    EXPECT_EQ(printer.LastJobPlace(), "LPT1.PRN");
    // The empty line is a bare CR LF, and the form feed has a CR LF of its own after it.
    EXPECT_EQ(st.ReadFile("LPT1.PRN"),
              "EARLIER\r\nVESK RADIO STATION - AAX1AA\r\n\r\n\f\r\nPAGE 2\r\n");
}

TEST(LptPrinter, AJobThatWentOutlivesAPowerCutWithTheFileItMade) {
    TestStation st;
    LptPrinter printer(st.dir);
    {
        PowerCutDisk disk(FileFault{});
        ASSERT_EQ(printer.Status(), 0x90);
        printer.BeginJob("REGISTER");
        printer.PrintLine("PAGE 1");
        ASSERT_EQ(printer.EndJob(), "");
        disk.CutPower();
    }
    EXPECT_EQ(st.ReadFile("LPT1.PRN"), "PAGE 1\r\n");
}

TEST(LptPrinter, LinesOutsideAJobMakeOneThatTheNextJobOrEndDelivers) {
    TestStation st;
    LptPrinter printer(st.dir);
    printer.PrintLine("STRAY 1");
    printer.PrintLine("STRAY 2");
    EXPECT_FALSE(st.Exists("LPT1.PRN"));
    printer.BeginJob("NEXT");
    EXPECT_EQ(st.ReadFile("LPT1.PRN"), "STRAY 1\r\nSTRAY 2\r\n");
    printer.PrintLine("NEXT");
    EXPECT_EQ(printer.EndJob(), "");
    EXPECT_EQ(st.ReadFile("LPT1.PRN"), "STRAY 1\r\nSTRAY 2\r\nNEXT\r\n");
    // A job with no line, and an end with no job, print nothing.
    printer.BeginJob("EMPTY");
    EXPECT_EQ(printer.EndJob(), "");
    EXPECT_EQ(printer.EndJob(), "");
    EXPECT_EQ(st.ReadFile("LPT1.PRN"), "STRAY 1\r\nSTRAY 2\r\nNEXT\r\n");
}

TEST(LptPrinter, AFileThatCannotBeWrittenIsAPrinterError) {
    TestStation st;
    // A directory under the file's name cannot be opened for writing.
    std::filesystem::create_directory(st.Path("LPT1.PRN"));
    LptPrinter printer(st.dir);
    EXPECT_EQ(printer.Status() & 0x08, 0x08);
    printer.BeginJob("LOST");
    printer.PrintLine("LOST");
    EXPECT_NE(printer.EndJob(), "");
}

TEST(LptPrinter, AFullDiskIsAPrinterError) {
    TestStation st;
    LptPrinter printer(st.dir);
    printer.BeginJob("WENT");
    printer.PrintLine("WENT");
    ASSERT_EQ(printer.EndJob(), "");
    std::filesystem::remove(st.Path("LPT1.PRN"));
    // /dev/full can be opened, but each write to it fails for want of space, so the error comes
    // from the writing and not from the opening.
    std::filesystem::create_symlink("/dev/full", st.Path("LPT1.PRN"));
    printer.BeginJob("LOST");
    printer.PrintLine("LOST");
    EXPECT_EQ(printer.EndJob(), "LPT1.PRN: DISK FULL");
    // A job that did not go is not said to be anywhere.
    EXPECT_EQ(printer.LastJobPlace(), "");
    // The error of a job ended by the next one's beginning is told at the next end.
    printer.PrintLine("LOST TOO");
    printer.BeginJob("AFTER");
    // AFTER has no lines, so this error can only be that of LOST TOO. It is told once, and the
    // next end is empty again.
    EXPECT_EQ(printer.EndJob(), "LPT1.PRN: DISK FULL");
    EXPECT_EQ(printer.EndJob(), "");
}

TEST(SystemClock, GivesTodayTheTimeOfDayAndSleeps) {
    SystemClock clock;
    Date today = clock.Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
    double before = clock.SecondsSinceMidnight();
    EXPECT_GE(before, 0);
    EXPECT_LT(before, 86401);
    clock.Sleep(0.05);
    double after = clock.SecondsSinceMidnight();
    // Unless midnight passed in between, the clock moved on by at least the sleep.
    if (after > before) {
        // The limit is a little under the 0.05 seconds slept, which leaves room for small
        // differences in timing.
        EXPECT_GE(after - before, 0.045);
    }
}
