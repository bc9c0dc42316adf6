#include "checks/duplicate_check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/message_log.h"
#include "formats/traffic_key.h"
#include "formats/traffic_message.h"
#include "platform/files.h"
#include "traffic/check_message.h"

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
    TerminateProgram(ctx);
}

// A log that cannot be read or joined would make every message look new.
void ReportLogFailure(Context& ctx, std::string_view verb, std::string_view name, int dosError) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.Print("ERROR " + std::string(verb) + " '" + std::string(name) + "': ");
    if (dosError == 39)
        s.PrintLine("DISK FULL");
    else
        ReportDosError(ctx, dosError);
    s.PrintLine();
    SetTextColours(ctx);
    s.PrintLine("NO CHECK FOR DUPLICATE TRAFFIC WAS MADE.");
    s.PrintLine();
    WaitAnyKey(ctx);
}

// Adds the whole records of a log to bytes; a missing log adds none, and a partial
// record at its end is left out so that the records after it stay in place.
[[nodiscard]] int AddLogRecords(const std::string& hostPath, std::string& bytes) {
    std::string data;
    int dosError = 0;
    if (!ReadFileBytes(hostPath, data, dosError)) return dosError == 2 ? 0 : dosError;
    bytes.append(data, 0, data.size() / LogRecordLength * LogRecordLength);
    return 0;
}

// MSGLOG.TMP: the previous period's log, when the window reaches into it, and the
// current one. False when it could not be made; the failure is shown.
bool BuildScratchLog(Context& ctx, bool withOldLog, const std::string& hostPath) {
    const std::string& directory = ctx.config.programDirectory;
    std::string bytes;
    for (const char* name : {OldLogName, MessageLogName}) {
        if (name == OldLogName && !withOldLog) continue;
        if (int error =
                AddLogRecords(HostPath(ctx.workingDirectory, DosPath(directory, name)), bytes)) {
            ReportLogFailure(ctx, "READING", name, error);
            return false;
        }
    }
    (void)RemoveFile(hostPath);
    AppendFile scratch;
    int error = scratch.Open(hostPath);
    if (error == 0) error = scratch.Append(bytes);
    if (error != 0) ReportLogFailure(ctx, "WRITING", ScratchLogName, error);
    return error == 0;
}

// The bytes of the traffic file the operator names; nothing when they leave with Esc.
std::optional<std::string> AskForTrafficFile(Context& ctx) {
    Screen& s = ctx.screen;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("NAME OF DISK FILE TO CHECK FOR DUPLICATES ");
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return std::nullopt;
        std::string name = ApplyBackspaces(value);
        if (name.empty()) continue;
        std::string data;
        int dosError = 0;
        std::string path = DosPath(ctx.config.trafficDirectory, name);
        if (ReadFileBytes(HostPath(ctx.workingDirectory, path), data, dosError)) return data;
        ReportTrafficFileNotFound(ctx);
        WaitAnyKey(ctx);
    }
}

bool IsNumberLine(std::string_view line) {
    return line.starts_with("DE ") || Contains(line.substr(0, 11), " DE ");
}

// The messages of the traffic file in file order, each with the date-time group of its
// precedence line and the station of origin of its FM line. A message whose precedence
// line is missing at the end of the file has no date-time group to match and is left out.
std::vector<TrafficKey> ReadFileTable(Context& ctx, std::string_view data) {
    std::vector<TrafficKey> table;
    size_t pos = 0;
    std::string_view line;
    for (;;) {
        do {
            if (!NextTextLine(data, pos, line)) return table;
        } while (!IsNumberLine(line));
        std::string numberLine(line);
        do {
            if (!NextTextLine(data, pos, line)) return table;
        } while (!IsPrecedenceForm(line.substr(0, 2)));
        TrafficKey& key = table.emplace_back();
        size_t blank = line.find(' ');
        key.dateTimeGroup = line.substr(blank + 1, 14);
        do {
            if (!NextTextLine(data, pos, line)) return table;
        } while (!line.starts_with("FM "));
        key.stationOfOrigin = StationOfOrigin(ctx, line, numberLine);
    }
}

// The live entries of the log inside the window, by what they match on; the first
// entry of the log wins where several match.
std::unordered_map<std::string, std::string> ReadLogTable(std::string_view bytes, int today,
                                                          int previousMonthDays) {
    std::unordered_map<std::string, std::string> table;
    for (size_t at = 0; at + LogRecordLength <= bytes.size(); at += LogRecordLength) {
        LogRecordKeys record = LogRecordKeysFromBytes(bytes.substr(at, LogRecordLength));
        if (IsVoid(record)) continue;
        int day = static_cast<int>(NumericValue(record.dateTimeGroup.substr(0, 2)));
        if (!IsInTenDayWindow(day, today, previousMonthDays)) continue;
        TrafficKey key{std::string(record.serialNumber), std::string(record.stationOfOrigin),
                       std::string(record.dateTimeGroup)};
        table.emplace(MatchText(key), key.serialNumber);
    }
    return table;
}

void ShowAt(Context& ctx, int row, int column, std::string_view text) {
    ctx.screen.Locate(row, column);
    SetPromptColours(ctx);
    ctx.screen.Print(text);
    SetTextColours(ctx);
}

void ShowDuplicate(Context& ctx, size_t ordinal, const std::string& serialNumber) {
    Screen& s = ctx.screen;
    char number[32];
    std::snprintf(number, sizeof number, "NR %3zu IN FILE  ", ordinal);
    s.Print(number);
    SetBlinkingPromptColours(ctx);
    s.Print("<=== ");
    SetPromptColours(ctx);
    s.Print("DUPLICATE ");
    SetTextColours(ctx);
    // The serial number field ends in its own blank, which stands before the last words.
    s.PrintLine("  SEE ENTRY NR " + serialNumber + "IN MESSAGE LOG");
}

}  // namespace

void DuplicateCheckCommand(Context& ctx) {
    Screen& s = ctx.screen;
    Date today = ctx.clock.Today();
    if (today.year < 1990) ReportDateNotSet(ctx);
    int previousMonthDays = ctx.months[today.month - 1].days;

    ScratchLog scratch{HostPath(ctx.workingDirectory, ScratchLogName)};
    if (!BuildScratchLog(ctx, ReachesPreviousMonth(today.day), scratch.hostPath)) return;
    std::optional<std::string> data = AskForTrafficFile(ctx);
    if (!data) return;

    s.Clear();
    ShowAt(ctx, 7, 15, "CHECKING FILE AGAINST TRAFFIC HANDLED DURING");
    ShowAt(ctx, 8, 26, "THE PAST TEN (10) DAYS");
    ShowAt(ctx, 12, 20, "READING TRAFFIC FILE INFORMATION");
    ctx.terminal.Present(s);
    std::vector<TrafficKey> fileTable = ReadFileTable(ctx, *data);

    ShowAt(ctx, 13, 20, "READING OLD TRAFFIC INFORMATION");
    ctx.terminal.Present(s);
    std::string log;
    int dosError = 0;
    if (!ReadFileBytes(scratch.hostPath, log, dosError)) {
        ReportLogFailure(ctx, "READING", ScratchLogName, dosError);
        return;
    }
    auto logTable = ReadLogTable(log, today.day, previousMonthDays);
    (void)RemoveFile(scratch.hostPath);

    s.Clear();
    ShowAt(ctx, 12, 20, "CHECKING FOR DUPLICATE TRAFFIC");
    s.Locate(1, 1);
    bool reported = false;
    for (size_t i = 0; i < fileTable.size(); ++i) {
        auto entry = logTable.find(MatchText(fileTable[i]));
        if (entry == logTable.end()) continue;
        if (!reported) s.Clear();
        reported = true;
        ShowDuplicate(ctx, i + 1, entry->second);
    }
    if (reported && ctx.settings.soundOn != 0) ConsoleBell(ctx);
    WaitAnyKey(ctx);
}
