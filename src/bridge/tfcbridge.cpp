// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/tfcbridge.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "bridge/export.h"
#include "bridge/import.h"
#include "bridge/imported_list.h"
#include "platform/files.h"
#include "platform/station_lock.h"
#include "store/device_settings_file.h"
#include "store/station_directories.h"

namespace {

// Runs one tfcbridge command from its arguments to an exit code, with the output gathered in a
// TfcbridgeRun. RunTfcbridge answers help and version first, then looks for the station and parses
// the arguments against its configuration. Next it takes the station's import lock, finishes an
// import that was stopped, and only then hands over to RunImport or RunExport. That order matters:
// the lock path needs the station, and the recovery needs the lock. Wrong arguments end with exit
// code 2, the other failures found here with 1.
constexpr const char* Version = "tfcbridge 7.0.0\n";

constexpr const char* Usage =
    "usage: tfcbridge import [-d NAME] [-o FILE] [--plain] [--again] SOURCE...\n"
    "           takes messages from flmsg forms, Winlink messages and text files (or the\n"
    "           files of directories) into one new edited file of the traffic directory\n"
    "       tfcbridge export --winlink [--mailbox DIR] [--address ADDR] [--again] &NAME\n"
    "       tfcbridge export --flmsg [--dir DIR] [--again] &NAME\n"
    "           hands each message of a destination file to Pat's outbox or to flmsg\n"
    "       tfcbridge --help | --version\n"
    "Run it in the station's directory, where TFC.CFN is.\n";

// Holds both requests side by side; command says which of them the run uses, and the other is left
// unused.
struct Arguments {
    std::string command;
    ImportRequest import;
    ExportRequest exportRequest;
};

// A plain name of one directory: no directory part, nothing leading out of it.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast keeps bytes above 7F from counting as negative, and so as blanks, where char is
    // signed. Blanks and control bytes are refused because the import journal accepts no file name
    // that holds them.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

// When it returns nothing, wrong holds the reason. A null config means that no station was found:
// the syntax is still checked, but a destination is neither looked up nor put in upper case.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const StationConfig* config, std::string& wrong) {
    Arguments a;
    if (args.empty()) {
        wrong = "say import or export.";
        return std::nullopt;
    }
    a.command = args[0];
    if (a.command != "import" && a.command != "export") {
        wrong = "there is no command " + a.command + ".";
        return std::nullopt;
    }
    bool options = true;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        auto value = [&](std::string& into) {
            // Checked before the index moves on, so an option at the very end is reported and not
            // read past. The value is taken as it stands, even when it begins with a dash.
            if (i + 1 == args.size()) {
                wrong = std::string(arg) + " needs a value.";
                return false;
            }
            into = args[++i];
            return true;
        };
        bool import = a.command == "import";
        if (options && arg == "--") {
            // From here on each argument is a name, so a source that begins with a dash can be
            // given after "--".
            options = false;
        } else if (options && arg == "--again") {
            a.import.again = a.exportRequest.again = true;
        } else if (options && import && arg == "-d") {
            if (!value(a.import.destination)) return std::nullopt;
        } else if (options && import && arg == "-o") {
            if (!value(a.import.fileName)) return std::nullopt;
        } else if (options && import && arg == "--plain") {
            a.import.plain = true;
        } else if (options && !import && (arg == "--winlink" || arg == "--flmsg")) {
            a.exportRequest.tool = arg == "--winlink" ? ExportTool::Winlink : ExportTool::Flmsg;
        } else if (options && !import && arg == "--mailbox") {
            if (!value(a.exportRequest.directory)) return std::nullopt;
        } else if (options && !import && arg == "--dir") {
            if (!value(a.exportRequest.directory)) return std::nullopt;
        } else if (options && !import && arg == "--address") {
            // An option of the other command ends here too: import with --winlink is told that
            // import has no such option. A single "-" is too short to match and counts as a name.
            if (!value(a.exportRequest.address)) return std::nullopt;
        } else if (options && arg.size() > 1 && arg.starts_with('-')) {
            wrong = "there is no option " + std::string(arg) + " for " + a.command + ".";
            return std::nullopt;
        } else {
            names.emplace_back(arg);
        }
    }
    // The checks wait until the loop is done, so options and names may come in any order.
    if (a.command == "import") {
        a.import.sources = names;
        if (names.empty()) {
            wrong = "import needs a source: a file or a directory.";
            return std::nullopt;
        }
        if (!a.import.fileName.empty() && !IsPlainFileName(a.import.fileName)) {
            wrong = "-o names a file of the traffic directory: a plain name, no directory.";
            return std::nullopt;
        }
        if (!a.import.destination.empty() && config) {
            std::string name = Upper(a.import.destination);
            if (!IsListedDestination(*config, name)) {
                wrong = a.import.destination + " is not in the station's destination list.";
                return std::nullopt;
            }
            // Kept in upper case, the form in which the list was searched: "ops" goes on as "OPS".
            a.import.destination = name;
        }
        return a;
    }
    if (a.exportRequest.tool == ExportTool::None) {
        wrong = "export needs --winlink or --flmsg.";
        return std::nullopt;
    }
    if (names.size() != 1 || !names[0].starts_with('&') || !IsPlainFileName(names[0])) {
        wrong = "export needs one destination file, &NAME.";
        return std::nullopt;
    }
    // The & only marks a destination file and is not part of the name: "&ops" becomes "OPS".
    a.exportRequest.destination = Upper(names[0].substr(1));
    return a;
}

// The station of the working directory, or the lines saying why there is none.
std::vector<std::string> FindStation(const std::string& workingDirectory, BridgeStation& station) {
    station.wd = WorkingDirectory(workingDirectory);
    std::string configPath = HostPath(station.wd, StationConfigFileName);
    if (!FileExists(configPath))
        return {"There is no TFC.CFN here: run tfcbridge in the station's directory."};
    DeviceSettings devices;
    if (std::string wrong = LoadDeviceSettings(workingDirectory, devices); !wrong.empty())
        return {wrong};
    // The drives and, further down, the program directory must be in station.wd before the
    // directory checks and the last HostPath calls, which work from it.
    station.wd.drives = devices.drives;
    std::vector<std::string> lines;
    if (DosError error = ReadTextLines(configPath, lines); error != DosError::None)
        return {"TFC.CFN cannot be read: " + DosErrorWords(error, MessageLength)};
    ParsedStationConfig parsed = ParseStationConfig(lines);
    if (!parsed.valid) return {"TFC.CFN is damaged; 'tfcsetup --check' says where."};
    station.config = parsed.config;
    station.wd.programDirectory = station.config.programDirectory;
    std::vector<std::string> missing =
        MissingDirectoryLines(station.wd, station.config.programDirectory, 2);
    // The traffic directory is looked for only once the program directory is there, so one run
    // reports one of the two at most.
    if (missing.empty())
        missing = MissingDirectoryLines(station.wd, station.config.trafficDirectory, 3);
    // Both paths are filled in even when a directory is missing; the caller must see an empty
    // result before it uses the station.
    station.programDirectory = HostPath(station.wd, station.config.programDirectory);
    station.trafficDirectory = HostPath(station.wd, station.config.trafficDirectory);
    return missing;
}

std::string LockTime(std::time_t now) {
    std::tm utc{};
    // gmtime gives null for a time it cannot convert. The zeroed fields then print as "1900-01-00
    // 00:00 UTC" and the run goes on.
    if (std::tm* t = std::gmtime(&now)) utc = *t;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

}  // namespace

// Only the list's side is put in upper case here; a name passed in lower case would not match.
bool IsListedDestination(const StationConfig& config, std::string_view upperName) {
    for (const Destination& d : config.destinations)
        if (Upper(d.name) == upperName) return true;
    return false;
}

// Adds one line and leaves the exit code alone, so a caller that stops must set it as well.
void Complain(TfcbridgeRun& run, const std::string& text) {
    run.err += "tfcbridge: " + Printable(text, MessageLength) + "\n";
}

TfcbridgeRun RunTfcbridge(const std::vector<std::string>& args, const std::string& workingDirectory,
                          std::time_t now, const BridgeEnvironment& environment) {
    TfcbridgeRun run;
    // Looked for before the station is, so help and version work in any directory. "--" ends the
    // search, and a name after it that reads --help stays a name.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            run.out = Usage;
            return run;
        }
        if (arg == "--version") {
            run.out = Version;
            return run;
        }
    }
    BridgeStation station;
    // The problem is kept back until the arguments are parsed, so a wrong command line gets the
    // usage and exit code 2 even where there is no station.
    std::vector<std::string> problem = FindStation(workingDirectory, station);
    std::string wrong;
    std::optional<Arguments> arguments =
        ParseArguments(args, problem.empty() ? &station.config : nullptr, wrong);
    if (!arguments) {
        Complain(run, wrong);
        run.err += Usage;
        run.exitCode = 2;
        return run;
    }
    if (!problem.empty()) {
        for (const std::string& line : problem) Complain(run, line);
        run.exitCode = 1;
        return run;
    }
    // Declared at the level of the function so that it outlives the recovery and the whole
    // command. Exports take the same lock as imports.
    StationLock lock;
    std::string lockPath =
        HostPath(station.wd, DosPath(station.config.programDirectory, ImportedLockName));
    LockTaken taken = lock.Take(lockPath, "tfcbridge", LockTime(now));
    switch (taken.result) {
        case LockResult::Held:
            break;
        case LockResult::InUse:
            Complain(run, "another tfcbridge (process " + taken.holder.processId +
                              ") is at work on this station; try again when it has done.");
            run.exitCode = 1;
            return run;
        case LockResult::InTheWay:
            Complain(run, std::string(ImportedLockName) +
                              " is in the way: it must be a plain file of its own" +
                              (taken.reason.empty() ? "" : " (" + taken.reason + ")") + ".");
            run.exitCode = 1;
            return run;
        case LockResult::NotHere:
            Complain(run, std::string(ImportedLockName) + " cannot be locked: " + taken.reason);
            run.exitCode = 1;
            return run;
    }
    std::string damaged;
    // Only under the lock is a journal found here surely a leftover; without it, the journal of an
    // import still at work could be finished or taken back under its hands. Exports go through
    // this as well, so they too start with the list settled.
    if (DosError error = FinishStoppedImport(StationImportPaths(station), damaged);
        error != DosError::None) {
        Complain(run, "an import that was stopped cannot be finished: " +
                          DosErrorWords(error, MessageLength));
        run.exitCode = 1;
        return run;
    }
    // A damaged journal comes back with DosError::None, so it needs a test of its own. Stopping
    // here leaves it in place for someone to read, before a new import writes its own journal to
    // the same path.
    if (!damaged.empty()) {
        Complain(run, damaged);
        run.exitCode = 1;
        return run;
    }
    // ParseArguments let through only import and export, so the else can mean export alone. From
    // here the command reports through run.
    if (arguments->command == "import")
        RunImport(station, arguments->import, now, run);
    else
        RunExport(station, arguments->exportRequest, now, environment, run);
    return run;
}
