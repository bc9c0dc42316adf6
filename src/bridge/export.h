// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>

#include "bridge/tfcbridge.h"

enum class ExportTool { None, Winlink, Flmsg };

struct ExportRequest {
    ExportTool tool = ExportTool::None;
    std::string directory;    // --mailbox or --dir; empty for the tool's own
    std::string address;      // --address
    std::string destination;  // the name after "&", in upper case
    bool again = false;
};

// Hands each message of the destination file to the tool: one Winlink message each into
// Pat's outbox, or one flmsg form each in its envelope. A message the outbox holds
// already is passed over unless again.
void RunExport(const BridgeStation& station, const ExportRequest& request, std::time_t now,
               const BridgeEnvironment& environment, TfcbridgeRun& run);
