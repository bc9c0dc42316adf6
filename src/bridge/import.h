// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "bridge/imported_list.h"
#include "bridge/tfcbridge.h"

struct ImportRequest {
    std::string destination;  // -d: a name of the destination list, in upper case
    std::string fileName;     // -o: a plain name of the traffic directory
    bool plain = false;
    bool again = false;
    std::vector<std::string> sources;  // files or directories, from the working directory
};

// The list, its journal and the temporary of the edited file, of this station.
ImportPaths StationImportPaths(const BridgeStation& station);

// Reads the sources, writes the messages found into one new edited file of the traffic
// directory and remembers them in IMPORTED.LST. The station's import lock is held.
void RunImport(const BridgeStation& station, const ImportRequest& request, std::time_t now,
               TfcbridgeRun& run);
