// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/check_log_size.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "shell/run_desk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// Builds a whole log record: the serial number first, then filler, padded with blanks to 73 bytes.
// The length matters, since a shorter one would count as a torn record.
std::string Record(const std::string& serial) {
    std::string r = serial + " W1AW    010203Z JAN 26 ";
    r.resize(73, ' ');
    return r;
}

}  // namespace

TEST(CheckLogSize, LastSerial7200GivesNoWarning) {
    TestStation st;
    // The limit itself is still allowed. 7200 passes in silence, while 7201 in the next test
    // brings the warning.
    st.WriteFile("MSGLOG.DTA", Record("7199") + Record("7200"));
    CheckLogSize(st.ctx);
    EXPECT_TRUE(st.keys.AskedScreens().empty());
    EXPECT_TRUE(st.speaker.sequences.empty());
}

TEST(CheckLogSize, LastSerialAbove7200WarnsWithTheAlarmEvenWithSoundOff) {
    TestStation st;
    // The setting silences other sounds at most: the alarm is still expected below.
    st.ctx.config.settings.soundOn = 0;
    // A torn last record does not count; the last whole one does.
    st.WriteFile("MSGLOG.DTA", Record("7200") + Record("7201") + "7202 W1AW");
    st.keys.Type("x");
    CheckLogSize(st.ctx);
    ASSERT_EQ(st.keys.AskedScreens().size(), 1u);
    const Screen& s = st.keys.AskedScreens()[0].screen;
    const char* const expected[] = {
        "MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE",
        "",
        "EFFORTS SHOULD NOW BE CONCENTRATED UPON CLEARING ALL TRAFFIC",
        "NOW PENDING, BEFORE REFILING ANY NEW TRAFFIC.  WHEN ALL TRAFFIC",
        "IS CLEARED, PERFORM THE 'END-OF-MONTH' PROCEDURES TO BEGIN A",
        "NEW MESSAGE LOG AND SERIES OF STATION SERIAL NUMBERS.  BE SURE",
        "TO PROPERLY LABEL THE MESSAGE LOG BEING SAVED SO THAT THE PROPER",
        "INCLUDED DATES ARE REPRESENTED.  THIS WILL ALLOW THE MONTHLY",
        "REPORTS TO INCLUDE ALL MESSAGE LOGS AND TRAFFIC HANDLED DURING",
        "THE MONTH.",
        "",
        "REFER TO THE DOCUMENTATION FOR INSTRUCTIONS CONCERNING THE",
        "'MONTHEND' OPERATIONS.",
        "",
        "",
        "Press any key...  _",
    };
    // Screen rows count from 1 and the array from 0. The blank rows are compared too, so a line
    // that slips down by one is noticed.
    for (int row = 1; row <= 16; ++row) EXPECT_EQ(s.RowText(row), expected[row - 1]) << row;
    // A run is written as attribute and length: E1 is text colour 14 on background 1, here over 66
    // cells from column 1. The heading and closing lines use the prompt colour, the advice between
    // them the text colour 7.
    EXPECT_EQ(Colours(s, 1, 1, 66), "E1x66");
    EXPECT_EQ(Colours(s, 3, 1, 60), "71x60");
    EXPECT_EQ(Colours(s, 12, 1, 59), "E1x59");
    ASSERT_EQ(st.speaker.sequences.size(), 1u);
    // The alarm is a single sequence of six tones, of which the first two are checked: 500, then
    // 360.
    EXPECT_EQ(st.speaker.sequences[0].size(), 6u);
    EXPECT_EQ(st.speaker.sequences[0][0].frequency, 500);
    EXPECT_EQ(st.speaker.sequences[0][1].frequency, 360);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(CheckLogSize, MissingLogIsCreatedEmpty) {
    TestStation st;
    // With no log there is no last serial to exceed the limit, so the call makes the file and
    // returns without waiting for a key.
    CheckLogSize(st.ctx);
    EXPECT_TRUE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    EXPECT_TRUE(st.keys.AskedScreens().empty());
}

TEST(CheckLogSize, StartupGoesOnToTheMenuAfterTheWarning) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", Record("7500"));
    // The x dismisses the warning and Q leaves the menu, which gives the two asked screens counted
    // below.
    st.keys.Idle(1).Type("x").Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    ASSERT_EQ(st.keys.AskedScreens().size(), 2u);
    EXPECT_EQ(st.keys.AskedScreens()[0].screen.RowText(1),
              "MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE");
    EXPECT_EQ(st.keys.AskedScreens()[1].screen.RowText(19), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(CheckLogSize, ReadsTheLogOfTheProgramDirectory) {
    TestStation st;
    // The log belongs to the program directory, which here is not the directory the station runs
    // in.
    st.ctx.config.programDirectory = "PROG";
    st.WriteFile("PROG/MSGLOG.DTA", LogBytes({7300}));
    st.keys.Type(" ");
    CheckLogSize(st.ctx);
    EXPECT_EQ(st.Row(1), "MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE");
    // A missing log would have been created, as MissingLogIsCreatedEmpty shows, so this also
    // proves that no log was looked for outside PROG.
    EXPECT_FALSE(st.Exists("MSGLOG.DTA"));
}
