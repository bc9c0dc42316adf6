// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/station_config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "console/kit.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// Runs LoadStationConfig and SaveStationConfig on a TestStation and compares the outcome in three
// places: the config in the context, the screen, and the bytes of TFC.CFN. Load tests go through
// LoadEnds, which turns a ProgramEnd into a number, while a save answers with a bool. Where the
// code will wait for a key, the test queues one with keys.Type before the call, and AskedScreens
// then gives the screen at that question. Line counts from 1 as the file's lines do, so
// Line(lines, 11) is lines[10], and it checks no range.
std::string& Line(std::vector<std::string>& lines, int number) {
    return lines[number - 1];
}

// Runs the load; returns the exit code when it ended the program, -1 when it returned.
int LoadEnds(TestStation& st, ConfigLoadResult* result = nullptr) {
    try {
        ConfigLoadResult r = LoadStationConfig(st.ctx);
        // Written only on a normal return, so after a ProgramEnd the caller's variable keeps its
        // earlier value.
        if (result) *result = r;
        return -1;
    } catch (const ProgramEnd& end) {
        // Other exceptions pass through and fail the test.
        return end.exitCode;
    }
}

const std::vector<Tone> Alarm = {{500, 1}, {360, 1}, {500, 1}, {360, 1}, {500, 1}, {360, 1}};

// The sizes are compared first, which keeps b[i] in range in the loop.
bool SameTones(const std::vector<Tone>& a, const std::vector<Tone>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].frequency != b[i].frequency || a[i].ticks != b[i].ticks) return false;
    return true;
}

}  // namespace

TEST(LoadStationConfig, FillsTheConfigAndClearsInPromptColours) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"W1AW", "K1ABC"});
    // The spaces around the numbers must not matter. 12 is C in hexadecimal and 4 stays 4, which
    // gives the C4 expected of the cleared cells below.
    Line(lines, 11) = " 12 ";
    Line(lines, 13) = " 4 ";
    st.WriteConfig(lines);
    // Emptied so that the values checked afterwards can only have come from the file.
    st.ctx.config = StationConfig{};
    st.ctx.screen.Print("old text");
    ConfigLoadResult result{};
    EXPECT_EQ(LoadEnds(st, &result), -1);
    EXPECT_EQ(result, ConfigLoadResult::Loaded);
    EXPECT_EQ(st.ctx.config.stationCall, "AAX1AA");
    // The file lists W1AW first, yet K1ABC is expected at index 0: the loaded list is in name
    // order, not file order.
    EXPECT_EQ(st.ctx.config.destinations[0].name, "K1ABC");
    EXPECT_EQ(st.ctx.config.maxKeepFileBytes, 100000);
    EXPECT_EQ(st.Row(1), "");
    EXPECT_EQ(Colours(st.screen(), 1), "C4x80");
    EXPECT_EQ(Colours(st.screen(), 25), "C4x80");
}

TEST(LoadStationConfig, MissingFileChangesNothing) {
    TestStation st;
    st.ctx.screen.Print("old text");
    ConfigLoadResult result{};
    EXPECT_EQ(LoadEnds(st, &result), -1);
    // A missing file is a normal return with its own result, not an end of the program, and the
    // text on the screen stays.
    EXPECT_EQ(result, ConfigLoadResult::NotFound);
    EXPECT_EQ(st.Row(1), "old text");
    EXPECT_EQ(st.ctx.config.stationCall, "AAX1AA");
}

TEST(LoadStationConfig, UnreadableFileStopsWithTheErrorNumber) {
    TestStation st;
    // A directory of that name exists but cannot be read as a file, which tells this case apart
    // from a missing file.
    std::filesystem::create_directory(st.Path("TFC.CFN"));
    EXPECT_EQ(LoadEnds(st), 1);
    EXPECT_EQ(st.Row(1), " 5");
    EXPECT_EQ(st.Row(2), "STOP ERNO:");
}

TEST(LoadStationConfig, BadDestinationPartShowsTheConfigurationErrorScreen) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 9) = " 0 ";  // the alarm sounds even with the sound off
    // Only the last destination line is replaced; the header before it still loads, so the failure
    // comes from the destination part.
    lines.back() = "PHONEDX ,      0 ";
    st.WriteConfig(lines);
    st.keys.Type("x");
    EXPECT_EQ(LoadEnds(st), 1);
    ASSERT_EQ(st.keys.AskedScreens().size(), 1u);
    // The screen as it was when the key was asked for. The live screen has moved on by now: its
    // row 1 reads PROGRAM TERMINATED.
    const Screen& shown = st.keys.AskedScreens()[0].screen;
    EXPECT_EQ(shown.RowText(1), "ERROR IN 'TFC.CFN' FILE.");
    EXPECT_EQ(Colours(shown, 1, 1, 24), "E1x24");
    EXPECT_EQ(shown.RowText(2), "");
    EXPECT_EQ(shown.RowText(3), "THIS ERROR IS USUALLY THE RESULT OF INCORRECTLY EDITING THIS");
    EXPECT_EQ(Colours(shown, 3, 1, 10), "71x10");
    EXPECT_EQ(shown.RowText(4), "FILE, WHICH IS NORMALLY MADE A 'READ-ONLY' FILE TO PREVENT");
    EXPECT_EQ(shown.RowText(5), "SUCH ACTIVITIES.  DESTINATION FILE NAMES SHOULD ONLY BE ADDED");
    // The row has 48 + 5 + 8 = 61 columns; the marked five, columns 49 to 53, are the word ONLY
    // and the space after it.
    EXPECT_EQ(Colours(shown, 5, 1, 61), "71x48 E1*x5 71x8");
    EXPECT_EQ(shown.RowText(6), "OR DELETED USING THE MAIN-MENU OPTION 'F3'.");
    EXPECT_EQ(shown.RowText(7), "");
    EXPECT_EQ(shown.RowText(8), "Press any key...  _");
    ASSERT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(SameTones(st.speaker.sequences[0], Alarm));
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(LoadStationConfig, DamagedHeaderShowsTheErrorScreenInTheColoursItHas) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines();
    lines.resize(6);  // ends before the colours
    st.WriteConfig(lines);
    // With no colours in the context and none reached in the file, the title comes out as E0
    // instead of the E1 of the test before.
    st.ctx.config = StationConfig{};
    st.keys.Type("x");
    EXPECT_EQ(LoadEnds(st), 1);
    const Screen& shown = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(shown.RowText(1), "ERROR IN 'TFC.CFN' FILE.");
    EXPECT_EQ(Colours(shown, 1, 1, 24), "E0x24");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(LoadStationConfig, CountLargerThanTheLinesShowsTheErrorScreen) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"W1AW"});
    Line(lines, 16) = " 5 ";
    st.WriteConfig(lines);
    st.keys.Type("x");
    EXPECT_EQ(LoadEnds(st), 1);
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1), "ERROR IN 'TFC.CFN' FILE.");
}

TEST(SaveStationConfig, WritesTheSortedListAndShowsProgress) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.UseDestinations({"ZULU", "ALPHA"});
    st.ctx.config.destinations[0].sentCount = 2;
    EXPECT_TRUE(SaveStationConfig(st.ctx));
    EXPECT_EQ(st.Row(12), "                        UPDATING FILES... PLEASE WAIT");
    // The text starts after 24 spaces, at column 25. The first 25 cells run up to the space before
    // WAIT, and the last four are WAIT itself.
    EXPECT_EQ(Colours(st.screen(), 12, 25, 29), "E1x25 71*x4");
    std::vector<std::string> lines = TestStation::ConfigLines({"ALPHA", "ZULU"});
    Line(lines, 18) = "ZULU ,         2 ";
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(lines));
    EXPECT_EQ(st.ctx.config.destinations[0].name, "ALPHA");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(st.dir))
        left.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"TFC.CFN", "TRAFFIC"})) << "no temporary file";
}

TEST(SaveStationConfig, OnlyTheTailLoadsAndSavesUnchangedApartFromNumberForm) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines();
    // These four lines hold the usual values with other spacing. The save must write them back in
    // the padded form of ConfigLines, so the whole file equals the default one.
    Line(lines, 8) = "0";
    Line(lines, 9) = "  -1";
    Line(lines, 16) = "3";
    lines[16] = "FILED,0";
    st.WriteConfig(lines);
    ASSERT_EQ(LoadEnds(st), -1);
    // The number is kept as read: sound on is -1 here, not 1.
    EXPECT_EQ(st.ctx.config.settings.soundOn, -1);
    ASSERT_TRUE(SaveStationConfig(st.ctx));
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(TestStation::ConfigLines()));
}

TEST(SaveStationConfig, ReadOnlyFileIsKeptAndTheOperatorTold) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"OLD"});
    st.WriteConfig(lines);
    ::chmod(st.Path("TFC.CFN").c_str(), 0444);
    st.UseDestinations({"NEW"});
    st.keys.Type("x");
    // A refused save returns false after the key and does not end the program, unlike a damaged
    // file at load.
    EXPECT_FALSE(SaveStationConfig(st.ctx));
    const Screen& shown = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(shown.RowText(1), "ERROR WRITING 'TFC.CFN': ACCESS DENIED");
    EXPECT_EQ(shown.RowText(3),
              "THE FILE HAS NOT BEEN CHANGED; THE CHANGES OF THIS SESSION ARE NOT SAVED.");
    EXPECT_EQ(shown.RowText(5), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(lines));
}

TEST(SaveStationConfig, DirectoryInThePlaceOfTheFileIsReported) {
    TestStation st;
    std::filesystem::create_directory(st.Path("TFC.CFN"));
    st.keys.Type("x");
    EXPECT_FALSE(SaveStationConfig(st.ctx));
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1),
              "ERROR WRITING 'TFC.CFN': ACCESS DENIED");
    // The save must not remove the directory to make room for its file.
    EXPECT_TRUE(std::filesystem::is_directory(st.Path("TFC.CFN")));
}

TEST(SaveStationConfig, MissingDirectoryIsReported) {
    TestStation st;
    // This directory is never created, and the save must not create it either, as the last check
    // shows.
    st.ctx.workingDirectory = st.Path("GONE");
    st.keys.Type("x");
    EXPECT_FALSE(SaveStationConfig(st.ctx));
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1),
              "ERROR WRITING 'TFC.CFN': FILE NOT FOUND");
    EXPECT_FALSE(st.Exists("GONE"));
}

TEST(SaveStationConfig, FullDiskIsReportedAndTheOldFileKept) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"OLD"});
    st.WriteConfig(lines);
    st.UseDestinations({"NEW"});
    st.keys.Type("x");
    {
        // The new text goes first to a file beside the old one; here that file cannot take it.
        FullFileDisk disk("TFC.CFN.$$$");
        // The failing disk lives only inside this block, so the checks after it run without it.
        EXPECT_FALSE(SaveStationConfig(st.ctx));
    }
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1), "ERROR WRITING 'TFC.CFN': DISK FULL");
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(lines));
    // The half-made new file has to go as well, not just leave the old one untouched.
    EXPECT_FALSE(st.Exists("TFC.CFN.$$$"));
}
