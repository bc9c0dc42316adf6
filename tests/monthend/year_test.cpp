// SPDX-License-Identifier: GPL-3.0-or-later
// Two years and a month of closes on one station, the files dated as a disk whose clock
// showed the station's days would date them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/months.h"
#include "monthend/month_station.h"
#include "support/log_files.h"

namespace {

// When each file of the station (by its inode) was last changed.
using Changes = std::map<std::pair<dev_t, ino_t>, timespec>;

Changes LastChanges(const TestStation& st) {
    Changes changes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(st.dir)) {
        struct stat info;
        if (entry.is_regular_file() && ::stat(entry.path().c_str(), &info) == 0)
            changes[{info.st_dev, info.st_ino}] = info.st_mtim;
    }
    return changes;
}

// Gives every file made or changed since `before` the date of the station's clock. A
// renamed file keeps its date, as on any disk.
void DateChangedFiles(TestStation& st, const Changes& before) {
    Date today = st.clock.Today();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(st.dir)) {
        struct stat info;
        if (!entry.is_regular_file() || ::stat(entry.path().c_str(), &info) != 0) continue;
        auto was = before.find({info.st_dev, info.st_ino});
        if (was == before.end() || was->second.tv_sec != info.st_mtim.tv_sec ||
            was->second.tv_nsec != info.st_mtim.tv_nsec)
            SetChangedDate(entry.path().string(), today.year, today.month, today.day);
    }
}

// What tfcdesk leaves of a month of traffic: two log records and a keep file, a second
// one every third month; read-only, as tfcdesk leaves its files when it quits.
void LogAMonth(TestStation& st, int k) {
    Changes before = LastChanges(st);
    std::vector<std::string> names = {"MSGLOG.DTA", "#KEEPTFC.001"};
    if (k % 3 == 0) names.push_back("#KEEPTFC.002");
    for (const std::string& name : names) ::chmod(st.Path(name).c_str(), 0644);
    st.WriteFile("MSGLOG.DTA", LogBytes({2 * k + 1, 2 * k + 2}));
    st.WriteFile("#KEEPTFC.001", "KEEP " + std::to_string(k) + "\r\n");
    if (k % 3 == 0) st.WriteFile("#KEEPTFC.002", "MORE " + std::to_string(k) + "\r\n");
    for (const std::string& name : names) ::chmod(st.Path(name).c_str(), 0444);
    DateChangedFiles(st, before);
}

}  // namespace

TEST(MonthendYear, TwoYearsOfClosesNeedOnlyTheAnswersAndLoseNoFile) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    st.WriteFile("MSGLOG.DTA", "");
    st.WriteFile("#KEEPTFC.001", "");
    // k counts the months from January 2026 to January 2028.
    constexpr int Months = 25;
    for (int k = 0; k < Months; ++k) {
        int year = 2026 + k / 12, month = k % 12 + 1;
        std::string code = MonthsOfTheYear[month].abbreviation;
        st.clock.SetDate(year, month, 20);
        LogAMonth(st, k);
        // Closed on the first day of the next month.
        st.clock.SetDate(month == 12 ? year + 1 : year, month % 12 + 1, 1);
        Changes before = LastChanges(st);
        Rerun close(st);
        // From the second year on, last year's files of the month go to the archive.
        close.keys.Type(code + "\ry" + (k >= 12 ? "Y" : "") + " Y\r ");
        EXPECT_EQ(RunClose(close.ctx), 0) << code << " " << year << "\n" << close.ctx.screen.Text();
        EXPECT_TRUE(close.keys.ScriptDone()) << code << " " << year;
        DateChangedFiles(st, before);
    }

    std::map<std::string, std::string> files = st.AllFiles();
    std::vector<std::string> config = TestStation::ConfigLines({"DALLAS"});
    config[7] = " 5 ";
    std::map<std::string, std::string> expected = {
        {"TFC.CFN", CrLf(MonthendLayout(config))},
        {"MSGLOG.DTA", ""},
        {"#KEEPTFC.001", ""},
        {"MSGLOG.OLD", LogBytes({2 * 24 + 1, 2 * 24 + 2})},
    };
    for (int k = 0; k < Months; ++k) {
        int year = 2026 + k / 12, month = k % 12 + 1;
        std::string code = MonthsOfTheYear[month].abbreviation;
        // The last twelve months stay in the program directory.
        std::string folder = k < Months - 12 ? "ARCHIVE/" + std::to_string(year) + "/" : "";
        expected[folder + "MSGLOG." + code] = LogBytes({2 * k + 1, 2 * k + 2});
        expected[folder + code + "_TFC.001"] = "KEEP " + std::to_string(k) + "\r\n";
        if (k % 3 == 0) expected[folder + code + "_TFC.002"] = "MORE " + std::to_string(k) + "\r\n";
    }
    // The station's lock stays, empty between the programs.
    files.erase("TFC.LCK");
    EXPECT_EQ(files, expected);
}
