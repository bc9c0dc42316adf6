// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/station_check.h"

#include <algorithm>

#include "base/text.h"
#include "formats/close_plan.h"
#include "formats/log_record.h"
#include "formats/station_config.h"
#include "platform/files.h"
#include "store/device_settings_file.h"
#include "store/message_log.h"
#include "store/station_directories.h"

namespace {

// Serial numbers above this make tfcdesk warn at every start that the log is nearly full.
constexpr long WarningSerial = 7200;

// Collects what the checks find until CheckStation joins it into the report: lines is the table of
// facts, stops holds what keeps tfcdesk from working, and notes holds what the operator should
// know. Only an entry in stops makes stopsTfcdesk true, so the list a check picks decides the
// verdict.
struct Findings {
    std::vector<std::string> lines;
    std::vector<std::string> stops;
    std::vector<std::string> notes;

    void Row(const std::string& label, const std::string& value) {
        std::string padded = label;
        // Values start in column 20. A label of 19 characters or more is widened to its length
        // plus one, so that a blank still parts it from the value. An empty label becomes 19
        // blanks, which puts follow-on rows under the first.
        padded.resize(std::max<size_t>(19, label.size() + 1), ' ');
        lines.push_back(padded + value);
    }
};

std::string Count(long long n, const std::string& what) {
    // Only an "S" is added, so the word given must form its plural that way: 1 gives "1 BYTE", 0
    // gives "0 BYTES".
    return std::to_string(n) + " " + what + (n == 1 ? "" : "S");
}

// The size of a file listed, or why it cannot be looked at.
std::string SizeText(const std::string& path) {
    long long size = 0;
    DosError error = ReadFileSize(path, size);
    return error == DosError::None ? Count(size, "BYTE")
                                   : "SIZE UNKNOWN: " + DosErrorWords(error, MessageLength);
}

// The lines of one finding: the first as it is, the others indented under it.
void Add(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    // CheckStation indents each stop and note by two more blanks, so follow-on lines end up four
    // deep in the report.
    for (size_t i = 0; i < lines.size(); ++i) to.push_back(i == 0 ? lines[i] : "  " + lines[i]);
}

// Whether the directory is there.
bool CheckDirectory(Findings& f, const WorkingDirectory& wd, const std::string& directory,
                    int line) {
    // The number is also handed to MissingDirectoryLines. CheckStation passes 2 for the program
    // directory and 3 for the traffic directory; any number but 2 gets the traffic label here.
    std::string label = line == 2 ? "PROGRAM DIRECTORY" : "TRAFFIC DIRECTORY";
    // An empty result means that the directory is there. The return value tells CheckStation
    // whether to look for files in it.
    std::vector<std::string> missing = MissingDirectoryLines(wd, directory, line);
    if (missing.empty()) {
        f.Row(label, Printable(directory) + " IS " + Printable(FullPath(HostPath(wd, directory))));
        return true;
    }
    f.Row(label, Printable(directory) + " IS NOT FOUND");
    // tfcdesk stops on a drive path that leads nowhere; a plain one fails at each use.
    Add(IsDrivePath(directory) ? f.stops : f.notes, missing);
    return false;
}

// Adds one row on the state of the log. Unlike a log that is not there yet, one that is there but
// cannot be read counts as a stop.
void CheckLog(Findings& f, const WorkingDirectory& wd, const StationConfig& c) {
    std::string path = HostPath(wd, DosPath(c.programDirectory, MessageLogName));
    long long size = 0;
    if (ReadFileSize(path, size) != DosError::None) {
        f.Row(MessageLogName, "NOT THERE YET: tfcdesk MAKES IT EMPTY");
        return;
    }
    std::string bytes;
    if (DosError error = ReadFileBytes(path, bytes); error != DosError::None) {
        f.Row(MessageLogName, "CANNOT BE READ: " + DosErrorWords(error, MessageLength));
        f.stops.push_back("MSGLOG.DTA CANNOT BE READ (" + DosErrorWords(error, MessageLength) +
                          "): THE LOG COMMANDS AND THE REFILE END THE PROGRAM.");
        return;
    }
    // Whole records and left-over bytes are kept apart, so that a broken tail does not hide the
    // records before it. Two records and 5 more bytes give records 2 and rest 5, and the last
    // record then starts at 1 * LogRecordLength.
    size_t records = bytes.size() / LogRecordLength;
    size_t rest = bytes.size() % LogRecordLength;
    if (records == 0) {
        f.Row(MessageLogName, "EMPTY: THE NEXT MESSAGE IS NUMBER 1");
    } else {
        std::string last =
            Trim(LogRecordFromBytes(std::string_view(bytes).substr((records - 1) * LogRecordLength))
                     .serialNumber);
        f.Row(MessageLogName, Count(static_cast<long long>(records), "RECORD") +
                                  ", THE LAST SERIAL NUMBER " + last);
        // The serial number in the last record is tested, not the count of records. 7200 gives no
        // note and 7201 does, the same limit as in CheckLogSize.
        if (NumericValue(last) > WarningSerial)
            f.notes.push_back(
                "THE LOG IS MORE THAN 90 PERCENT FULL: CLOSE THE MONTH WITH "
                "'monthend' WHEN ITS TRAFFIC IS CLEARED.");
    }
    // This also applies when there is no whole record: a file shorter than one record gets the
    // EMPTY row and this note.
    if (rest != 0)
        f.notes.push_back("MSGLOG.DTA ENDS IN " + Count(static_cast<long long>(rest), "BYTE") +
                          " THAT ARE NO WHOLE RECORD; THEY ARE NOT READ.");
}

// Each file whose name begins with the prefix, in name order. False, with the row
// saying so, when the directory cannot be listed.
bool FilesNamed(Findings& f, const std::string& label, const std::string& hostDirectory,
                const std::string& prefix, std::vector<std::string>& names) {
    std::vector<std::string> all;
    if (DosError error = ListFileNames(hostDirectory, all); error != DosError::None) {
        f.Row(label, "CANNOT BE LISTED: " + DosErrorWords(error, MessageLength));
        return false;
    }
    // Only the comparison is in upper case, so the prefix must be given in upper case. The names
    // keep their own spelling, because the callers build host paths from them.
    for (const std::string& name : all)
        if (Upper(name).starts_with(prefix)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return true;
}

void CheckKeepFiles(Findings& f, const WorkingDirectory& wd, const StationConfig& c) {
    std::string directory = HostPath(wd, c.programDirectory);
    std::string current = "#KEEPTFC." + c.keepFileExtension;
    std::vector<std::string> names;
    if (!FilesNamed(f, "KEEP FILES", directory, "#KEEPTFC", names)) return;
    // With no names the loop below adds nothing, so this is then the only row. Otherwise the label
    // stands on the first file alone.
    if (names.empty()) f.Row("KEEP FILES", "NONE YET: THE NEXT REFILE MAKES " + current);
    for (size_t i = 0; i < names.size(); ++i)
        f.Row(i == 0 ? "KEEP FILES" : "",
              names[i] + ", " + SizeText(directory + "/" + names[i]) +
                  (Upper(names[i]) == current ? ", THE CURRENT ONE" : ""));
}

void CheckDestinationFiles(Findings& f, const WorkingDirectory& wd, const StationConfig& c) {
    std::string directory = HostPath(wd, c.trafficDirectory);
    std::vector<std::string> names;
    if (!FilesNamed(f, "DESTINATION FILES", directory, "&", names)) return;
    if (names.empty()) f.Row("DESTINATION FILES", "NONE: NO TRAFFIC IS WAITING");
    for (size_t i = 0; i < names.size(); ++i) {
        f.Row(i == 0 ? "DESTINATION FILES" : "",
              names[i] + ", " + SizeText(directory + "/" + names[i]));
        // The prefix matched, so there is a "&" to drop: "&abc" is looked up as "ABC". The
        // comparison with the configured names is exact.
        std::string name = Upper(names[i]).substr(1);
        bool listed = std::any_of(c.destinations.begin(), c.destinations.end(),
                                  [&](const Destination& d) { return d.name == name; });
        // A sent archive (.SNT) is no destination's file.
        if (!listed && name.find('.') == std::string::npos)
            f.notes.push_back(names[i] + " BELONGS TO NO DESTINATION OF TFC.CFN: F3 ADDS " + name +
                              " TO THE LIST.");
    }
}

}  // namespace

// Works on its own copy of the working directory, which it fills in as it reads: first the drives,
// then the program directory. Later paths are resolved through that copy, so the order of the
// steps matters. A fault is recorded and the check goes on, so that one run shows as much as can
// be found.
StationCheck CheckStation(WorkingDirectory wd) {
    Findings f;
    f.lines.push_back("THE STATION IN " + FullPath(wd.path));
    if (FileExists(HostPath(wd, ClosePlanFileName)))
        f.stops.push_back(
            "A MONTH-END CLOSE IS NOT FINISHED (CLOSE.PLN): RUN 'monthend' TO "
            "FINISH IT.");
    DeviceSettings devices;
    if (std::string wrong = LoadDeviceSettings(wd.path, devices); !wrong.empty())
        f.stops.push_back(wrong + ": tfcdesk DOES NOT START.");
    // Set before the directories of TFC.CFN are resolved, since these may be drive paths.
    wd.drives = devices.drives;
    std::vector<std::string> lines;
    ParsedStationConfig parsed;
    if (DosError error = ReadTextLines(HostPath(wd, StationConfigFileName), lines);
        error != DosError::None) {
        f.Row(StationConfigFileName,
              error == DosError::FileNotFound ? "NOT FOUND" : "CANNOT BE READ");
        f.stops.push_back(error == DosError::FileNotFound
                              ? "TFC.CFN NOT FOUND: " + std::string(NoStationYet)
                              : "TFC.CFN CANNOT BE READ: " + DosErrorWords(error, MessageLength) +
                                    ".");
    } else {
        parsed = ParseStationConfig(lines);
    }
    const StationConfig& c = parsed.config;
    // coloursRead tells how far the reading came: when it is true the fault lies in the
    // destinations, otherwise in the first thirteen lines.
    if (!lines.empty() && !parsed.valid)
        f.stops.push_back(parsed.coloursRead
                              ? "TFC.CFN: THE LIST OF DESTINATIONS IS DAMAGED (ITS COUNT, ITS "
                                "LINES, PHONED LAST)."
                              : "TFC.CFN: ITS FIRST THIRTEEN LINES CANNOT BE READ.");
    // A damaged list of destinations does not prevent this part; the directories are still checked
    // and the names that were read are shown.
    if (parsed.coloursRead) {
        f.Row(StationConfigFileName, "READ: CALL SIGN " + Printable(c.stationCall) +
                                         ", OPERATOR'S INITIALS " + Printable(c.operatorInitials));
        std::string names;
        for (const Destination& d : c.destinations) names += d.name + " ";
        f.Row("DESTINATIONS", std::to_string(c.destinations.size()) + ": " + Trim(names));
        wd.programDirectory = c.programDirectory;
        bool program = CheckDirectory(f, wd, c.programDirectory, 2);
        bool traffic = CheckDirectory(f, wd, c.trafficDirectory, 3);
        // Files are looked for only in a directory that was found. A missing one has its own row
        // and finding already, and further rows would repeat the same fault.
        if (program) {
            CheckLog(f, wd, c);
            CheckKeepFiles(f, wd, c);
        }
        if (traffic) CheckDestinationFiles(f, wd, c);
    }

    StationCheck check;
    check.lines = std::move(f.lines);
    check.lines.push_back("");
    // Only f.lines has been moved from; stops and notes are still whole and are read below.
    check.stopsTfcdesk = !f.stops.empty();
    if (f.stops.empty()) check.lines.push_back("NOTHING HERE STOPS tfcdesk.");
    // The pairs hold pointers, so the lists are not copied. Stops come before notes, and a heading
    // without entries is left out.
    for (const auto& [heading, found] :
         {std::pair{"WHAT STOPS tfcdesk:", &f.stops}, std::pair{"NOTES:", &f.notes}}) {
        if (found->empty()) continue;
        check.lines.push_back(heading);
        for (const std::string& line : *found) check.lines.push_back("  " + line);
    }
    return check;
}
