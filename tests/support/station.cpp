// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/station.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

// Gives tests a temporary station directory with a matching in-memory context, and helpers to
// fill, read, copy and compare its files. The constructor makes the directory and loads the
// context from StandardConfig, while ConfigLines spells the same settings as file text for
// WriteConfig. File helpers take paths relative to the station and keep bytes exactly as given.
// Other helpers plant traffic outside the traffic directory and turn screen attributes into short
// text for comparison.
std::optional<long long> SizeOf(const std::string& hostPath) {
    long long size = 0;
    if (ReadFileSize(hostPath, size) != DosError::None) return std::nullopt;
    return size;
}

TestStation::TestStation() {
    char pattern[] = "/tmp/tfcstation.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary station");
    dir = pattern;
    std::filesystem::create_directory(dir + "/TRAFFIC");
    ctx.workingDirectory = dir;
    ctx.config = StandardConfig();
    ctx.months = MonthsOfTheYear;
    // The month comes from the virtual clock, so it does not depend on the day the tests run.
    ctx.currentMonth = clock.Today().month;
}

TestStation::~TestStation() {
    // Errors go into this variable because an exception must not leave the destructor.
    std::error_code ignored;
    // Read-only files and directories must not keep the station from being removed; a
    // link is not followed to a file outside.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
        if (!entry.is_symlink(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

// The fifteen fixed lines follow the order of the fields set in StandardConfig; a value changed in
// one must be changed in the other.
std::vector<std::string> TestStation::ConfigLines(const std::vector<std::string>& names) {
    std::vector<std::string> lines = {"AAX1AA",    ".",   "TRAFFIC", "RESERVED4", "ABC",
                                      "RESERVED6", "001", " 0 ",     "-1 ",       "C",
                                      " 14 ",      " 7 ", " 1 ",     " 0 ",       " 100 "};
    std::vector<std::string> all = names;
    all.insert(all.end(), {"FILED", "MAILED", "PHONED"});
    // The count includes the three standard destinations, so one name given makes it 4.
    lines.push_back(" " + std::to_string(all.size()) + " ");
    for (const std::string& n : all) {
        // Pads the name and comma to 14 characters before the count: "MAILED ," is 8 characters
        // and gets six blanks. A name over 12 characters is neither cut nor padded.
        std::string line = n + " ,";
        while (line.size() < 14) line += ' ';
        lines.push_back(line + " 0 ");
    }
    return lines;
}

StationConfig TestStation::StandardConfig(const std::vector<std::string>& names) {
    StationConfig c;
    c.stationCall = "AAX1AA";
    c.programDirectory = ".";
    c.trafficDirectory = "TRAFFIC";
    c.reservedLine4 = "RESERVED4";
    c.operatorInitials = "ABC";
    c.reservedLine6 = "RESERVED6";
    c.keepFileExtension = "001";
    c.titleShowingsLeft = 0;
    c.settings.soundOn = -1;
    c.settings.displayMode = "C";
    c.settings.promptColour = 14;
    c.settings.textColour = 7;
    c.settings.backgroundColour = 1;
    c.reservedLine14 = 0;
    c.maxKeepFileKilobytes = 100;
    // A kilobyte counts as 1000 bytes here, so 100 gives 100000 and not 102400.
    c.maxKeepFileBytes = 100000;
    for (const std::string& n : names) c.destinations.push_back({n, 0});
    c.destinations.push_back({"FILED", 0});
    c.destinations.push_back({"MAILED", 0});
    c.destinations.push_back({"PHONED", 0});
    return c;
}

// Only the destinations are replaced; other settings a test has already changed in the context
// stay as they are.
void TestStation::UseDestinations(const std::vector<std::string>& names) {
    ctx.config.destinations = StandardConfig(names).destinations;
}

void TestStation::WriteConfig(const std::vector<std::string>& lines) {
    WriteFile("TFC.CFN", CrLf(lines));
}

void TestStation::WriteFile(const std::string& relative, const std::string& contents) {
    std::filesystem::path p(Path(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contents;
    // A failed open is caught here too, because writing to a stream that did not open leaves it in
    // a failed state.
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void TestStation::WriteLines(const std::string& relative, const std::vector<std::string>& lines) {
    WriteFile(relative, CrLf(lines));
}

// A missing file and an empty one both give an empty string; Exists tells them apart.
std::string TestStation::ReadFile(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TestStation::CopyFilesOf(const TestStation& other) {
    // The directory is emptied first, as copy_file refuses a target that already exists.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    // The iterator yields a directory before its contents, so each parent is there when a file is
    // copied into it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(other.dir)) {
        std::string copy = Path(entry.path().lexically_relative(other.dir).string());
        if (entry.is_directory()) {
            std::filesystem::create_directory(copy);
        } else {
            std::filesystem::copy_file(entry.path(), copy);
            struct stat st;
            if (::stat(entry.path().c_str(), &st) != 0) continue;
            // Access time comes first, then modification time, as utimensat expects. They are set
            // after the copy, which would otherwise leave fresh times.
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, copy.c_str(), times, 0);
        }
    }
}

bool TestStation::Exists(const std::string& relative) const {
    return std::filesystem::exists(Path(relative));
}

std::map<std::string, std::string> TestStation::AllFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // A link to a regular file passes this test and is listed with its target's bytes, but
        // linked directories are not entered.
        if (!entry.is_regular_file()) continue;
        std::string relative = entry.path().lexically_relative(dir).string();
        files[relative] = ReadFile(relative);
    }
    return files;
}

void PutTrafficOutside(TestStation& st, const std::vector<std::string>& lines) {
    st.WriteLines("ELSEWHERE/OUT.TFC", lines);
    st.WriteLines("OUT.TFC", lines);
    std::filesystem::create_directory(st.Path("TRAFFIC/SUB"));
    // Link targets resolve from the link's own folder, TRAFFIC, so one step up reaches the station
    // directory.
    std::filesystem::create_symlink("../ELSEWHERE/OUT.TFC", st.Path("TRAFFIC/LINK.TFC"));
    std::filesystem::create_directory_symlink("../ELSEWHERE", st.Path("TRAFFIC/AWAY"));
    // Drives are indexed from A, so C is entry 2.
    st.ctx.workingDirectory.drives['C' - 'A'] = st.Path("ELSEWHERE");
}

// Depends on PutTrafficOutside having run on the same station. The names mix both slashes, lower
// case, a detour through SUB, links, drive forms with and without a root, and an absolute host
// path.
std::vector<std::string> NamesLeadingOut(const TestStation& st) {
    return {"..\\ELSEWHERE\\OUT.TFC",
            "../elsewhere/out.tfc",
            "..\\OUT.TFC",
            "SUB\\..\\..\\ELSEWHERE\\OUT.TFC",
            "LINK.TFC",
            "AWAY\\OUT.TFC",
            "C:\\OUT.TFC",
            "C:OUT.TFC",
            st.Path("ELSEWHERE/OUT.TFC")};
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

std::string Colours(const Screen& screen, int row, int column, int length) {
    static const char hex[] = "0123456789ABCDEF";
    std::string runs;
    int c = column;
    // Columns start at 1 and the end is inclusive: column 3 with length 5 ends at 7. A stretch
    // past the right edge is cut there.
    int end = std::min(ScreenColumns, column + length - 1);
    while (c <= end) {
        uint8_t a = screen.At(row, c).attr;
        int n = 0;
        while (c <= end && screen.At(row, c).attr == a) ++c, ++n;
        if (!runs.empty()) runs += ' ';
        // The low four bits are the foreground, the next three the background and the top bit
        // blinking: 0x9F over three cells gives "F1*x3".
        runs += hex[a & 15];
        runs += hex[(a >> 4) & 7];
        if (a & 0x80) runs += '*';
        runs += 'x' + std::to_string(n);
    }
    return runs;
}
