// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/close_plan.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/months.h"
#include "base/text.h"

namespace {

// Turns the plan of a month's close into CR LF text and back, and builds the names its files are
// saved and archived under. FormatClosePlan writes "KEY value" lines in a fixed order, and
// ParseClosePlan walks them in that same order with one cursor, so a key added or moved in one
// must change in the other too. Parsing stops at the first line that does not fit; the plan may
// then be partly filled and must be used only after a true result.
constexpr std::string_view Heading = "MONTHEND CLOSE PLAN";
constexpr std::string_view End = "END";

// The value of a line "KEY value", or false when the line has another key.
bool Value(const std::vector<std::string>& lines, size_t& at, std::string_view key,
           std::string& value) {
    std::string_view rest;
    // On a mismatch neither the cursor nor value changes, so the same line can be tried against
    // the next key; the optional and repeated keys depend on this.
    if (at >= lines.size() || !KeyedValue(lines[at], key, rest)) return false;
    value = rest;
    ++at;
    return true;
}

}  // namespace

std::string FormatClosePlan(const ClosePlan& plan) {
    std::string text = std::string(Heading) + "\r\n";
    auto line = [&text](std::string_view key, std::string_view value) {
        text += key;
        text += ' ';
        text += value;
        text += "\r\n";
    };
    line("MONTH", plan.month);
    line("PROGRAM", plan.programDirectory);
    for (const std::string& name : plan.unlockNames) line("UNLOCK", name);
    if (plan.copyLog) line("COPY", "MSGLOG.DTA");
    for (const ArchiveMove& move : plan.archiveMoves)
        line("ARCHIVE", std::to_string(move.year) + " " + move.name);
    for (const std::string& name : plan.renameNames) line("RENAME", name);
    line("REINSTALL", std::string(1, plan.reinstall));
    line("DONE", std::to_string(plan.stepsDone));
    return text + std::string(End) + "\r\n";
}

bool ParseClosePlan(const std::vector<std::string>& lines, ClosePlan& plan) {
    // Starts from an empty plan, because the lists below are appended to and would keep entries of
    // an earlier use.
    plan = ClosePlan{};
    size_t at = 0;
    if (lines.empty() || lines[at++] != Heading) return false;
    if (!Value(lines, at, "MONTH", plan.month) || !IsMonthCode(plan.month)) return false;
    if (!Value(lines, at, "PROGRAM", plan.programDirectory)) return false;
    std::string value;
    while (Value(lines, at, "UNLOCK", value)) plan.unlockNames.push_back(value);
    // A missing COPY line is no error; it means that the log is not copied.
    plan.copyLog = Value(lines, at, "COPY", value);
    if (plan.copyLog && value != "MSGLOG.DTA") return false;
    while (Value(lines, at, "ARCHIVE", value)) {
        ArchiveMove move;
        // A year of four digits, one blank, the name.
        if (value.size() < 6 || value[4] != ' ') return false;
        auto [end, error] = std::from_chars(value.data(), value.data() + 4, move.year);
        // All four characters must be digits of the year: "20A5" stops early, and "-123" and
        // "0999" fall below 1000.
        if (error != std::errc() || end != value.data() + 4 || move.year < 1000) return false;
        // From "2025 MSGLOG.MAR" the name starts at offset 5, behind the year and the blank.
        move.name = value.substr(5);
        // Only a file the close lists can be moved.
        if (std::find(plan.unlockNames.begin(), plan.unlockNames.end(), move.name) ==
            plan.unlockNames.end())
            return false;
        plan.archiveMoves.push_back(move);
    }
    while (Value(lines, at, "RENAME", value)) plan.renameNames.push_back(value);
    if (!Value(lines, at, "REINSTALL", value) || value.size() != 1 ||
        std::string_view("?YN").find(value[0]) == std::string_view::npos)
        return false;
    plan.reinstall = value[0];
    if (!Value(lines, at, "DONE", value)) return false;
    // The number must fill the whole value: "3" is taken, while "3x", "-1" and a number too large
    // for an int are refused.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), plan.stepsDone);
    if (error != std::errc() || end != value.data() + value.size() || plan.stepsDone < 0)
        return false;
    // The last line shows that the plan was written whole: a plan cut short in its last
    // number would read as fewer steps done.
    return at + 1 == lines.size() && lines[at] == End;
}

// The comparison is exact, so "Jan" is refused; the table is indexed by month number, hence the
// loop from 1.
bool IsMonthCode(const std::string& text) {
    for (int m = 1; m <= 12; ++m)
        if (text == MonthsOfTheYear[m].abbreviation) return true;
    return false;
}

std::string ArchiveFolder(int year) {
    return "ARCHIVE\\" + std::to_string(year);
}

std::string ArchivedName(const ArchiveMove& move) {
    return ArchiveFolder(move.year) + "\\" + move.name;
}

std::string SavedName(const std::string& name, const std::string& month) {
    std::string upper = Upper(name);
    if (upper.starts_with("MSGLOG")) return "MSGLOG." + month;
    // The min keeps substr within a short name: "abcdetfc.001" for JAN gives JAN_TFC.001, and
    // "abc" gives just JAN_.
    return month + "_" + upper.substr(std::min<size_t>(5, upper.size()));
}
