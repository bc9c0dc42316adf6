// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/duplicate_check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/months.h"
#include "base/text.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/traffic_key.h"
#include "formats/traffic_message.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "station/fault_reports.h"
#include "store/message_log.h"
#include "store/station_directories.h"

namespace {

constexpr const char* ScratchLogName = "MSGLOG.TMP";
constexpr const char* OldLogName = "MSGLOG.OLD";

// MSGLOG.TMP is scratch: however the check ends, early or not, it goes.
struct ScratchLog {
    std::string hostPath;
    ~ScratchLog() { (void)RemoveFile(hostPath); }
};

[[noreturn]] void ReportDateNotSet(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.PrintLine("DATE NOT PROPERLY SET IN DOS.  RE-SET CURRENT DATE");
    s.PrintLine("   AND RE-RUN THE TFCDESK SOFTWARE");
    s.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

// A log that cannot be read or joined would make every message look new.
void ReportLogFailure(Context& ctx, std::string_view verb, std::string_view name, DosError error) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.Print("ERROR " + std::string(verb) + " '" + std::string(name) + "': ");
    if (error == DosError::ReadFault)
        s.PrintLine("READ FAULT");
    else
        ReportWriteError(ctx, error);
    s.PrintLine();
    SetTextColours(ctx);
    s.PrintLine("NO CHECK FOR DUPLICATE TRAFFIC WAS MADE.");
    s.PrintLine();
    WaitAnyKey(ctx);
}

// Adds the whole records of a log to bytes; a missing log adds none, and a partial
// record at its end is left out so that the records after it stay in place. The first
// log is read straight into bytes.
DosError AddLogRecords(const std::string& hostPath, std::string& bytes) {
    std::string more;
    std::string& target = bytes.empty() ? bytes : more;
    if (DosError error = ReadFileBytes(hostPath, target); error != DosError::None)
        return error == DosError::FileNotFound ? DosError::None : error;
    target.resize(target.size() / LogRecordLength * LogRecordLength);
    if (&target == &more) bytes += more;
    return DosError::None;
}

// MSGLOG.TMP: the previous period's log, when the window reaches into it, and the
// current one; bytes holds what was written. False when it could not be made; the
// failure is shown.
bool BuildScratchLog(Context& ctx, bool withOldLog, const std::string& hostPath,
                     std::string& bytes) {
    const std::string& directory = ctx.config.programDirectory;
    std::vector<const char*> logs = {MessageLogName};
    if (withOldLog) logs.insert(logs.begin(), OldLogName);
    for (const char* name : logs) {
        if (DosError error =
                AddLogRecords(HostPath(ctx.workingDirectory, DosPath(directory, name)), bytes);
            error != DosError::None) {
            ReportLogFailure(ctx, "READING", name, error);
            return false;
        }
    }
    (void)RemoveFile(hostPath);
    AppendFile scratch;
    DosError error = scratch.Open(hostPath);
    if (error == DosError::None) error = scratch.Append(bytes);
    if (error != DosError::None) ReportLogFailure(ctx, "WRITING", ScratchLogName, error);
    return error == DosError::None;
}

// Opens the traffic file the operator names, at path; false when they leave with Esc.
bool AskForTrafficFile(Context& ctx, TextFileReader& lines, std::string& path) {
    Screen& s = ctx.screen;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("NAME OF DISK FILE TO CHECK FOR DUPLICATES ");
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return false;
        std::string name = ApplyBackspaces(value);
        if (name.empty()) continue;
        path = DosPath(ctx.config.trafficDirectory, name);
        std::string hostPath;
        DosError error =
            TypedFilePath(ctx.workingDirectory, ctx.config.trafficDirectory, name, hostPath);
        if (error == DosError::None) error = lines.Open(hostPath);
        if (error == DosError::None) return true;
        if (error == DosError::ReadFault) {
            ReportFileNotRead(ctx, path, error);
            continue;
        }
        ReportTrafficFileNotFound(ctx);
        WaitAnyKey(ctx);
    }
}

bool IsNumberLine(std::string_view line) {
    return line.starts_with("DE ") || Contains(line.substr(0, 11), " DE ");
}

// A message of the traffic file: the date-time group of its precedence line and the
// station of origin of its FM line.
struct FileMessage {
    std::string dateTimeGroup;
    std::string stationOfOrigin;
};

// The messages of the traffic file in file order. A message whose precedence line is
// missing at the end of the file has no date-time group to match and is left out.
std::vector<FileMessage> ReadFileTable(Context& ctx, TextFileReader& lines) {
    std::vector<FileMessage> table;
    std::string_view line;
    for (;;) {
        do {
            if (!lines.NextLine(line)) return table;
        } while (!IsNumberLine(line));
        std::string numberLine(line);
        do {
            if (!lines.NextLine(line)) return table;
        } while (!IsPrecedenceForm(line.substr(0, 2)));
        FileMessage& message = table.emplace_back();
        size_t blank = line.find(' ');
        if (blank != std::string_view::npos) message.dateTimeGroup = line.substr(blank + 1, 14);
        do {
            if (!lines.NextLine(line)) return table;
        } while (!line.starts_with("FM "));
        message.stationOfOrigin = StationOfOrigin(ctx, line, numberLine);
    }
}

// For every message of the file, the serial number field of the first live log entry
// inside the window that matches it, or nothing. The log is read once, in its order;
// the messages wait for it by what they match on.
std::vector<std::string_view> FindDuplicates(const std::vector<FileMessage>& messages,
                                             std::string_view log, int today,
                                             int previousMonthDays) {
    std::unordered_map<TrafficKey, std::vector<size_t>, TrafficKeyHash> waiting;
    for (size_t i = 0; i < messages.size(); ++i)
        waiting[MakeTrafficKey(messages[i].stationOfOrigin, messages[i].dateTimeGroup)].push_back(
            i);
    std::vector<std::string_view> found(messages.size());
    for (size_t at = 0; at + LogRecordLength <= log.size(); at += LogRecordLength) {
        LogRecordKeys record = LogRecordKeysFromBytes(log.substr(at, LogRecordLength));
        if (IsVoid(record)) continue;
        int day = static_cast<int>(NumericValue(record.dateTimeGroup.substr(0, 2)));
        if (!IsInTenDayWindow(day, today, previousMonthDays)) continue;
        auto match = waiting.find(MakeTrafficKey(record.stationOfOrigin, record.dateTimeGroup));
        if (match == waiting.end()) continue;
        for (size_t i : match->second) found[i] = record.serialNumber;
        waiting.erase(match);
    }
    return found;
}

void ShowAt(Context& ctx, int row, int column, std::string_view text) {
    ctx.screen.Locate(row, column);
    SetPromptColours(ctx);
    ctx.screen.Print(text);
    SetTextColours(ctx);
}

void ShowDuplicate(Context& ctx, size_t ordinal, std::string_view serialNumber) {
    Screen& s = ctx.screen;
    char number[48];
    std::snprintf(number, sizeof number, "NR %3zu IN FILE  ", ordinal);
    s.Print(number);
    SetBlinkingPromptColours(ctx);
    s.Print("<=== ");
    SetPromptColours(ctx);
    s.Print("DUPLICATE ");
    SetTextColours(ctx);
    // The serial number field ends in its own blank, which stands before the last words.
    s.Print("  SEE ENTRY NR ");
    s.Print(serialNumber);
    s.PrintLine("IN MESSAGE LOG");
}

}  // namespace

void DuplicateCheckCommand(Context& ctx) {
    Screen& s = ctx.screen;
    Date today = ctx.clock.Today();
    if (today.year < 1990) ReportDateNotSet(ctx);
    int previousMonthDays = DaysOfMonthBefore(today.year, today.month);

    ScratchLog scratch{HostPath(ctx.workingDirectory, ScratchLogName)};
    // The joined logs stay in memory: the scratch file is written, never read back.
    std::string log;
    if (!BuildScratchLog(ctx, ReachesPreviousMonth(today.day), scratch.hostPath, log)) return;
    TextFileReader lines;
    std::string path;
    if (!AskForTrafficFile(ctx, lines, path)) return;

    s.Clear();
    ShowAt(ctx, 7, 15, "CHECKING FILE AGAINST TRAFFIC HANDLED DURING");
    ShowAt(ctx, 8, 26, "THE PAST TEN (10) DAYS");
    ShowAt(ctx, 12, 20, "READING TRAFFIC FILE INFORMATION");
    ctx.terminal.Present(s);
    std::vector<FileMessage> fileTable = ReadFileTable(ctx, lines);
    if (lines.Error() != DosError::None) return ReportFileNotRead(ctx, path, lines.Error());

    ShowAt(ctx, 13, 20, "READING OLD TRAFFIC INFORMATION");
    ctx.terminal.Present(s);
    (void)RemoveFile(scratch.hostPath);
    std::vector<std::string_view> duplicates =
        FindDuplicates(fileTable, log, today.day, previousMonthDays);

    s.Clear();
    ShowAt(ctx, 12, 20, "CHECKING FOR DUPLICATE TRAFFIC");
    s.Locate(1, 1);
    bool reported = false;
    for (size_t i = 0; i < duplicates.size(); ++i) {
        if (duplicates[i].empty()) continue;
        if (!reported) s.Clear();
        reported = true;
        if (!MakeRoomForReportLine(ctx)) return;
        ShowDuplicate(ctx, i + 1, duplicates[i]);
    }
    if (reported && ctx.settings.soundOn != 0) ConsoleBell(ctx);
    WaitAnyKey(ctx);
}
