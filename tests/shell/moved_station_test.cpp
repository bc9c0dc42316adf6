// SPDX-License-Identifier: GPL-3.0-or-later
// A station moved over from its old machine as it was: TFC.CFN names C:\TFC and
// C:\TFC\TRAFFIC, the files have upper-case names, CR LF lines and code page 437 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "shell/run_desk.h"
#include "support/log_files.h"
#include "support/messages.h"
#include "support/station.h"

namespace {

// Every file below the station's directory by its path there.
std::map<std::string, std::string> AllFiles(const TestStation& st) {
    std::map<std::string, std::string> files;
    // Folders get no entry of their own, so comparing two of these maps shows a file made,
    // removed, renamed or changed, but not a folder left empty. File modes are not compared
    // either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(st.dir))
        if (entry.is_regular_file()) {
            std::string name = std::filesystem::relative(entry.path(), st.dir).string();
            files[name] = st.ReadFile(name);
        }
    return files;
}

std::vector<std::string> MovedConfig(const std::string& trafficDirectory = "C:\\TFC\\TRAFFIC") {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS", "DENVER"});
    lines[1] = "C:\\TFC";
    lines[2] = trafficDirectory;
    return lines;
}

// The TO line holds the bytes 0x82 and 0x84, which are not valid UTF-8 as they stand, so
// converting the text on the way shows up in the byte comparisons. A hex escape takes in every hex
// digit after it: the space and the L end these two, but a letter from A to F would be swallowed.
const std::string Waiting =
    CrLf({"DE AAX1AA NR 0002 ", "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO CAF\x82 \x84LM ", "GR 2 ",
          "BT ", "TWO WORDS ", "BT ", " ", "NNNN "});

}  // namespace

TEST(MovedStation, StartsRefilesAndLogsWithItsFilesAsTheyWere) {
    TestStation st;
    std::filesystem::remove(st.Path("TRAFFIC"));
    st.WriteConfig(MovedConfig());
    // The log ends at serial 2, so the message filed below must go out as number 0003.
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
    st.WriteFile("#KEEPTFC.001", Waiting);
    st.WriteFile("TRAFFIC/&DALLAS", Waiting);
    st.WriteFile("TRAFFIC/&DENVER.SNT", Waiting);
    st.WriteLines("TRAFFIC/MSGS.TFC", GoodMessage());
    // Taken after the last file is set up and before the run, so that whatever differs later was
    // done by the program.
    std::map<std::string, std::string> before = AllFiles(st);

    // R F; N: the traffic waiting for DALLAS needs no renaming; the file, the time; Q.
    st.keys.Idle(1).Type("RFN").Type("msgs.tfc\r211600\r").Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0) << st.screen().Text();
    EXPECT_TRUE(st.keys.ScriptDone());

    std::map<std::string, std::string> after = AllFiles(st);
    const std::string refiled =
        CrLf({"DE AAX1AA NR 0003 ", "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO AAX9YY ", "GR 3 ", "BT ",
              "ONE TWO THREE ", "BT ", " ", "NNNN "});
    // The new message goes behind the one already waiting, whose bytes must not change. Indexing
    // the map gives an empty string for a file that is gone, so that too is a mismatch here.
    EXPECT_EQ(after["TRAFFIC/&DALLAS"], Waiting + refiled);
    EXPECT_TRUE(after["#KEEPTFC.001"].starts_with(Waiting + "*** DALLAS     (TRANSMITTED AS: "
                                                            "AAX1AA NR 0003)\r\n"));
    EXPECT_EQ(after["MSGLOG.DTA"].substr(0, 2 * LogRecordLength), LogBytes({1, 2}));
    // Records have a fixed length, so the third begins at twice LogRecordLength, and its first
    // four characters are the serial number.
    EXPECT_EQ(after["MSGLOG.DTA"].substr(2 * LogRecordLength, 4), "0003");
    // The refile made those changes and removed the edited file; Q wrote TFC.CFN back
    // with the old machine's paths; nothing else was touched, made or renamed.
    for (const char* changed : {"TRAFFIC/&DALLAS", "#KEEPTFC.001", "MSGLOG.DTA"}) {
        // Their contents were checked above, so they leave both maps. What remains must match byte
        // for byte, TFC.CFN and &DENVER.SNT included.
        before.erase(changed);
        after.erase(changed);
    }
    // Taken from the earlier map only: if the program had left the edited file in place, the later
    // map would still hold it and the comparison would fail.
    before.erase("TRAFFIC/MSGS.TFC");
    EXPECT_EQ(after, before);
}

// Each case has its own advice: a drive that stands for nothing here, a folder missing below the
// station's directory, and a drive whose directory does not exist. In all of them the start ends
// with exit code 1 and the files stay as they were.
TEST(MovedStation, TrafficDirectoryNotFoundHereStopsTheStartNamingIt) {
    struct Case {
        std::string trafficDirectory;
        std::string driveD;  // what DEVICES.CFG maps D: to
        std::vector<std::string> rows;
    } cases[] = {
        {"D:\\TRAFFIC",
         "",
         {"THE TRAFFIC DIRECTORY D:\\TRAFFIC OF TFC.CFN IS NOT ON THIS MACHINE.",
          "HERE C:\\TFC STANDS FOR THIS DIRECTORY; ONLY FOLDERS BELOW IT ARE FOUND.",
          "PUT THE TRAFFIC FILES IN A FOLDER HERE, AND ITS NAME ON LINE 3 OF TFC.CFN.",
          "OR NAME THE DIRECTORY THAT D: STANDS FOR IN DEVICES.CFG: drive_d = DIRECTORY"}},
        {"C:\\TFC\\INBOX",
         "",
         {"THE TRAFFIC DIRECTORY C:\\TFC\\INBOX OF TFC.CFN IS NOT THERE:",
          "IT STANDS FOR THE FOLDER INBOX HERE, WHICH DOES NOT EXIST.",
          "COPY IT OVER FROM THE OLD MACHINE, OR NAME ANOTHER FOLDER ON LINE 3 OF TFC.CFN."}},
        {"D:\\TRAFFIC",
         "/nonexistent/d",
         {"THE TRAFFIC DIRECTORY D:\\TRAFFIC OF TFC.CFN IS NOT THERE:",
          "IT STANDS FOR /nonexistent/d/TRAFFIC BY drive_d OF DEVICES.CFG,",
          "WHICH DOES NOT EXIST.  COPY IT OVER FROM THE OLD MACHINE, CHANGE drive_d,",
          "OR NAME ANOTHER DIRECTORY ON LINE 3 OF TFC.CFN."}},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.WriteConfig(MovedConfig(c.trafficDirectory));
        st.WriteFile("MSGLOG.DTA", LogBytes({1}));
        // The drives count from A: at 0, so index 3 is D:.
        st.ctx.workingDirectory.drives[3] = c.driveD;
        std::map<std::string, std::string> before = AllFiles(st);
        EXPECT_EQ(RunDesk(st.ctx), 1);
        int row = 1;
        for (const std::string& expected : c.rows)
            EXPECT_EQ(st.Row(row++), expected) << c.trafficDirectory;
        // The row follows the length of the advice. With four lines of advice this hint is on row
        // 5, row becomes 6, and the ++row below puts the last line on row 7; with three lines they
        // are on rows 4 and 6.
        EXPECT_EQ(st.Row(row++),
                  "(TFC.CFN IS READ-ONLY BETWEEN RUNS: chmod u+w TFC.CFN BEFORE EDITING IT.)");
        EXPECT_EQ(st.Row(++row), "PROGRAM TERMINATED");
        EXPECT_EQ(Colours(st.screen(), 1, 1, 4), "E1x4");
        EXPECT_EQ(Colours(st.screen(), 2, 1, 4), "71x4");
        EXPECT_EQ(AllFiles(st), before);
        // AllFiles does not see an empty folder, so a folder made by taking the old path literally
        // needs this check of its own.
        EXPECT_FALSE(st.Exists("C:"));
    }
}

TEST(MovedStation, DriveNamedInDevicesCfgLeadsToItsDirectory) {
    TestStation st;
    st.WriteConfig(MovedConfig("D:\\TRAFFIC"));
    // D:\TRAFFIC has to lead here once D: stands for OLD-D. This is the only traffic file the test
    // writes, so the count of 1 for DALLAS below can come from nowhere else.
    st.WriteFile("OLD-D/TRAFFIC/&DALLAS", Waiting);
    st.ctx.workingDirectory.drives[3] = st.Path("OLD-D");
    st.keys.Idle(1).Type("T").Type("S").Type(" ").Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0) << st.screen().Text();
    EXPECT_EQ(st.keys.ShownAtPrompt("Press any key").RowText(3), "           DALLAS  :   1 R");
}
