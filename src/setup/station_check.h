// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/host_path.h"

// tfcsetup --check: what the station in the working directory holds (the configuration
// read, the log's record count and last serial, the keep and destination files found),
// and what would stop tfcdesk there. Reads only; changes nothing.
struct StationCheck {
    std::vector<std::string> lines;
    bool stopsTfcdesk = false;
};
StationCheck CheckStation(WorkingDirectory workingDirectory);
