// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_location.h"

#include "base/text.h"
#include "formats/log_record.h"
#include "formats/station_config.h"
#include "platform/files.h"
#include "store/device_settings_file.h"
#include "store/station_directories.h"

// Works out which log file tfclog is to read, in two steps. FindTfclogStation loads the drives and
// the configuration of the station and stops at the first thing that fails, leaving found false.
// LocateLog takes that result: without a file name it needs a usable station, while a named file
// is looked for even when the station has a problem. Both report failures as lines in problem.
TfclogStation FindTfclogStation(const std::string& workingDirectory) {
    TfclogStation station;
    station.wd = WorkingDirectory(workingDirectory);
    std::string configPath = HostPath(station.wd, StationConfigFileName);
    // No configuration is no fault: found stays false and problem empty, and LocateLog tells this
    // case from a damaged station by just that.
    if (!FileExists(configPath)) return station;
    DeviceSettings devices;
    if (std::string wrong = LoadDeviceSettings(workingDirectory, devices); !wrong.empty()) {
        station.problem = {wrong};
        return station;
    }
    // The drives must be in wd before the directories are checked and before LocateLog turns DOS
    // paths into host paths with it.
    station.wd.drives = devices.drives;
    std::vector<std::string> lines;
    if (DosError error = ReadTextLines(configPath, lines); error != DosError::None) {
        station.problem = {"TFC.CFN cannot be read: " + DosErrorWords(error, MessageLength)};
        return station;
    }
    ParsedStationConfig parsed = ParseStationConfig(lines);
    if (!parsed.valid) {
        station.problem = {"TFC.CFN is damaged; 'tfcsetup --check' says where."};
        return station;
    }
    station.stationCall = parsed.config.stationCall;
    station.programDirectory = parsed.config.programDirectory;
    station.wd.programDirectory = station.programDirectory;
    station.problem = MissingDirectoryLines(station.wd, station.programDirectory, 2);
    station.found = station.problem.empty();
    return station;
}

LogLocation LocateLog(const TfclogStation& station, const std::string& file) {
    LogLocation location;
    if (file.empty()) {
        location.name = MessageLogName;
        if (!station.found) {
            location.problem = station.problem;
            if (location.problem.empty())
                location.problem = {
                    "There is no TFC.CFN here: start tfclog in the station's directory, or name "
                    "a log file."};
            return location;
        }
        location.hostPath = HostPath(station.wd, DosPath(station.programDirectory, MessageLogName));
        // A missing log of the station is no problem: the path stays set and noLogYet tells the
        // caller.
        location.noLogYet = !FileExists(location.hostPath);
        return location;
    }
    location.name = file;
    // A name as it stands first, so that no file of this system is mistaken for another.
    std::string asWritten = file.starts_with('/') ? file : station.wd.path + "/" + file;
    // The first path that exists wins; the program directory comes after both.
    for (const std::string& path : {asWritten, HostPath(station.wd, file)}) {
        if (FileExists(path)) {
            location.hostPath = path;
            return location;
        }
    }
    if (station.found && !file.starts_with('/')) {
        location.hostPath = HostPath(station.wd, DosPath(station.programDirectory, file));
        if (FileExists(location.hostPath)) return location;
    }
    // The try in the program directory may have left a path that does not exist; it must not go
    // out beside a problem.
    location.hostPath.clear();
    location.problem = {"There is no log file " + file +
                        (station.found ? " here or in the program directory." : " here.")};
    return location;
}
