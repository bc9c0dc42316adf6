// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/host_path.h"

// The station of the directory tfclog is started in, as tfcdesk finds it: TFC.CFN names
// the program directory, which holds the log, and DEVICES.CFG the drives of a station
// moved over.
struct TfclogStation {
    // TFC.CFN is here, read and sound; wd then leads to the program directory.
    bool found = false;
    WorkingDirectory wd;
    std::string stationCall;
    std::string programDirectory;
    // Why the station cannot be used, as lines; empty when it can, or when there is none.
    std::vector<std::string> problem;
};

TfclogStation FindTfclogStation(const std::string& workingDirectory);

// The log file to read: the station's MSGLOG.DTA when file is empty, else the file as
// named from the working directory or, when it is not there, from the program directory,
// each name matched without regard to case.
struct LogLocation {
    std::string hostPath;
    // The name to speak of it by.
    std::string name;
    // Why there is no file to read, as lines; empty when there is one.
    std::vector<std::string> problem;
    // The station's MSGLOG.DTA is not there yet: it has logged nothing.
    bool noLogYet = false;
};

LogLocation LocateLog(const TfclogStation& station, const std::string& file);
