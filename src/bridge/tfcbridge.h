// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "formats/station_config.h"
#include "platform/host_path.h"

// What a run of tfcbridge writes and how it ends; the main writes it out.
struct TfcbridgeRun {
    std::string out;  // standard output
    std::string err;  // standard error: every text from a file made safe for a terminal
    int exitCode = 0;
};

// Where the tools keep their mailboxes: the environment's XDG_DATA_HOME and HOME.
struct BridgeEnvironment {
    std::string xdgDataHome;
    std::string home;
};

// The station of the working directory, with the host paths of its two directories.
struct BridgeStation {
    WorkingDirectory wd;
    StationConfig config;
    std::string programDirectory;
    std::string trafficDirectory;
};

// Whether the name, in capitals, is one of the station's destinations.
bool IsListedDestination(const StationConfig& config, std::string_view upperName);

// Adds a line to standard error: "tfcbridge: " and the text, made printable.
void Complain(TfcbridgeRun& run, const std::string& text);

// tfcbridge with its arguments (the program's name left out), started in the working
// directory, at now.
TfcbridgeRun RunTfcbridge(const std::vector<std::string>& args, const std::string& workingDirectory,
                          std::time_t now, const BridgeEnvironment& environment);
