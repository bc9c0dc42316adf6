// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/station_directories.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/station_lock.h"
#include "support/station.h"

namespace {

std::vector<std::string> ConfigNaming(const std::string& programDirectory) {
    std::vector<std::string> lines = TestStation::ConfigLines();
    lines[1] = programDirectory;
    return lines;
}

std::string LockDirectory(const TestStation& st, const std::string& workingDirectory) {
    WorkingDirectory here(st.Path(workingDirectory));
    std::optional<std::string> directory = StationLockDirectory(here);
    return directory ? FullPath(*directory) : "none";
}

}  // namespace

// The lock lies where the log and the journal are, whichever copy of TFC.CFN a program is
// started beside; where no station is, there is none to take.
TEST(StationLockDirectory, IsTheProgramDirectoryTfcCfnNames) {
    TestStation st;
    std::filesystem::create_directories(st.Path("PROG"));
    st.WriteLines("RELATIVE/TFC.CFN", ConfigNaming("..\\PROG"));
    st.WriteLines("ABSOLUTE/TFC.CFN", ConfigNaming(st.Path("PROG")));
    st.WriteLines("DRIVE/TFC.CFN", ConfigNaming("D:\\TFC"));
    st.WriteLines("HERE/TFC.CFN", ConfigNaming("."));
    st.WriteLines("LOST/TFC.CFN", ConfigNaming("..\\NOWHERE"));
    st.WriteLines("DAMAGED/TFC.CFN", {"AAX1AA"});
    st.WriteFile("CLOSING/CLOSE.PLN", "");
    std::filesystem::create_directories(st.Path("EMPTY"));
    const std::string prog = FullPath(st.Path("PROG"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"RELATIVE", prog},
        {"ABSOLUTE", prog},
        // A station moved over: its program directory's drive path stands for this one.
        {"DRIVE", FullPath(st.Path("DRIVE"))},
        {"HERE", FullPath(st.Path("HERE"))},
        // The start then says what is wrong, holding the lock beside TFC.CFN.
        {"LOST", FullPath(st.Path("LOST"))},
        {"DAMAGED", FullPath(st.Path("DAMAGED"))},
        {"CLOSING", FullPath(st.Path("CLOSING"))},
        {"EMPTY", "none"},
        {"NOT_THERE", "none"},
    };
    for (const auto& [directory, lock] : cases) {
        SCOPED_TRACE(directory);
        EXPECT_EQ(LockDirectory(st, directory), lock);
    }
}

TEST(StationLockDirectory, TwoCopiesOfTfcCfnNamingOneProgramDirectoryShareOneLock) {
    TestStation st;
    std::filesystem::create_directories(st.Path("PROG"));
    st.WriteLines("ONE/TFC.CFN", ConfigNaming("..\\PROG"));
    st.WriteLines("TWO/TFC.CFN", ConfigNaming(st.Path("PROG")));
    StationLock first, second;
    EXPECT_EQ(first.Take(*StationLockDirectory(st.Path("ONE")) + "/TFC.LCK", "tfcdesk", "").result,
              LockResult::Held);
    EXPECT_EQ(second.Take(*StationLockDirectory(st.Path("TWO")) + "/TFC.LCK", "tfcdesk", "").result,
              LockResult::InUse);
    EXPECT_TRUE(st.Exists("PROG/TFC.LCK"));
    EXPECT_FALSE(st.Exists("ONE/TFC.LCK"));
    EXPECT_FALSE(st.Exists("TWO/TFC.LCK"));
}
