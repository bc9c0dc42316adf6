// SPDX-License-Identifier: GPL-3.0-or-later
// The power-cut disk itself: what a cut loses, and what each of its kinds of loss keeps.
#include "support/power_cut_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"
#include "support/station.h"

namespace {

// Appends to the file through the disk in use, synced or not.
void Append(const std::string& path, const std::string& text, bool sync) {
    AppendFile file;
    ASSERT_EQ(file.Open(path), DosError::None);
    ASSERT_EQ(file.Append(text), DosError::None);
    if (sync) {
        ASSERT_EQ(file.Sync(), DosError::None);
    }
    ASSERT_EQ(file.Close(), DosError::None);
}

}  // namespace

// An append not synced is lost whole; with torn tails the first half of it stays (of 5
// bytes, 3). Bytes written over, not appended, are never torn: they go back whole.
TEST(PowerCutDisk, AnUnsyncedAppendIsLostWholeOrTornAtItsTail) {
    for (bool torn : {false, true}) {
        SCOPED_TRACE(torn ? "torn tails" : "whole losses");
        TestStation st;
        st.WriteFile("LOG", "");
        st.WriteFile("RECORDS", "ABCDEFGH");
        {
            PowerCutDisk disk(ChangesFailFrom(0), {.tornTails = torn});
            Append(st.Path("LOG"), "ABC", true);
            Append(st.Path("LOG"), "DEFGH", false);
            RecordFile records;
            ASSERT_EQ(records.Open(st.Path("RECORDS")), DosError::None);
            ASSERT_EQ(records.WriteAt(2, "xyz"), DosError::None);
            ASSERT_EQ(records.WriteAt(8, "IJ"), DosError::None);
            ASSERT_EQ(records.Close(), DosError::None);
            disk.CutPower();
        }
        EXPECT_EQ(st.ReadFile("LOG"), torn ? "ABCDEF" : "ABC");
        EXPECT_EQ(st.ReadFile("RECORDS"), "ABCDEFGH");
    }
}

// A change of a file's mode reaches the disk with a full sync of the file, not with a
// sync of its data alone.
TEST(PowerCutDisk, AnAttributeChangeNotSyncedIsLost) {
    const struct {
        const char* what;
        int (Disk::*sync)(int);
        bool kept;
    } cases[] = {{"no sync", nullptr, false},
                 {"data synced", &Disk::Fdatasync, false},
                 {"synced", &Disk::Fsync, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation st;
        st.WriteFile("TFC.CFN", "config");
        {
            PowerCutDisk disk(ChangesFailFrom(0));
            int fd = disk.Open(st.Path("TFC.CFN").c_str(), O_RDONLY | O_CLOEXEC, 0);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(disk.Fchmod(fd, 0444), 0);
            if (c.sync) {
                ASSERT_EQ((disk.*c.sync)(fd), 0);
            }
            ASSERT_EQ(disk.Close(fd), 0);
            disk.CutPower();
        }
        EXPECT_EQ(IsReadOnly(st.Path("TFC.CFN")), c.kept);
        EXPECT_EQ(st.ReadFile("TFC.CFN"), "config");
    }
}

// A move between two directories, neither synced: on one disk it is undone whole, on one
// that splits moves the file is in neither; the new directory synced keeps it whole.
TEST(PowerCutDisk, AMoveBetweenTwoDirectoriesMayLoseItsArrival) {
    const struct {
        bool split;
        bool syncNew;
        std::map<std::string, std::string> after;
    } cases[] = {{false, false, {{"DEC_TFC.001", "x"}}},
                 {true, false, {}},
                 {true, true, {{"ARCHIVE/DEC_TFC.001", "x"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.split ? "split" : "whole") + (c.syncNew ? ", synced" : ""));
        TestStation st;
        std::filesystem::remove_all(st.Path("TRAFFIC"));
        std::filesystem::create_directory(st.Path("ARCHIVE"));
        st.WriteFile("DEC_TFC.001", "x");
        {
            PowerCutDisk disk(ChangesFailFrom(0), {.splitMoves = c.split});
            ASSERT_EQ(
                disk.Rename(st.Path("DEC_TFC.001").c_str(), st.Path("ARCHIVE/DEC_TFC.001").c_str()),
                0);
            if (c.syncNew) {
                ASSERT_EQ(SyncDirectoryOf(st.Path("ARCHIVE/DEC_TFC.001")), DosError::None);
            }
            disk.CutPower();
        }
        EXPECT_EQ(st.AllFiles(), c.after);
    }
}
