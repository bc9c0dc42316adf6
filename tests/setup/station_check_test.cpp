// SPDX-License-Identifier: GPL-3.0-or-later
// tfcsetup --check on stations laid out in each test.
#include "setup/station_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/close_plan.h"
#include "platform/files.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

std::vector<std::string> MovedConfig() {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS"});
    lines[1] = "C:\\TFC";
    lines[2] = "C:\\TFC\\TRAFFIC";
    lines[6] = "002";
    return lines;
}

// Returns the sorted paths of what lies below the station. Comparing two such lists shows whether
// a check created or removed something; the bytes of the files are not compared.
std::vector<std::string> FilesBelow(const TestStation& st) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(st.dir))
        names.push_back(entry.path().string());
    // Directory iteration has no fixed order, so two lists of the same files could differ without
    // the sort.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(StationCheck, MovedStationIsListedWithWhatItHolds) {
    TestStation st;
    st.WriteConfig(MovedConfig());
    // Three whole records and the first 8 bytes of a fourth. The report must count 3 with 0003 as
    // the last serial, and give the 8 bytes in a note.
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}) + "0004 AAX");
    st.WriteFile("#KEEPTFC.001", "1234");
    // This is the current keep file because MovedConfig sets its number to 002, not because it is
    // the last by name.
    st.WriteFile("#KEEPTFC.002", "12");
    st.WriteFile("TRAFFIC/&DALLAS", "123");
    st.WriteFile("TRAFFIC/&DALLAS.SNT", "");
    // ZULU is not in the list of destinations, so its file is listed and noted without stopping
    // tfcdesk. Its one byte also tests the singular BYTE.
    st.WriteFile("TRAFFIC/&ZULU", "1");
    std::vector<std::string> before = FilesBelow(st);
    StationCheck check = CheckStation(WorkingDirectory(st.dir));
    std::string dir = FullPath(st.dir);
    EXPECT_EQ(check.lines,
              (std::vector<std::string>{
                  "THE STATION IN " + dir,
                  "TFC.CFN            READ: CALL SIGN AAX1AA, OPERATOR'S INITIALS ABC",
                  "DESTINATIONS       4: DALLAS FILED MAILED PHONED",
                  "PROGRAM DIRECTORY  C:\\TFC IS " + dir,
                  "TRAFFIC DIRECTORY  C:\\TFC\\TRAFFIC IS " + dir + "/TRAFFIC",
                  "MSGLOG.DTA         3 RECORDS, THE LAST SERIAL NUMBER 0003",
                  "KEEP FILES         #KEEPTFC.001, 4 BYTES",
                  "                   #KEEPTFC.002, 2 BYTES, THE CURRENT ONE",
                  "DESTINATION FILES  &DALLAS, 3 BYTES",
                  "                   &DALLAS.SNT, 0 BYTES",
                  "                   &ZULU, 1 BYTE",
                  "",
                  "NOTHING HERE STOPS tfcdesk.",
                  "NOTES:",
                  "  MSGLOG.DTA ENDS IN 8 BYTES THAT ARE NO WHOLE RECORD; THEY ARE NOT READ.",
                  "  &ZULU BELONGS TO NO DESTINATION OF TFC.CFN: F3 ADDS ZULU TO THE LIST.",
              }));
    EXPECT_FALSE(check.stopsTfcdesk);
    EXPECT_EQ(FilesBelow(st), before);
}

TEST(StationCheck, WhatWouldStopTfcdeskIsNamed) {
    std::vector<std::string> damaged = MovedConfig();
    // Dropping the last line takes PHONED away, so the list no longer agrees with its count.
    damaged.pop_back();
    std::vector<std::string> lost = MovedConfig();
    // Unlike C:\TFC\TRAFFIC, which is found as TRAFFIC below the station, this path does not lie
    // under the program directory C:\TFC and leads nowhere.
    lost[2] = "D:\\TRAFFIC";
    struct Case {
        std::vector<std::string> config;
        const char* extra;  // a file or directory the station has besides
        std::string stop;
    } cases[] = {
        {{}, nullptr, "TFC.CFN NOT FOUND: THIS IS NO STATION YET; 'tfcsetup' MAKES ONE."},
        {damaged, nullptr,
         "TFC.CFN: THE LIST OF DESTINATIONS IS DAMAGED (ITS COUNT, ITS LINES, PHONED LAST)."},
        {lost, nullptr, "THE TRAFFIC DIRECTORY D:\\TRAFFIC OF TFC.CFN IS NOT ON THIS MACHINE."},
        {MovedConfig(), ClosePlanFileName,
         "A MONTH-END CLOSE IS NOT FINISHED (CLOSE.PLN): RUN 'monthend' TO FINISH IT."},
        {MovedConfig(), "MSGLOG.DTA/",
         "MSGLOG.DTA CANNOT BE READ (ACCESS DENIED): THE LOG COMMANDS AND THE REFILE END THE "
         "PROGRAM."},
    };
    for (const Case& c : cases) {
        TestStation st;
        // An empty config means that no TFC.CFN is written, which is the case of a directory that
        // is no station yet.
        if (!c.config.empty()) st.WriteConfig(c.config);
        // A name ending in a slash is made as a directory. One standing in the place of MSGLOG.DTA
        // makes the log unreadable whoever runs the test, as file permissions would not for root.
        if (c.extra && std::string(c.extra).ends_with('/'))
            std::filesystem::create_directory(st.Path(c.extra));
        else if (c.extra)
            st.WriteFile(c.extra, "");
        std::vector<std::string> before = FilesBelow(st);
        StationCheck check = CheckStation(WorkingDirectory(st.dir));
        EXPECT_TRUE(check.stopsTfcdesk) << c.stop;
        auto at = std::find(check.lines.begin(), check.lines.end(), "WHAT STOPS tfcdesk:");
        // The reason is read from the line after the heading, so the heading must be found before
        // the iterator is moved on.
        ASSERT_NE(at, check.lines.end()) << c.stop;
        EXPECT_EQ(*(at + 1), "  " + c.stop);
        EXPECT_EQ(FilesBelow(st), before) << c.stop;
    }
}
