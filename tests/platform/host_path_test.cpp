// SPDX-License-Identifier: GPL-3.0-or-later
// A station's paths made paths here: drive paths of a station moved over, and names
// found without regard to case.
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include "support/station.h"

TEST(HostPath, DrivePathsOfAMovedStationAreFoundBelowTheWorkingDirectory) {
    TestStation st;
    st.WriteFile("TRAFFIC/&DALLAS", "");
    st.WriteFile("MSGLOG.DTA", "");
    WorkingDirectory moved(st.dir);
    moved.programDirectory = "C:\\TFC";
    WorkingDirectory root(st.dir);
    root.programDirectory = "c:\\";
    struct Case {
        const WorkingDirectory& wd;
        std::string dosPath;
        std::string expected;  // relative to the station
    } cases[] = {
        {moved, "C:\\TFC", ""},
        {moved, "C:\\TFC\\", ""},
        {moved, "C:\\TFC\\TRAFFIC", "/TRAFFIC"},
        {moved, "c:\\tfc\\traffic\\&dallas", "/TRAFFIC/&DALLAS"},
        {moved, "C:\\TFC\\TRAFFIC\\NEW.TFC", "/TRAFFIC/NEW.TFC"},
        {moved, "C:\\TFC\\MSGLOG.DTA", "/MSGLOG.DTA"},
        {moved, "C:/TFC/TRAFFIC", "/TRAFFIC"},
        // Not below the program directory, or on another drive: not found here.
        {moved, "C:\\TFCX\\TRAFFIC", "/C:/TFCX/TRAFFIC"},
        {moved, "C:\\TRAFFIC", "/C:/TRAFFIC"},
        {moved, "D:\\TFC\\TRAFFIC", "/D:/TFC/TRAFFIC"},
        {root, "C:\\TRAFFIC", "/TRAFFIC"},
        // Without a drive path of the program directory nothing stands for this one.
        {WorkingDirectory(st.dir), "C:\\TFC\\TRAFFIC", "/C:/TFC/TRAFFIC"},
        {moved, "TRAFFIC\\&DALLAS", "/TRAFFIC/&DALLAS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostPath(c.wd, c.dosPath), st.dir + c.expected) << c.dosPath;
    std::vector<std::string> paths;
    EXPECT_EQ(HostPaths(moved, "C:\\TFC\\TRAFFIC", {"&dallas", "NEW.TFC"}, paths), DosError::None);
    EXPECT_EQ(paths,
              (std::vector<std::string>{st.dir + "/TRAFFIC/&DALLAS", st.dir + "/TRAFFIC/NEW.TFC"}));

    // A drive that DEVICES.CFG names stands for its directory, here or elsewhere.
    WorkingDirectory mapped = moved;
    mapped.drives[3] = "OLD D";
    mapped.drives[4] = st.dir + "/TRAFFIC";
    st.WriteFile("OLD D/TRAFFIC/&DENVER", "");
    EXPECT_EQ(HostPath(mapped, "d:\\traffic\\&denver"), st.dir + "/OLD D/TRAFFIC/&DENVER");
    EXPECT_EQ(HostPath(mapped, "D:\\"), st.dir + "/OLD D");
    EXPECT_EQ(HostPath(mapped, "E:\\&DALLAS"), st.dir + "/TRAFFIC/&DALLAS");
    EXPECT_EQ(HostPath(mapped, "C:\\TFC\\TRAFFIC"), st.dir + "/TRAFFIC");
    EXPECT_EQ(HostPath(mapped, "F:\\TRAFFIC"), st.dir + "/F:/TRAFFIC");

    // A folder that is there as written is taken as it is.
    st.WriteFile("C:/TFC/TRAFFIC/&DALLAS", "");
    EXPECT_EQ(HostPath(moved, "C:\\TFC\\TRAFFIC"), st.dir + "/C:/TFC/TRAFFIC");
    EXPECT_EQ(HostPaths(moved, "C:\\TFC\\TRAFFIC", {"&dallas"}, paths), DosError::None);
    EXPECT_EQ(paths, std::vector<std::string>{st.dir + "/C:/TFC/TRAFFIC/&DALLAS"});
}
