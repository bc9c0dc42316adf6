// SPDX-License-Identifier: GPL-3.0-or-later
// monthend from the keys to the screen and the files, on stations made in each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "formats/close_plan.h"
#include "formats/journal.h"
#include "formats/station_config.h"
#include "monthend/kit.h"
#include "monthend/month_station.h"
#include "platform/files.h"
#include "support/failing_disk.h"
#include "support/log_files.h"

// Walks the whole close once. The nine keys of CloseKeys are numbered from 0: M, A, R and Enter
// are 0 to 3, y to the hard copy is 4, the key after the renames 5, Y and Enter 6 and 7, the last
// key 8. ShownAtKey gives the screen that stood when that key was read.
TEST(Monthend, ClosesMarchAndReinstalls) {
    TestStation st;
    MakeMarch(st);
    st.keys.Type(CloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_TRUE(st.keys.ScriptDone());

    const Screen& month = st.keys.ShownAtKey(0);
    EXPECT_EQ(month.RowText(1),
              "THIS PROGRAM PERFORMS THE FILE MAINTENANCE NECESSARY (IF ANY) BEFORE THE");
    EXPECT_EQ(Colours(month, 1, 1, 72), "F0x72");
    EXPECT_EQ(month.RowText(5),
              "ENTER THE 3-LETTER ABBREVIATION FOR THE MONTH COVERING THE TRAFFIC RECORDS");
    EXPECT_EQ(Colours(month, 5, 1, 75), "70x75");
    EXPECT_EQ(month.RowText(6), "STORED ON DISK?");

    const Screen& hardCopy = st.keys.ShownAtKey(4);
    EXPECT_EQ(hardCopy.RowText(3), "LOG (Y/N)? _");
    EXPECT_EQ(Colours(hardCopy, 3, 1, 12), "F0x10 70*x2");

    const Screen& saved = st.keys.ShownAtKey(5);
    EXPECT_EQ(saved.RowText(1), "PROCESSING 'MSGLOG.DTA' FOR NEW MONTH");
    EXPECT_EQ(saved.RowText(2), "CURRENT DATA FILES ARE BEING RENAMED AND SAVED, AS FOLLOWS:");
    EXPECT_EQ(saved.RowText(3), "");
    EXPECT_EQ(saved.RowText(4), "#KEEPTFC.001  ===>  MAR_TFC.001");
    EXPECT_EQ(saved.RowText(5), "#KEEPTFC.002  ===>  MAR_TFC.002");
    EXPECT_EQ(saved.RowText(6), "#KEEPTFC.003  ===>  MAR_TFC.003");
    EXPECT_EQ(saved.RowText(7), "MSGLOG.DTA    ===>  MSGLOG.MAR");
    EXPECT_EQ(saved.RowText(9),
              "THESE FILES MAY BE DOWNLOADED TO FLOPPY DISKS, THEN ERASED FROM THE");
    EXPECT_EQ(saved.RowText(12), "Press any Key... _");

    const Screen& question = st.keys.ShownAtKey(6);
    EXPECT_EQ(question.RowText(1),
              "AUTO-TFCDESK CAN NOW BE RE-INSTALLED USING THE SAME CONFIGURATION");
    EXPECT_EQ(question.RowText(4), " RE-INSTALL WITH OLD CONFIGURATION (Y/N)?");

    const Screen& done = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(done.RowText(6), "INSTALLING #KEEPTFC.001");
    EXPECT_EQ(done.RowText(9), "RE-INSTALLATION COMPLETE");
    EXPECT_EQ(Colours(done, 9, 1, 24), "F0*x24");
    EXPECT_EQ(done.RowText(11), "Press any Key...");
    EXPECT_EQ(st.keys.Bells(), 1);
    EXPECT_EQ(st.Row(1), "");

    std::map<std::string, FileState> files = StationFiles(st);
    // The whole map is compared, so a file left behind, such as a plan or a second keep file,
    // fails the test too. MSGLOG.OLD held two records and now equals the saved log. The saved
    // files can be written although their sources were read-only.
    std::map<std::string, FileState> expected = {
        {"TFC.CFN", {CrLf(ReinstalledConfig()), true}},
        {"MSGLOG.DTA", {"", true}},
        {"#KEEPTFC.001", {"", true}},
        {"MSGLOG.MAR", {LogBytes({1, 2, 3}), false}},
        {"MSGLOG.OLD", {LogBytes({1, 2, 3}), false}},
        {"MAR_TFC.001", {KeepText(1), false}},
        {"MAR_TFC.002", {KeepText(2), false}},
        {"MAR_TFC.003", {KeepText(3), false}},
    };
    EXPECT_EQ(files, expected) << Describe(files);
}

// Only the first three letters count, in capitals or not: JANUARY and jan both save MSGLOG.JAN. In
// the last case JA is too short and ANF is no month, each rings once, and feb is taken, so two
// bells.
TEST(Monthend, MonthAnswersAreCutToThreeLettersAndWrongOnesAskAgain) {
    struct Case {
        const char* answers;
        int bells;
        const char* savedLog;
    };
    const Case cases[] = {
        {"jan\r", 0, "MSGLOG.JAN"},
        {"JANUARY\r", 0, "MSGLOG.JAN"},
        {"JA\rANF\rfeb\r", 2, "MSGLOG.FEB"},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", LogBytes({1}));
        // The blank answers the pause after the renames and N declines the re-install. One record
        // brings no hard-copy question, so no key is needed for it.
        st.keys.Type(c.answers).Type(" N\r");
        EXPECT_EQ(RunClose(st.ctx), 0) << c.answers;
        EXPECT_EQ(st.keys.Bells(), c.bells) << c.answers;
        int asked = 0;
        for (const auto& shown : st.keys.AskedScreens())
            if (shown.screen.RowText(6).starts_with("STORED ON DISK?")) ++asked;
        // A screen is kept for each key read, so one question can count several times. Hence a
        // lower bound: one showing for each wrong answer and one for the right one.
        EXPECT_GE(asked, c.bells + 1) << c.answers;
        EXPECT_EQ(st.ReadFile(c.savedLog), LogBytes({1})) << c.answers;
    }
}

// Small y goes on; capital Y ends the close with exit code 0 and nothing changed. In the second
// case one record of 73 bytes and 37 blanks make the 110 bytes.
TEST(Monthend, HardCopyQuestionComesWithTwoRecordsAndOnlyCapitalYStops) {
    struct Case {
        std::string log;
        const char* keys;
        bool asked;
        bool stops;
    };
    const Case cases[] = {
        {LogBytes({1}), "MAR\r N\r", false, false},
        // 110 bytes are 1.5 records, counted as 2.
        {LogBytes({1}) + std::string(37, ' '), "MAR\ry N\r", true, false},
        {LogBytes({1, 2}), "MAR\ry N\r", true, false},
        {LogBytes({1, 2}), "MAR\rY", true, true},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", c.log);
        auto before = StationFiles(st);
        st.keys.Type(c.keys);
        EXPECT_EQ(RunClose(st.ctx), 0) << c.keys;
        EXPECT_TRUE(st.keys.ScriptDone()) << c.keys;
        // Key 4 is the first after the month and its Enter. It answers the hard-copy question when
        // there is one, otherwise the pause after the renames, so row 2 of its screen shows which
        // came.
        const Screen& next = st.keys.ShownAtKey(4);
        EXPECT_EQ(
            next.RowText(2) == "SPECIFIC PERIOD OF TIME.  DO YOU NEED A HARD-COPY OF THE MESSAGE",
            c.asked)
            << c.keys << "\n"
            << next.Text();
        if (c.stops) {
            EXPECT_EQ(st.Row(2), "A COPY OF THE MESSAGE LOG CAN BE OBTAINED BY RE-RUNNING THE");
            EXPECT_EQ(st.Row(6), "PROGRAM TERMINATED");
            EXPECT_EQ(StationFiles(st), before);
        } else {
            EXPECT_TRUE(st.Exists("MSGLOG.MAR")) << c.keys;
        }
    }
}

// A name that begins with & and has no extension counts as waiting, in the traffic directory or
// beside TFC.CFN; .SNT and .1 do not. Two yes answers are needed to go on, capital or small: n
// ends the close at the first question, yn at the second, and yyMAR reaches the month.
TEST(Monthend, DestinationFilesWithoutExtensionAreTrafficStillPending) {
    struct Case {
        const char* file;
        const char* keys;
        bool warned;
        bool goesOn;
    };
    const Case cases[] = {
        {"TRAFFIC/&DALLAS", "n", true, false},
        {"TRAFFIC/&DALLAS", "yn", true, false},
        {"TRAFFIC/&DALLAS", "yyMAR\r N\r", true, true},
        {"&DENVER", "YYMAR\r N\r", true, true},
        {"TRAFFIC/&X.1", "MAR\r N\r", false, true},
        {"TRAFFIC/&DALLAS.SNT", "MAR\r N\r", false, true},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", LogBytes({1}));
        st.WriteFile(c.file, "NNNN \r\n");
        auto before = StationFiles(st);
        st.keys.Type(c.keys);
        EXPECT_EQ(RunClose(st.ctx), 0) << c.file << " " << c.keys;
        EXPECT_TRUE(st.keys.ScriptDone()) << c.file << " " << c.keys;
        const Screen& first = st.keys.ShownAtKey(0);
        EXPECT_EQ(first.RowText(1) == "THERE IS STILL TRAFFIC PENDING WHICH HAS NOT BEEN LOGGED",
                  c.warned)
            << c.file;
        if (c.warned) {
            EXPECT_EQ(first.RowText(2), "OUT... CHECK THE DOCUMENTATION BEFORE CONTINUING!!");
            EXPECT_EQ(Colours(first, 2, 1, 50), "70x7 F0x43");
            EXPECT_EQ(first.RowText(3),
                      std::string("WAITING: ") + (c.file[0] == 'T' ? "&DALLAS" : "&DENVER"));
            EXPECT_EQ(first.RowText(5), "CONTINUE (Y/N)? _");
            EXPECT_EQ(Colours(first, 5, 15, 3), "70x1 70*x2");
        }
        if (c.warned && std::string(c.keys).size() > 1) {
            const Screen& sure = st.keys.ShownAtKey(1);
            EXPECT_EQ(sure.RowText(5), "CONTINUE (Y/N)?");
            EXPECT_EQ(sure.RowText(6), "   ARE YOU SURE? _");
        }
        EXPECT_EQ(st.Exists("MSGLOG.MAR"), c.goesOn) << c.file << " " << c.keys;
        if (!c.goesOn) {
            EXPECT_EQ(StationFiles(st), before);
            // Declining leaves an empty screen, the same text as a Screen never written to.
            EXPECT_EQ(st.screen().Text(), Screen().Text());
        }
    }
}

// The first line holds 14 names, and the second starts under them. With 26 files the second takes
// the other 12. With 40 it names 11 and gives the rest as a number: 14 and 11 make 25, and 40 less
// 25 leaves 15.
TEST(Monthend, ThePendingWarningNamesTheFilesWaitingOnTwoLinesAtMost) {
    struct Case {
        int files;
        std::vector<std::string> rows;
    };
    // &D01 to &D99: five characters and a blank each, thirteen names to a line.
    const Case cases[] = {
        {2, {"WAITING: &D01 &D02", ""}},
        {26,
         {"WAITING: &D01 &D02 &D03 &D04 &D05 &D06 &D07 &D08 &D09 &D10 &D11 &D12 &D13 &D14",
          "         &D15 &D16 &D17 &D18 &D19 &D20 &D21 &D22 &D23 &D24 &D25 &D26"}},
        {40,
         {"WAITING: &D01 &D02 &D03 &D04 &D05 &D06 &D07 &D08 &D09 &D10 &D11 &D12 &D13 &D14",
          "         &D15 &D16 &D17 &D18 &D19 &D20 &D21 &D22 &D23 &D24 &D25 AND 15 MORE"}},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", LogBytes({1}));
        for (int i = 1; i <= c.files; ++i) {
            std::string n = std::to_string(i);
            // Padded to two digits, 7 becoming 07, so that the order by name is the order by
            // number. The count of files must stay below 100, or the length of the padding would
            // go below zero.
            st.WriteFile("TRAFFIC/&D" + std::string(2 - n.size(), '0') + n, "NNNN \r\n");
        }
        // The sent archives are not waiting.
        st.WriteFile("TRAFFIC/&D00.SNT", "NNNN \r\n");
        st.keys.Type("n");
        EXPECT_EQ(RunClose(st.ctx), 0);
        const Screen& warning = st.keys.ShownAtKey(0);
        EXPECT_EQ(warning.RowText(3), c.rows[0]) << c.files;
        EXPECT_EQ(warning.RowText(4), c.rows[1]) << c.files;
    }
}

// The value passes when it occurs in CM as it stands: C, M, CM and the empty string do; MC has the
// letters the other way round, c is no capital and COLOR is longer. The check comes before the
// first question, so a refused station reads no key although some are typed.
TEST(Monthend, TenthValueOfTheConfigurationMustLieWithinCM) {
    struct Case {
        const char* displayMode;
        bool passes;
    };
    const Case cases[] = {{"C", true},      {"M", true},  {"CM", true}, {"", true},
                          {"COLOR", false}, {"c", false}, {"MC", false}};
    for (const Case& c : cases) {
        TestStation st;
        std::vector<std::string> lines = TestStation::ConfigLines();
        lines[9] = c.displayMode;
        st.WriteConfig(lines);
        st.keys.Type("MAR\r N\r");
        int exitCode = RunClose(st.ctx);
        if (c.passes) {
            EXPECT_EQ(exitCode, 0) << c.displayMode;
            EXPECT_EQ(st.keys.ShownAtKey(0).RowText(6), "STORED ON DISK?") << c.displayMode;
            continue;
        }
        EXPECT_EQ(exitCode, 1) << c.displayMode;
        EXPECT_TRUE(st.keys.AskedScreens().empty()) << c.displayMode;
        EXPECT_EQ(st.Row(1), "YOUR ARE EITHER IN THE WRONG SUBDIRECTORY") << c.displayMode;
        EXPECT_EQ(Colours(st.screen(), 1, 1, 41), "70x23 F0x18");
        EXPECT_EQ(st.Row(6), "YOU ARE NOT PRESENTLY USING VERSION 7.00HD OF 'AUTO-TFCDESK'.");
        EXPECT_EQ(st.Row(8), "VERSION 7.00HD BEFORE RUNNING THE MONTHLY MAINTENANCE.  REFER");
        EXPECT_EQ(st.Row(9), "TO THE PROGRAM DOCUMENTATION.");
        ASSERT_EQ(st.speaker.sequences.size(), 1u);
        EXPECT_EQ(st.speaker.sequences[0].size(), 6u);
        EXPECT_EQ(st.speaker.sequences[0][0].frequency, 900);
        EXPECT_EQ(st.speaker.sequences[0][1].frequency, 600);
    }
}

// Nine lines end the file before the tenth value, and PHONES stands where the list must end with
// PHONED; both are errors in the file. An empty list here means that no TFC.CFN is written at all.
// No keys are typed: each case must stop with exit code 1 before the first question.
TEST(Monthend, MissingOrDamagedConfigurationChangesNothing) {
    std::vector<std::string> nine = TestStation::ConfigLines();
    nine.resize(9);
    std::vector<std::string> noPhoned = TestStation::ConfigLines();
    noPhoned.back() = DestinationLine("PHONES", 0);
    struct Case {
        std::vector<std::string> config;
        const char* row1;
        const char* row3;
    };
    const Case cases[] = {
        {{}, "YOUR ARE EITHER IN THE WRONG SUBDIRECTORY", ""},
        {nine, "ERROR IN 'TFC.CFN' FILE.",
         "THE FILE ENDS EARLY OR HOLDS A VALUE THAT CANNOT BE READ, SO THE PERIOD"},
        {noPhoned, "ERROR IN 'TFC.CFN' FILE.",
         "ITS LAST DESTINATION IS PHONES: THE LIST OF DESTINATIONS MUST END"},
    };
    for (const Case& c : cases) {
        TestStation st;
        if (!c.config.empty()) st.WriteConfig(c.config);
        st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
        auto before = StationFiles(st);
        EXPECT_EQ(RunClose(st.ctx), 1);
        EXPECT_EQ(st.Row(1), c.row1);
        if (*c.row3) {
            EXPECT_EQ(st.Row(3), c.row3);
        }
        EXPECT_EQ(StationFiles(st), before);
    }
}

// Where there is no TFC.CFN at all, the screen ends by saying what makes a station.
TEST(Monthend, WithoutTfcCfnTheScreenSaysWhatMakesAStation) {
    TestStation st;
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(1), "YOUR ARE EITHER IN THE WRONG SUBDIRECTORY");
    EXPECT_EQ(st.Row(10), "");
    EXPECT_EQ(st.Row(11), "THIS IS NO STATION YET; 'tfcsetup' MAKES ONE.");
    // A configuration of an older layout is a station all the same.
    std::vector<std::string> lines = TestStation::ConfigLines();
    // X does not occur in CM, so the second run is refused with the same first row, but the line
    // about tfcsetup must be gone because a TFC.CFN is there.
    lines[9] = "X";
    st.WriteConfig(lines);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(1), "YOUR ARE EITHER IN THE WRONG SUBDIRECTORY");
    EXPECT_EQ(st.Row(11), "");
}

// The names are out of alphabetical order and must be written in the order read; only the later
// parse sorts them, which puts AUSTIN first there. DALLAS comes in with a count of 4 and goes out
// with 0, like the others.
TEST(Monthend, TheReinstalledConfigurationKeepsTheListAsReadInItsOwnLayout) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"NEWYORK", "DALLAS", "AUSTIN"});
    lines[17] = "DALLAS ,       4 ";
    st.WriteConfig(lines);
    st.WriteFile("MSGLOG.DTA", LogBytes({1}));
    st.keys.Type("MAR\r Y\r ");
    EXPECT_EQ(RunClose(st.ctx), 0);
    // Spelled out in full instead of built with MonthendLayout, so that an error in the helper
    // cannot hide one in the program.
    EXPECT_EQ(st.ReadFile("TFC.CFN"),
              "AAX1AA\r\n.\r\nTRAFFIC\r\nRESERVED4\r\nABC\r\nRESERVED6\r\n"
              "001\r\n 5 \r\n-1 \r\nC\r\n 14 \r\n 7 \r\n 1 \r\n 0 \r\n"
              " 100 \r\n 6 \r\n"
              "NEWYORK,       0 \r\n"
              "DALLAS,        0 \r\n"
              "AUSTIN,        0 \r\n"
              "FILED,         0 \r\n"
              "MAILED,        0 \r\n"
              "PHONED,        0 \r\n");
    // tfcdesk reads it back, and sorts it there.
    std::vector<std::string> back;
    ASSERT_EQ(ReadTextLines(st.Path("TFC.CFN"), back), DosError::None);
    ParsedStationConfig parsed = ParseStationConfig(back);
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.config.destinations[0].name, "AUSTIN");
}

// Names are matched without regard to case, as on DOS: mar_tfc.002 blocks MAR_TFC.002 and is shown
// in capitals. Both taken names are listed, not just the first one met.
TEST(Monthend, SavedNamesTakenAlreadyStopTheCloseBeforeAnyRename) {
    TestStation st;
    MakeMarch(st);
    st.WriteFile("MSGLOG.MAR", LogBytes({7}));
    st.WriteFile("mar_tfc.002", "A YEAR AGO\r\n");
    // Changed this year: no file of an earlier year for the archive.
    SetChangedDate(st.Path("MSGLOG.MAR"), 2026, 1, 5);
    auto before = StationFiles(st);
    st.keys.Type("MAR\ry");
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.Row(1), "THE PERIOD'S FILES CANNOT BE SAVED: THESE NAMES ARE TAKEN ALREADY:");
    EXPECT_EQ(st.Row(3), "MAR_TFC.002     MSGLOG.MAR");
    EXPECT_EQ(st.Row(5),
              "THEY MAY HOLD THE RECORDS OF AN EARLIER PERIOD.  MOVE THEM TO A FLOPPY DISK");
    EXPECT_EQ(st.Row(7), "NOTHING HAS BEEN CHANGED.");
    // The map holds the read-only flags as well, so a log or keep file left unlocked by the
    // stopped close would show here.
    EXPECT_EQ(StationFiles(st), before) << Describe(StationFiles(st));
}

// The Y after the hard-copy answer moves both files to ARCHIVE under the year they were last
// changed, 2025. The move has to come before the renames, since it frees the names that this March
// needs.
TEST(Monthend, LastYearsFilesHoldingTheNamesGoToTheArchiveOnY) {
    TestStation st;
    MakeSecondMarch(st);
    st.keys.Type(SecondYearCloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_TRUE(st.keys.ScriptDone());
    const Screen& asked = st.keys.ShownAtPrompt("MOVE THEM TO");
    EXPECT_EQ(asked.RowText(1),
              "THE PERIOD'S FILES CANNOT BE SAVED: THESE NAMES ARE TAKEN ALREADY:");
    EXPECT_EQ(asked.RowText(3), "MAR_TFC.001     MSGLOG.MAR");
    EXPECT_EQ(asked.RowText(5), "MOVE THEM TO ARCHIVE\\2025 (Y/N)?");
    const Screen& moved = st.keys.ShownAtPrompt("Press any Key...");
    EXPECT_EQ(moved.RowText(1), "PROCESSING 'MSGLOG.DTA' FOR NEW MONTH");
    EXPECT_EQ(moved.RowText(2), "FILES OF EARLIER YEARS ARE BEING MOVED TO THE ARCHIVE:");
    EXPECT_EQ(moved.RowText(4), "MAR_TFC.001   ===>  ARCHIVE\\2025\\MAR_TFC.001");
    EXPECT_EQ(moved.RowText(5), "MSGLOG.MAR    ===>  ARCHIVE\\2025\\MSGLOG.MAR");
    EXPECT_EQ(moved.RowText(7), "CURRENT DATA FILES ARE BEING RENAMED AND SAVED, AS FOLLOWS:");
    EXPECT_EQ(moved.RowText(9), "#KEEPTFC.001  ===>  MAR_TFC.001");
    // A name that is not in the map gives an empty entry here, which differs from the bytes
    // expected of each file.
    auto files = StationFiles(st);
    EXPECT_EQ(files["ARCHIVE/2025/MSGLOG.MAR"].bytes, LogBytes({7, 8}));
    EXPECT_EQ(files["ARCHIVE/2025/MAR_TFC.001"].bytes, "A YEAR AGO\r\n");
    EXPECT_EQ(files["MSGLOG.MAR"].bytes, LogBytes({1, 2, 3}));
    EXPECT_EQ(files["MAR_TFC.001"].bytes, KeepText(1));
    EXPECT_EQ(files["MAR_TFC.003"].bytes, KeepText(3));
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(ReinstalledConfig()));
    EXPECT_FALSE(st.Exists(ClosePlanFileName));
}

// N, a file changed this year, or a name the archive holds too: the close stops as
// before, with nothing changed.
TEST(Monthend, TheArchiveIsNotOfferedOrDeclinedAndNothingChanges) {
    // Only the first case is offered the archive; the other two scripts end with the hard-copy
    // answer because no offer follows. One file is enough to prevent it: in the second case
    // MSGLOG.MAR still dates from 2025, and in the third MAR_TFC.001 is free in the archive.
    struct Case {
        const char* what;
        const char* keys;
        void (*prepare)(TestStation&);
        int row;
        const char* rowText;
    };
    const Case cases[] = {
        {"declined", "MAR\ryN", [](TestStation&) {}, 9, "NOTHING HAS BEEN CHANGED."},
        {"this year", "MAR\ry",
         [](TestStation& st) { SetChangedDate(st.Path("MAR_TFC.001"), 2026, 1, 2); }, 7,
         "NOTHING HAS BEEN CHANGED."},
        {"in the archive", "MAR\ry",
         [](TestStation& st) { st.WriteFile("ARCHIVE/2025/MSGLOG.MAR", "OLDER\r\n"); }, 5,
         "ARCHIVE\\2025\\MSGLOG.MAR IS TAKEN TOO."},
    };
    for (const Case& c : cases) {
        TestStation st;
        MakeSecondMarch(st);
        c.prepare(st);
        // Taken after prepare, so the file it puts in the archive belongs to the state that must
        // stay.
        auto before = StationFiles(st);
        st.keys.Type(c.keys);
        EXPECT_EQ(RunClose(st.ctx), 1) << c.what;
        EXPECT_TRUE(st.keys.ScriptDone()) << c.what;
        EXPECT_EQ(st.Row(3), "MAR_TFC.001     MSGLOG.MAR") << c.what;
        EXPECT_EQ(st.Row(c.row), c.rowText) << c.what << "\n" << st.screen().Text();
        EXPECT_NE(st.screen().Text().find("NOTHING HAS BEEN CHANGED."), std::string::npos);
        EXPECT_EQ(StationFiles(st), before) << c.what << "\n" << Describe(StationFiles(st));
    }
}

TEST(Monthend, DecliningTheReinstallKeepsABackupOfTheConfiguration) {
    TestStation st;
    MakeMarch(st);
    // Only Y itself re-installs.
    st.keys.Type("MAR\ry YES\r");
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.Row(1), "WITH THE PROGRAM MASTER DISK INSTALLED IN DRIVE A:,");
    EXPECT_EQ(st.Row(2), "   TYPE    'A:'    <ENTER>     then");
    EXPECT_EQ(st.Row(3), "           'SETUP' <ENTER>");
    auto files = StationFiles(st);
    EXPECT_EQ(files["TFC.CFN"], (FileState{CrLf(MarchConfig()), false}));
    EXPECT_EQ(files["TFC.CBK"].bytes, CrLf(MarchConfig()));
    // count is used because the index operator would add the missing name to the map.
    EXPECT_EQ(files.count("MSGLOG.DTA"), 0u);
    EXPECT_EQ(files.count("#KEEPTFC.001"), 0u);
    EXPECT_EQ(files.count("CLOSE.PLN"), 0u);
    EXPECT_EQ(files["MSGLOG.MAR"].bytes, LogBytes({1, 2, 3}));
}

// The way on after a declined re-install: monthend run again has nothing left to save
// and offers the re-install once more.
TEST(Monthend, AfterADeclinedReinstallMonthendRunAgainReinstalls) {
    // The first run has taken away the log and the keep files, so the second asks for the month
    // but not for the hard copy, and its script has no y. Row 4, where the list of renames begins,
    // stays blank.
    TestStation st;
    MakeMarch(st);
    st.keys.Type("MAR\ry N\r");
    EXPECT_EQ(RunClose(st.ctx), 0);
    Rerun again(st);
    again.keys.Type("MAR\r Y\r ");
    EXPECT_EQ(RunClose(again.ctx), 0);
    EXPECT_TRUE(again.keys.ScriptDone());
    const Screen& saved = again.keys.ShownAtPrompt("Press any Key...");
    EXPECT_EQ(saved.RowText(4), "");
    EXPECT_EQ(again.keys.ShownAtPrompt("RE-INSTALL WITH OLD CONFIGURATION").RowText(1),
              "AUTO-TFCDESK CAN NOW BE RE-INSTALLED USING THE SAME CONFIGURATION");
    auto files = StationFiles(st);
    EXPECT_EQ(files["TFC.CFN"], (FileState{CrLf(ReinstalledConfig()), true}));
    EXPECT_EQ(files["MSGLOG.DTA"], (FileState{"", true}));
    EXPECT_EQ(files["#KEEPTFC.001"], (FileState{"", true}));
    EXPECT_EQ(files["MSGLOG.MAR"].bytes, LogBytes({1, 2, 3}));
    EXPECT_EQ(files["MAR_TFC.003"].bytes, KeepText(3));
    EXPECT_EQ(files["MSGLOG.OLD"].bytes, LogBytes({1, 2, 3}));
}

// tfcdesk started after a declined re-install makes an empty log; the next close saves
// nothing of it and leaves the saved month's log and MSGLOG.OLD as they were. A log with
// a record in it still stops the close on the taken name.
TEST(Monthend, ALogWithNoWholeRecordBesideTheSavedMonthIsLeftOutOfTheClose) {
    // A record is 73 bytes, so the 40 blanks hold none. Such a log is neither renamed to the taken
    // MSGLOG.MAR nor put in MSGLOG.OLD. With one whole record the log has to be saved, the name is
    // taken, and the close stops with exit code 1.
    struct Case {
        const char* what;
        std::string log;
        int exitCode;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"a part record", std::string(40, ' '), 0},
        {"one record", LogBytes({9}), 1},
    };
    for (const Case& c : cases) {
        TestStation st;
        MakeMarch(st);
        st.keys.Type("MAR\ry N\r");
        ASSERT_EQ(RunClose(st.ctx), 0) << c.what;
        st.WriteFile("MSGLOG.DTA", c.log);
        Rerun again(st);
        // The stopped case ends before the pause after the renames, so its script has nothing
        // beyond the month.
        again.keys.Type(c.exitCode == 0 ? "MAR\r Y\r " : "MAR\r");
        EXPECT_EQ(RunClose(again.ctx), c.exitCode) << c.what;
        EXPECT_TRUE(again.keys.ScriptDone()) << c.what;
        auto files = StationFiles(st);
        EXPECT_EQ(files["MSGLOG.MAR"].bytes, LogBytes({1, 2, 3})) << c.what;
        EXPECT_EQ(files["MSGLOG.OLD"].bytes, LogBytes({1, 2, 3})) << c.what;
        // The re-install keeps a log that is there and only makes it read-only: the 40 bytes of
        // the second case stay in it.
        EXPECT_EQ(files["MSGLOG.DTA"].bytes, c.log) << c.what;
        if (c.exitCode != 0) {
            // The rerun draws on a console of its own; st.Row would look at the screen of the
            // first run.
            EXPECT_EQ(again.ctx.screen.RowText(1),
                      "THE PERIOD'S FILES CANNOT BE SAVED: THESE NAMES ARE TAKEN ALREADY:");
            continue;
        }
        EXPECT_EQ(again.keys.ShownAtPrompt("Press any Key...").RowText(4), "") << c.what;
        EXPECT_EQ(files["MSGLOG.DTA"].readOnly, true) << c.what;
        EXPECT_EQ(files["TFC.CFN"], (FileState{CrLf(ReinstalledConfig()), true})) << c.what;
        EXPECT_FALSE(st.Exists(ClosePlanFileName)) << c.what;
    }
}

// The close must find 30 keep files among 240 unrelated ones and leave the others alone. TEMPDIR
// contains the name of a keep file and is read-only; its text and its flag must both stay.
TEST(Monthend, LargeDirectoryIsClosedWholeAndTempdirIsNoDataFile) {
    TestStation st;
    MakeMarch(st);
    for (int n = 0; n < 240; ++n) st.WriteFile("F" + std::to_string(1000 + n) + ".TXT", "x");
    // Extensions for 4 to 9 have two characters here, such as .04, and those for 10 to 30 have
    // three, such as .010. The saved file keeps whichever it had.
    for (int n = 4; n <= 30; ++n) st.WriteFile("#KEEPTFC.0" + std::to_string(n), KeepText(n));
    st.WriteFile("TEMPDIR", "#KEEPTFC.001\r\n");
    ::chmod(st.Path("TEMPDIR").c_str(), 0444);
    st.keys.Type(CloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    auto files = StationFiles(st);
    for (int n = 4; n <= 30; ++n)
        EXPECT_EQ(files["MAR_TFC.0" + std::to_string(n)].bytes, KeepText(n)) << n;
    EXPECT_EQ(files["TEMPDIR"], (FileState{"#KEEPTFC.001\r\n", true}));
    EXPECT_EQ(files["F1239.TXT"].bytes, "x");
    // A plain close of March leaves eight files; to these come the 240 of type TXT, 27 more saved
    // keep files (4 to 30) and TEMPDIR, 276 in all. A stray file would change the sum.
    EXPECT_EQ(files.size(), 8u + 240 + 27 + 1);
}

// The lock is read-only like the log and the keep files, which the close does unlock, so a close
// that unlocked every read-only file would be caught here.
TEST(Monthend, TheStationsLockIsNoFileOfThePeriod) {
    TestStation st;
    MakeMarch(st);
    st.WriteFile("TFC.LCK", "PROGRAM monthend\r\n");
    ::chmod(st.Path("TFC.LCK").c_str(), 0444);
    st.keys.Type(CloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    // Neither unlocked nor saved under a name of the period.
    EXPECT_EQ(StationFiles(st)["TFC.LCK"], (FileState{"PROGRAM monthend\r\n", true}));
}

// Calls the attribute change directly, on a file that does not exist, and one call gives the line
// twice. F0x23 covers the 23 characters of the first.
TEST(Monthend, FailingAttributeChangesPrintTheirOwnLines) {
    TestStation st;
    st.ctx.screen.SetColour(monthend::BrightWhite, 0);
    SetFileProtection(st.ctx, "NOFILE.DTA", 'U', monthend::ReportProtectionError);
    EXPECT_EQ(st.Row(1), "CASE 2---FILE NOT FOUND");
    EXPECT_EQ(st.Row(2), "CASE 2---FILE NOT FOUND");
    EXPECT_EQ(Colours(st.screen(), 1, 1, 23), "F0x23");
}

// The second line of TFC.CFN names the program directory. The log and keep files are found, saved
// and made new in PROG, while TFC.CFN stays where it was.
TEST(Monthend, PeriodFilesAreClosedInTheProgramDirectoryWhereTfcdeskKeepsThem) {
    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines();
    config[1] = "PROG";
    st.WriteConfig(config);
    st.WriteFile("PROG/MSGLOG.DTA", LogBytes({1}));
    st.WriteFile("PROG/#KEEPTFC.001", KeepText(1));
    st.keys.Type("MAR\r Y\r ");
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_EQ(st.ReadFile("PROG/MSGLOG.MAR"), LogBytes({1}));
    EXPECT_EQ(st.ReadFile("PROG/MSGLOG.OLD"), LogBytes({1}));
    EXPECT_EQ(st.ReadFile("PROG/MAR_TFC.001"), KeepText(1));
    for (const char* name : {"PROG/MSGLOG.DTA", "PROG/#KEEPTFC.001"}) {
        EXPECT_EQ(SizeOf(st.Path(name)), 0) << name;
        EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
    }
    config[7] = " 5 ";
    // Called without PROG, StationFiles does not look into it, so the map must hold TFC.CFN alone:
    // no period file may have landed beside it.
    auto files = StationFiles(st);
    EXPECT_EQ(
        files,
        (std::map<std::string, FileState>{{"TFC.CFN", {CrLf(MonthendLayout(config)), true}}}));
}

// The directory is checked before the first question, so no keys are typed. One entry in the map
// at the end means that no file was added beside TFC.CFN.
TEST(Monthend, MissingProgramDirectoryIsReportedBeforeAnyChange) {
    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines();
    config[1] = "NOWHERE";
    st.WriteConfig(config);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(2), "THE PROGRAM DIRECTORY NOWHERE OF TFC.CFN IS NOT THERE:");
    EXPECT_EQ(st.Row(3), "PATH NOT FOUND");
    EXPECT_EQ(st.Row(5), "NOTHING HAS BEEN CHANGED.  PUT RIGHT THE CAUSE, THEN RE-RUN 'MONTHEND'.");
    EXPECT_EQ(StationFiles(st).size(), 1u);
}

// A directory of TFC.CFN is station data: its control bytes are shown as escapes and a
// long one is cut, so that it can neither drive the terminal nor flood the screen.
TEST(Monthend, ProgramDirectoryWithControlBytesIsShownEscapedAndCut) {
    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines();
    config[1] = "NOWHERE\x1b]0;PWNED\x07\x1b[2J" + std::string(100000, 'X');
    st.WriteConfig(config);
    EXPECT_EQ(RunClose(st.ctx), 1);
    // The directory is shown in 100 characters: 30 for the name with each control byte as a
    // backslash and three octal digits, 67 X and three dots. With the words around it the message
    // has 147 characters and runs over two rows, so rows 2 and 3 are joined before comparing.
    EXPECT_EQ(st.Row(2) + st.Row(3), "THE PROGRAM DIRECTORY NOWHERE\\033]0;PWNED\\007\\033[2J" +
                                         std::string(67, 'X') + "... OF TFC.CFN IS NOT THERE:");
    EXPECT_EQ(st.Row(4), "PATH NOT FOUND");
    EXPECT_EQ(st.screen().Text().find('\x1b'), std::string::npos);
}

// The directory reads fail from each one on in turn. A listing that fails, in the check
// for pending traffic or of the period's files, stops the close before any change: a
// plan from part of a listing would leave keep files unrenamed. Past the listings the
// close is done as ever.
TEST(Monthend, AListingThatFailsStopsTheCloseBeforeAnyChange) {
    std::set<std::string> stops;
    // Each turn takes a new station and lets the listings fail from one read later, until n is
    // past the last read and the close succeeds. The bound of 300 ends the loop if that never
    // happens.
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 300);
        TestStation st;
        MakeMarch(st);
        auto before = StationFiles(st);
        st.keys.Type(CloseKeys);
        int exitCode = 0;
        {
            // The failing disk lives only in this block: the comparisons below list the station
            // themselves and need working reads.
            FailingDisk disk(ListingsFailFrom(n));
            exitCode = RunClose(st.ctx);
        }
        if (exitCode == 0) {
            EXPECT_EQ(StationFiles(st)["MAR_TFC.003"].bytes, KeepText(3)) << n;
            break;
        }
        std::string text = st.screen().Text();
        EXPECT_NE(text.find("FAILED:\nUNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: "), std::string::npos)
            << n << "\n"
            << text;
        EXPECT_NE(text.find(")\n\nNOTHING HAS BEEN CHANGED."), std::string::npos) << n << "\n"
                                                                                  << text;
        EXPECT_EQ(StationFiles(st), before) << n;
        // Several values of n can fail at the same place; the set keeps one entry for each, told
        // apart by the directory and the number of keys read. The 5 are M, A, R, Enter and the
        // hard-copy answer.
        for (int row = 1; row <= ScreenRows; ++row)
            if (st.Row(row).starts_with("LISTING"))
                stops.insert(st.Row(row) + " ANSWERS " +
                             std::to_string(st.keys.AskedScreens().size()));
    }
    // The program directory and the traffic directory before the month is asked, the
    // program directory again once the hard copy is answered.
    EXPECT_EQ(stops, (std::set<std::string>{"LISTING THE FILES OF . FAILED: ANSWERS 0",
                                            "LISTING THE FILES OF TRAFFIC FAILED: ANSWERS 0",
                                            "LISTING THE FILES OF . FAILED: ANSWERS 5"}));
}

// A journal with its first line alone is enough to stop the close. No keys are typed, as this
// comes before the first question, and the journal itself must stay for tfcdesk to work from.
TEST(Monthend, InterruptedRefileOrLoggingIsLeftToTfcdeskBeforeAnyChange) {
    TestStation st;
    MakeMarch(st);
    st.WriteFile(JournalName, "TFC JOURNAL\r\n");
    auto before = StationFiles(st);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(2), "A REFILE OR LOGGING WAS INTERRUPTED: START 'TFCDESK' TO FINISH IT.");
    EXPECT_EQ(st.Row(4), "NOTHING HAS BEEN CHANGED.  PUT RIGHT THE CAUSE, THEN RE-RUN 'MONTHEND'.");
    EXPECT_EQ(StationFiles(st), before);
}

TEST(Monthend, MovedStationIsClosedWhereItsDrivePathsLeadHere) {
    // Both runs name C:\TFC as the program directory, which is taken to be the directory the
    // station is in now. C:\TFC\TRAFFIC lies below it and so leads to TRAFFIC here; D:\TRAFFIC
    // does not, and the close stops.
    for (const char* traffic : {"C:\\TFC\\TRAFFIC", "D:\\TRAFFIC"}) {
        TestStation st;
        MakeMarch(st);
        std::vector<std::string> config = MarchConfig();
        config[1] = "C:\\TFC";
        config[2] = traffic;
        ::chmod(st.Path("TFC.CFN").c_str(), 0644);
        st.WriteConfig(config);
        auto before = StationFiles(st);
        st.keys.Type(CloseKeys);
        if (traffic[0] == 'D') {
            // The traffic still pending there would go unseen: nothing is changed.
            EXPECT_EQ(RunClose(st.ctx), 1);
            EXPECT_EQ(st.Row(1),
                      "THE TRAFFIC DIRECTORY D:\\TRAFFIC OF TFC.CFN IS NOT ON THIS MACHINE.");
            EXPECT_EQ(st.Row(7),
                      "NOTHING HAS BEEN CHANGED.  PUT IT RIGHT, THEN RE-RUN 'MONTHEND'.");
            EXPECT_EQ(StationFiles(st), before);
            continue;
        }
        EXPECT_EQ(RunClose(st.ctx), 0) << st.screen().Text();
        std::map<std::string, FileState> files = StationFiles(st);
        EXPECT_EQ(files["MSGLOG.MAR"].bytes, LogBytes({1, 2, 3}));
        EXPECT_EQ(files["MAR_TFC.003"].bytes, KeepText(3));
        EXPECT_EQ(files["MSGLOG.DTA"].bytes, "");
        // The 32 bytes are the first three lines, 8, 8 and 16 with their line ends. The paths must
        // be written back as they were, not as the places they led to.
        EXPECT_EQ(files["TFC.CFN"].bytes.substr(0, 32),
                  "AAX1AA\r\nC:\\TFC\r\nC:\\TFC\\TRAFFIC\r\n");
        // A drive path used as it stands could create a directory named C: in the station.
        EXPECT_FALSE(st.Exists("C:"));
    }
}
