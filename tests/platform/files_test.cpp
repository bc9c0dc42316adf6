// The file changes a close makes: renames that never replace, verified copies, files
// made only where there are none, and the test hook that stops or fails them.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/station.h"

TEST(Files, RenameNeverReplacesAFileOfTheNewName) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", "log");
    st.WriteFile("MSGLOG.JAN", "a year ago");
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.JAN")), 80);
    EXPECT_EQ(st.ReadFile("MSGLOG.JAN"), "a year ago");
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "log");
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.FEB")), 0);
    EXPECT_EQ(st.ReadFile("MSGLOG.FEB"), "log");
    EXPECT_FALSE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.MAR")), 2);
}

TEST(Files, VerifiedCopyReplacesTheTargetWhole) {
    TestStation st;
    std::string log(8000 * 73, 'x');
    st.WriteFile("MSGLOG.DTA", log);
    st.WriteFile("MSGLOG.OLD", "older");
    EXPECT_EQ(CopyFileVerified(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.OLD")), 0);
    EXPECT_EQ(st.ReadFile("MSGLOG.OLD"), log);
    EXPECT_FALSE(st.Exists("MSGLOG.OLD.$$$"));
    EXPECT_EQ(CopyFileVerified(st.Path("NONE.DTA"), st.Path("MSGLOG.OLD")), 2);
    ::chmod(st.Path("MSGLOG.OLD").c_str(), 0444);
    EXPECT_EQ(CopyFileVerified(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.OLD")), 5);
    EXPECT_EQ(st.ReadFile("MSGLOG.OLD"), log);
}

TEST(Files, CreateFileIfMissingLeavesAnExistingFileAlone) {
    TestStation st;
    EXPECT_EQ(CreateFileIfMissing(st.Path("#KEEPTFC.001")), 0);
    EXPECT_EQ(FileSize(st.Path("#KEEPTFC.001")), 0);
    st.WriteFile("MSGLOG.DTA", "records");
    EXPECT_EQ(CreateFileIfMissing(st.Path("MSGLOG.DTA")), 0);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "records");
    EXPECT_EQ(CreateFileIfMissing(st.Path("TRAFFIC")), 5);
    EXPECT_EQ(CreateFileIfMissing(st.Path("NODIR/#KEEPTFC.001")), 2);
}

TEST(Files, ChangeFaultFailsOrStopsTheChosenChangeOnly) {
    TestStation st;
    st.WriteFile("A", "a");
    // The temporary file, then its rename over A; the second change fails.
    SetFileChangeFault(2, FileChangeFault::Fail);
    EXPECT_EQ(ReplaceFile(st.Path("A"), "b"), 39);
    EXPECT_EQ(st.ReadFile("A"), "a");
    EXPECT_FALSE(st.Exists("A.$$$"));
    EXPECT_EQ(FileChangesCounted(), 2);
    EXPECT_EQ(ReplaceFile(st.Path("A"), "c"), 0);
    EXPECT_EQ(st.ReadFile("A"), "c");

    // A stop comes before the change: the temporary file is whole, A is as it was.
    SetFileChangeFault(2, FileChangeFault::Stop);
    EXPECT_THROW((void)ReplaceFile(st.Path("A"), "d"), FileChangesStopped);
    EXPECT_EQ(st.ReadFile("A"), "c");
    EXPECT_EQ(st.ReadFile("A.$$$"), "d");
    SetFileChangeFault(1, FileChangeFault::Stop);
    EXPECT_THROW((void)RenameFile(st.Path("A"), st.Path("B")), FileChangesStopped);
    EXPECT_TRUE(st.Exists("A"));
    ClearFileChangeFault();
    EXPECT_EQ(RemoveFile(st.Path("A")), 0);
    EXPECT_EQ(FileChangesCounted(), 1);
}

TEST(Files, DrivePathsOfAMovedStationAreFoundBelowTheWorkingDirectory) {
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
    EXPECT_EQ(HostPaths(moved, "C:\\TFC\\TRAFFIC", {"&dallas", "NEW.TFC"}),
              (std::vector<std::string>{st.dir + "/TRAFFIC/&DALLAS", st.dir + "/TRAFFIC/NEW.TFC"}));

    // A folder that is there as written is taken as it is.
    st.WriteFile("C:/TFC/TRAFFIC/&DALLAS", "");
    EXPECT_EQ(HostPath(moved, "C:\\TFC\\TRAFFIC"), st.dir + "/C:/TFC/TRAFFIC");
    EXPECT_EQ(HostPaths(moved, "C:\\TFC\\TRAFFIC", {"&dallas"}),
              std::vector<std::string>{st.dir + "/C:/TFC/TRAFFIC/&DALLAS"});
}
