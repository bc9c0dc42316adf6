// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/station_directories.h"

#include <cctype>

#include "base/text.h"
#include "formats/close_plan.h"
#include "formats/station_config.h"
#include "platform/files.h"

// Turns directory and file names, from TFC.CFN or typed at a prompt, into host paths and checks
// where they lead. HostPath does the mapping from the WorkingDirectory it is given, so the program
// directory set there decides where a drive path ends up. LiesInStation is the containment test
// that TypedFilePath applies to its result. StationLockDirectory reads TFC.CFN for itself and so
// does not need the configuration to be loaded first. No state is kept between calls.
std::vector<std::string> MissingDirectoryLines(const WorkingDirectory& workingDirectory,
                                               const std::string& dosDirectory, int line) {
    if (IsDirectory(HostPath(workingDirectory, dosDirectory))) return {};
    const std::string what = line == 2 ? "PROGRAM" : "TRAFFIC";
    // The directories are station data: shown escaped, and cut.
    const std::string named =
        "THE " + what + " DIRECTORY " + Printable(dosDirectory) + " OF TFC.CFN";
    const std::string onLine = "ON LINE " + std::to_string(line) + " OF TFC.CFN.";
    const std::string& programDirectory = workingDirectory.programDirectory;
    const std::string& drive = DriveDirectory(workingDirectory, dosDirectory);
    // The key as DEVICES.CFG spells it: "D:\TFC" gives drive_d. A path without a drive leaves it
    // unfinished, but the first branch below does not use it.
    std::string key = "drive_";
    if (IsDrivePath(dosDirectory))
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(dosDirectory[0])));
    std::vector<std::string> lines;
    std::string below;
    // The order of the cases matters: a drive path below the program directory is explained as a
    // folder here even when its letter also has a directory in DEVICES.CFG.
    if (!IsDrivePath(dosDirectory)) {
        lines = {named + " IS NOT THERE.",
                 "MAKE IT, OR WRITE THE DIRECTORY OF THE " + what + " FILES " + onLine};
    } else if (DrivePathBelow(dosDirectory, programDirectory, below)) {
        lines = {named + " IS NOT THERE:",
                 "IT STANDS FOR THE FOLDER " + Printable(below) + " HERE, WHICH DOES NOT EXIST.",
                 "COPY IT OVER FROM THE OLD MACHINE, OR NAME ANOTHER FOLDER " + onLine};
    } else if (!drive.empty()) {
        lines = {named + " IS NOT THERE:",
                 "IT STANDS FOR " + Printable(HostPath(workingDirectory, dosDirectory)) + " BY " +
                     key + " OF DEVICES.CFG,",
                 "WHICH DOES NOT EXIST.  COPY IT OVER FROM THE OLD MACHINE, CHANGE " + key + ",",
                 "OR NAME ANOTHER DIRECTORY " + onLine};
    } else {
        lines = {named + " IS NOT ON THIS MACHINE."};
        if (IsDrivePath(programDirectory))
            lines.push_back("HERE " + Printable(programDirectory) +
                            " STANDS FOR THIS DIRECTORY; ONLY FOLDERS BELOW IT ARE FOUND.");
        else
            lines.push_back(
                "ONLY A PROGRAM DIRECTORY WITH A DRIVE LETTER LETS DRIVE PATHS BE FOUND.");
        lines.push_back("PUT THE " + what + " FILES IN A FOLDER HERE, AND ITS NAME " + onLine);
        // The first two characters are the letter and its colon, as "D:"; a path without a drive
        // has been dealt with above.
        lines.push_back("OR NAME THE DIRECTORY THAT " + dosDirectory.substr(0, 2) +
                        " STANDS FOR IN DEVICES.CFG: " + key + " = DIRECTORY");
    }
    lines.push_back("(TFC.CFN IS READ-ONLY BETWEEN RUNS: chmod u+w TFC.CFN BEFORE EDITING IT.)");
    return lines;
}

bool LiesInStation(const std::string& hostPath, const std::vector<std::string>& hostDirectories) {
    std::string path = FullPath(hostPath);
    for (const std::string& directory : hostDirectories) {
        std::string below = FullPath(directory);
        // Without the closing slash, /st/log would also take in /st/log2/A.TXT. The root already
        // ends in one and gets no second.
        if (!below.ends_with('/')) below += '/';
        // The size test leaves out the directory itself: only something below it counts. An empty
        // list of directories gives false.
        if (path.size() > below.size() && path.starts_with(below)) return true;
    }
    return false;
}

DosError TypedFilePath(const WorkingDirectory& workingDirectory, const std::string& dosDirectory,
                       const std::string& name, std::string& hostPath) {
    // Cleared first, so that a refused name leaves no earlier path in the caller's string.
    hostPath.clear();
    // A DOS name has no colon but the one after a drive letter.
    if (name.find(':') != std::string::npos) return DosError::FileNotFound;
    std::string path = HostPath(workingDirectory, DosPath(dosDirectory, name));
    // Checked on the finished host path, not on the typed text, so that ".." and links are judged
    // by where they lead. None says only that the path lies in the directory, not that a file is
    // there.
    if (!LiesInStation(path, {HostPath(workingDirectory, dosDirectory)}))
        return DosError::FileNotFound;
    hostPath = path;
    return DosError::None;
}

std::optional<std::string> StationLockDirectory(const WorkingDirectory& workingDirectory) {
    std::vector<std::string> lines;
    DosError error = ReadTextLines(HostPath(workingDirectory, StationConfigFileName), lines);
    // Without TFC.CFN, the plan of a stopped close is enough to make this a station, and its lock
    // is then in the working directory.
    if (error == DosError::FileNotFound)
        return FileExists(HostPath(workingDirectory, ClosePlanFileName))
                   ? std::optional(workingDirectory.path)
                   : std::nullopt;
    // A copy, because HostPath needs the program directory just parsed while the caller's
    // workingDirectory must stay as it is.
    WorkingDirectory station = workingDirectory;
    station.programDirectory = ParseStationConfig(lines).config.programDirectory;
    // The parse result is used without asking whether the file is valid: a damaged file that still
    // names its program directory locks there, and one that names none falls back to the working
    // directory.
    if (error != DosError::None || station.programDirectory.empty()) return workingDirectory.path;
    std::string directory = HostPath(station, station.programDirectory);
    return IsDirectory(directory) ? directory : workingDirectory.path;
}
