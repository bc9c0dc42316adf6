// SPDX-License-Identifier: GPL-3.0-or-later
#include "monthend/month_station.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "base/number_text.h"
#include "platform/files.h"
#include "support/log_files.h"

// The count starts at column 15 whatever the name: "DALLAS ," has 8 characters and is filled with
// blanks to 14. A name of more than 12 characters would lose its comma to the resize.
std::string DestinationLine(const std::string& name, int count) {
    std::string line = name + " ,";
    line.resize(14, ' ');
    return line + NumberText(count);
}

std::vector<std::string> MarchConfig() {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS", "DENVER"});
    lines[6] = "003";
    lines[16] = DestinationLine("DALLAS", 3);
    lines[17] = DestinationLine("DENVER", 1);
    return lines;
}

std::vector<std::string> MonthendLayout(std::vector<std::string> lines) {
    for (size_t i = 16; i < lines.size(); ++i) {
        size_t blank = lines[i].find(' ');
        // The search starts at the blank after the name, passes blanks and commas to the first
        // digit, then steps back one to keep the blank that leads the count: for DALLAS with 3 it
        // returns " 3 ". The name must have a blank before its comma; a line already in the new
        // layout would get a second comma.
        std::string count = lines[i].substr(lines[i].find_first_not_of(" ,", blank) - 1);
        lines[i] = lines[i].substr(0, blank) + ",";
        lines[i].resize(14, ' ');
        lines[i] += count;
    }
    return lines;
}

// Built from fresh lines, not from MarchConfig, so the expected counts and keep-file extension are
// not those of March.
std::vector<std::string> ReinstalledConfig() {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS", "DENVER"});
    lines[7] = " 5 ";
    return MonthendLayout(lines);
}

std::string KeepText(int n) {
    return CrLf({"*** DALLAS     (TRANSMITTED AS: AAX1AA NR 000" + std::to_string(n) + ")",
                 "DE AAX9ZZ NR 0123  ", "NNNN "});
}

void MakeMarch(TestStation& st) {
    st.WriteConfig(MarchConfig());
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    // One record fewer than the log, so a test can tell whether the close replaced this file.
    st.WriteFile("MSGLOG.OLD", LogBytes({1, 2}));
    for (int n = 1; n <= 3; ++n) st.WriteFile("#KEEPTFC.00" + std::to_string(n), KeepText(n));
    st.WriteFile("TRAFFIC/&DALLAS.SNT", KeepText(1));
    // Permissions come last, since a read-only file could not be written again.
    for (const char* name :
         {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001", "#KEEPTFC.002", "#KEEPTFC.003"})
        ::chmod(st.Path(name).c_str(), 0444);
}

void MakeSecondMarch(TestStation& st) {
    MakeMarch(st);
    st.clock.SetDate(2026, 4, 1);
    st.WriteFile("MSGLOG.MAR", LogBytes({7, 8}));
    st.WriteFile("MAR_TFC.001", "A YEAR AGO\r\n");
    // Writing a file sets its time of change, so the date is put back afterwards.
    for (const char* name : {"MSGLOG.MAR", "MAR_TFC.001"})
        SetChangedDate(st.Path(name), 2025, 3, 31);
}

void MakeSecondMarchInItsOwnProgramDirectory(TestStation& st) {
    MakeSecondMarch(st);
    std::filesystem::create_directory(st.Path("PROG"));
    // A rename keeps times and permissions, so last year's dates and the read-only flags survive
    // the move.
    for (const char* name : {"MSGLOG.DTA", "MSGLOG.OLD", "#KEEPTFC.001", "#KEEPTFC.002",
                             "#KEEPTFC.003", "MSGLOG.MAR", "MAR_TFC.001"})
        std::filesystem::rename(st.Path(name), st.Path(std::string("PROG/") + name));
    std::vector<std::string> config = MarchConfig();
    config[1] = "PROG";
    ::chmod(st.Path("TFC.CFN").c_str(), 0644);
    st.WriteConfig(config);
    ::chmod(st.Path("TFC.CFN").c_str(), 0444);
}

void SetChangedDate(const std::string& path, int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // -1 lets mktime find out whether daylight saving time holds on that day.
    local.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::map<std::string, FileState> StationFiles(const TestStation& st, const std::string& program) {
    std::map<std::string, FileState> files;
    auto add = [&](const std::filesystem::directory_entry& entry) {
        if (!entry.is_regular_file()) return;
        std::string name = std::filesystem::relative(entry.path(), st.dir).string();
        files[name] = {st.ReadFile(name), IsReadOnly(entry.path().string())};
    };
    for (const auto& entry : std::filesystem::directory_iterator(st.dir)) add(entry);
    // Of the directories below the station only these two are looked into; files under TRAFFIC
    // stay out of the comparison.
    for (const std::string& below : {std::string("ARCHIVE"), program})
        if (!below.empty() && std::filesystem::is_directory(st.Path(below)))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(st.Path(below)))
                add(entry);
    return files;
}

std::string Describe(const std::map<std::string, FileState>& files) {
    std::string text;
    for (const auto& [name, state] : files)
        text += name + (state.readOnly ? " ro " : " rw ") + std::to_string(state.bytes.size()) +
                " bytes\n";
    return text;
}
