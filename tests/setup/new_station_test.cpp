// SPDX-License-Identifier: GPL-3.0-or-later
// tfcsetup from the keys to the files of the new station.
#include "setup/new_station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "console/kit.h"
#include "formats/station_config.h"
#include "platform/files.h"
#include "store/device_settings_file.h"
#include "support/failing_disk.h"
#include "support/power_cut_disk.h"
#include "support/station.h"

namespace {

// The result is the code of the ProgramEnd that the run throws: 0 when the station was made, 1
// when it was refused, given up or failed. Other exceptions pass through to the test.
int RunSetup(TestStation& st) {
    try {
        RunNewStation(st.ctx);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
}

// Every file and directory below the station's, with the bytes of the files.
std::map<std::string, std::string> Tree(const TestStation& st) {
    // A directory is marked "/" so that even an empty one shows as a difference, and the sorted
    // map makes two trees comparable whatever order the disk lists them in.
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(st.dir)) {
        std::string name = std::filesystem::relative(entry.path(), st.dir).string();
        tree[name] = entry.is_directory() ? "/" : st.ReadFile(name);
    }
    return tree;
}

// The answers of a whole session up to the destinations, one per question.
const char* Answers = "aax1aa\rjqd\r\r\rn\rm\r50\r";

}  // namespace

TEST(NewStation, AnswersMakeTheStationAndTfcdeskCanReadIt) {
    TestStation st;
    std::filesystem::remove(st.Path("TRAFFIC"));
    // An empty log left by a run that stopped before TFC.CFN is kept as it is.
    st.WriteFile("MSGLOG.DTA", "");
    st.keys.Type(Answers).Type("denver\rdallas\r\r").Type("y");
    EXPECT_EQ(RunSetup(st), 0);
    EXPECT_TRUE(st.keys.ScriptDone());

    std::vector<std::string> config = TestStation::ConfigLines({"DALLAS", "DENVER"});
    config[3] = config[5] = "NONE";
    config[4] = "JQD";
    config[7] = " 5 ";
    config[8] = " 0 ";
    config[9] = "M";
    config[10] = " 15 ";
    config[12] = " 0 ";
    config[14] = " 50 ";
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(config));
    EXPECT_EQ(SizeOf(st.Path("MSGLOG.DTA")), 0);
    EXPECT_EQ(SizeOf(st.Path("#KEEPTFC.001")), 0);
    EXPECT_TRUE(IsDirectory(st.Path("TRAFFIC")));
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001"})
        EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
    EXPECT_FALSE(st.Exists("TFC.CFN.NEW"));
    DeviceSettings devices;
    EXPECT_EQ(LoadDeviceSettings(st.dir, devices), "");
    EXPECT_EQ(devices.printer, std::nullopt);
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(st.Path("TFC.CFN"), lines), DosError::None);
    EXPECT_TRUE(ParseStationConfig(lines).valid);

    // What the operator saw: the questions with their answers, a default standing where
    // Enter took it, the summary, and the end.
    const Screen& last = st.keys.ShownAtPrompt("DESTINATION 3");
    EXPECT_EQ(last.RowText(5), "STATION CALL SIGN: aax1aa");
    EXPECT_EQ(Colours(last, 5, 1, 26), "E1x19 71x7");
    EXPECT_EQ(last.RowText(7), "PROGRAM DIRECTORY (LOG AND KEEP FILES) [.]: .");
    EXPECT_EQ(last.RowText(8), "TRAFFIC DIRECTORY [TRAFFIC]: TRAFFIC");
    EXPECT_EQ(last.RowText(16), "DESTINATION 3: _");
    const Screen& summary = st.keys.ShownAtPrompt("MAKE THE STATION (Y/N)");
    EXPECT_EQ(summary.RowText(1), "THE NEW STATION");
    EXPECT_EQ(summary.RowText(3), "CALL SIGN            AAX1AA");
    EXPECT_EQ(summary.RowText(10), "DESTINATIONS         DALLAS DENVER FILED MAILED PHONED");
    EXPECT_EQ(st.Row(13), "THE STATION AAX1AA HAS BEEN MADE.");
    EXPECT_EQ(st.Row(14), "START 'tfcdesk' IN THIS DIRECTORY TO HANDLE ITS TRAFFIC.");
}

// The files left read-only are the station's own: a link in the place of one (a log
// elsewhere) is taken as it is, and what it leads to keeps its protection.
TEST(NewStation, ReadOnlyFilesLeaveWhatALinkLeadsToAlone) {
    TestStation elsewhere;
    elsewhere.WriteFile("LOG", "");
    TestStation st;
    std::filesystem::create_symlink(elsewhere.Path("LOG"), st.Path("MSGLOG.DTA"));
    st.keys.Type(Answers).Type("\r").Type("Y");
    EXPECT_EQ(RunSetup(st), 0) << st.screen().Text();
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
    EXPECT_TRUE(IsReadOnly(st.Path("#KEEPTFC.001")));
    EXPECT_FALSE(IsReadOnly(elsewhere.Path("LOG")));
}

TEST(NewStation, BadAnswerIsAskedAgainWithItsReasonAndEscWritesNothing) {
    struct Case {
        std::string before;  // the good answers to the questions before
        std::string bad;
        std::string reason;
    } cases[] = {
        {"", "ZZ1AA", "A CALL SIGN BEGINS WITH AA, AB, AC, AE, AF, AG, AL OR NN."},
        {"", "AAX1AA/P", "A CALL SIGN HOLDS ONLY LETTERS AND DIGITS."},
        {"", "AAX1AAAA", "A CALL SIGN HAS 7 CHARACTERS AT MOST."},
        {"", "", "THE STATION NEEDS ITS CALL SIGN."},
        {"AAX1AA\r", "ABCD",
         "INITIALS ARE 1 TO 3 LETTERS, OR --- TO BE ASKED FOR THEM AT EVERY REFILE."},
        {"AAX1AA\rJQD\r", "C:\\TFC",
         "A DRIVE LETTER MEANS NOTHING HERE: NAME A DIRECTORY OF THIS MACHINE."},
        {"AAX1AA\rJQD\r", "old",
         "A STATION'S RECORDS ARE THERE (MSGLOG.DTA): THEY ARE NEVER WRITTEN OVER."},
        {"AAX1AA\rJQD\r\r", "A,B", "TFC.CFN CANNOT HOLD A COMMA HERE."},
        {"AAX1AA\rJQD\r\r", "NOTES", "THAT IS A FILE, NOT A DIRECTORY."},
        {"AAX1AA\rJQD\r\r\r", "X", "ANSWER Y OR N."},
        {"AAX1AA\rJQD\r\r\rY\r", "BLUE", "ANSWER C OR M."},
        {"AAX1AA\rJQD\r\r\rY\rC\r", "1000", "A WHOLE NUMBER FROM 10 TO 999 IS NEEDED."},
        {"AAX1AA\rJQD\r\r\rY\rC\r", "9", "A WHOLE NUMBER FROM 10 TO 999 IS NEEDED."},
        {"AAX1AA\rJQD\r\r\rY\rC\r\r", "LONGNAME", "A NAME HAS 7 CHARACTERS AT MOST."},
        {"AAX1AA\rJQD\r\r\rY\rC\r\r", "phoned", "THIS NAME IS ALREADY IN THE LIST."},
        {"AAX1AA\rJQD\r\r\rY\rC\r\rDALLAS\r", "A/B",
         "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
    };
    // The number of returns in the good answers decides which question the bad one meets: with
    // "AAX1AA\rJQD\r" it is the third, the program directory.
    for (const Case& c : cases) {
        TestStation st;
        // Both files serve single cases: the answer "old" must find OLD in spite of its case and
        // refuse it for the log inside, and NOTES is a file where a directory is wanted.
        st.WriteFile("OLD/MSGLOG.DTA", std::string(73, ' '));
        st.WriteFile("NOTES", "");
        std::map<std::string, std::string> before = Tree(st);
        // After the bad answer Esc leaves at the repeated question, so the last screen asked is
        // the one to look at.
        st.keys.Type(c.before).Type(c.bad + "\r").Type("\x1b");
        EXPECT_EQ(RunSetup(st), 1) << c.bad;
        EXPECT_TRUE(st.keys.ScriptDone()) << c.bad;
        // The reason stands under the answer, and the question comes again under it.
        const Screen& again = st.keys.AskedScreens().back().screen;
        int row = again.Row();
        EXPECT_EQ(again.RowText(row - 1), "  " + c.reason) << c.bad;
        // Only the part up to the colon is compared, since the older row also holds the rejected
        // answer. With the new question on row 7, the reason is on row 6 and the first asking on
        // row 5.
        std::string question = again.RowText(row).substr(0, again.RowText(row).find(':') + 1);
        EXPECT_TRUE(again.RowText(row - 2).starts_with(question)) << again.Text();
        EXPECT_EQ(Colours(again, row - 1, 1, 3), "E1x3") << c.bad;
        // A rejected answer sounds the speaker once, and Esc adds no sound.
        EXPECT_EQ(st.speaker.sequences.size(), 1u) << c.bad;
        EXPECT_EQ(st.Row(1), "NO STATION HAS BEEN MADE.  NOTHING HAS BEEN WRITTEN.");
        // Comparing the whole tree also catches a directory or a temporary file left behind.
        EXPECT_EQ(Tree(st), before) << c.bad;
    }
}

TEST(NewStation, ExistingStationIsRefusedAndNoLeavesItUnmade) {
    for (const char* name : {"TFC.CFN", "tfc.cfn"}) {
        TestStation st;
        st.WriteFile(name, "a station");
        EXPECT_EQ(RunSetup(st), 1);
        EXPECT_EQ(st.Row(1), "A STATION IS SET UP HERE ALREADY: THIS DIRECTORY HOLDS TFC.CFN.");
        EXPECT_EQ(st.Row(2), "TFCSETUP NEVER WRITES OVER A STATION.  NOTHING HAS BEEN CHANGED.");
        EXPECT_EQ(st.ReadFile(name), "a station");
        EXPECT_TRUE(st.keys.ScriptDone());
    }
    TestStation st;
    std::map<std::string, std::string> before = Tree(st);
    st.keys.Type(Answers).Type("\r").Type("n");
    EXPECT_EQ(RunSetup(st), 1);
    EXPECT_EQ(Tree(st), before);
}

// The last question takes Y or N alone, without Enter; another key is no answer, and Esc
// leaves there as at any other question.
TEST(NewStation, MakeTheStationTakesTheKeyAlone) {
    struct Case {
        const char* keys;
        int exitCode;
    } cases[] = {{"Y", 0}, {"n", 1}, {"x\ry", 0}, {"\x1b", 1}};
    for (const Case& c : cases) {
        TestStation st;
        std::map<std::string, std::string> before = Tree(st);
        st.keys.Type(Answers).Type("\r").Type(c.keys);
        EXPECT_EQ(RunSetup(st), c.exitCode) << c.keys;
        EXPECT_TRUE(st.keys.ScriptDone()) << c.keys;
        const Screen& asked = st.keys.ShownAtPrompt("MAKE THE STATION (Y/N)");
        EXPECT_EQ(asked.RowText(asked.Row()), "MAKE THE STATION (Y/N): _") << c.keys;
        if (c.exitCode == 0) {
            EXPECT_TRUE(st.Exists("TFC.CFN")) << c.keys;
        } else {
            EXPECT_EQ(st.Row(1), "NO STATION HAS BEEN MADE.  NOTHING HAS BEEN WRITTEN.");
            EXPECT_EQ(Tree(st), before) << c.keys;
        }
    }
}

TEST(NewStation, StationHalfMadeByAFullDiskIsMadeWholeByTheNextRun) {
    long long changes = 0;
    {
        TestStation counted;
        counted.keys.Type(Answers).Type("\r").Type("Y");
        FailingDisk counting(ChangesFailFrom(0));
        EXPECT_EQ(RunSetup(counted), 0);
        changes = FileOperationsCounted();
    }
    // The change that fails is the last one before TFC.CFN stands: its rename into place.
    auto failAt = [](TestStation& st, long long n) {
        st.keys.Type(Answers).Type("\r").Type("Y");
        FailingDisk disk(ChangesFailFrom(n));
        return RunSetup(st);
    };
    long long rename = changes;
    for (; rename > 0; --rename) {
        TestStation probe;
        if (failAt(probe, rename) == 1 && !probe.Exists("TFC.CFN")) break;
    }
    TestStation st;
    EXPECT_EQ(failAt(st, rename), 1);
    EXPECT_EQ(st.Row(1), "THE STATION COULD NOT BE MADE: TFC.CFN: DISK FULL");
    EXPECT_FALSE(st.Exists("TFC.CFN"));
    EXPECT_FALSE(st.Exists("TFC.CFN.NEW"));
    EXPECT_EQ(SizeOf(st.Path("MSGLOG.DTA")), 0);

    // The next run keeps what is there, a DEVICES.CFG changed meanwhile included.
    st.WriteFile("DEVICES.CFG", "printer = file\r\n");
    st.keys.Type(Answers).Type("\r").Type("Y");
    EXPECT_EQ(RunSetup(st), 0);
    EXPECT_EQ(st.ReadFile("TFC.CFN").substr(0, 8), "AAX1AA\r\n");
    EXPECT_EQ(st.ReadFile("DEVICES.CFG"), "printer = file\r\n");
    EXPECT_TRUE(st.keys.ScriptDone());
}

// Stopped at any of its file changes, by a kill or by a power cut that loses what was not
// synced, or by a power cut once it has said the station is made: the station is there
// whole, or (not yet made) the next run makes it as an uninterrupted one. Its program
// directory is one of its own.
TEST(NewStation, StationStoppedAtEachFileChangeIsMadeWholeByTheNextRun) {
    const std::string answers = "aax1aa\rjqd\rPROG\r\rn\rm\r50\r\rY";
    long long changes = 0;
    std::map<std::string, std::string> expected;
    {
        TestStation counted;
        counted.keys.Type(answers);
        FailingDisk counting(ChangesFailFrom(0));
        EXPECT_EQ(RunSetup(counted), 0);
        changes = FileOperationsCounted();
        expected = Tree(counted);
    }
    ASSERT_GT(changes, 5);
    ASSERT_TRUE(expected.count("PROG/MSGLOG.DTA"));
    for (bool powerCut : {false, true}) {
        for (long long n = 1; n <= changes + (powerCut ? 1 : 0); ++n) {
            bool done = n > changes;
            std::string what =
                (powerCut ? "power cut at change " : "stopped at change ") + std::to_string(n);
            TestStation st;
            st.keys.Type(answers);
            {
                std::unique_ptr<FailingDisk> disk =
                    powerCut ? std::make_unique<PowerCutDisk>(PowerCutAtChange(n))
                             : std::make_unique<FailingDisk>(StopAtChange(n));
                if (done) {
                    EXPECT_EQ(RunSetup(st), 0);
                    static_cast<PowerCutDisk&>(*disk).CutPower();
                } else {
                    EXPECT_THROW(RunSetup(st), FileOperationsStopped) << what;
                }
            }
            if (!done && !st.Exists("TFC.CFN")) {
                st.keys.Type(answers);
                EXPECT_EQ(RunSetup(st), 0) << what << "\n" << st.screen().Text();
            }
            EXPECT_EQ(Tree(st), expected) << what;
        }
    }
}
