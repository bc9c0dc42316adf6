// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "station/context.h"

// A message with transmission or handling instructions, listed after the refile.
struct InstructionNote {
    std::string receivedNumber;  // 4
    std::string assignedNumber;  // 4
    std::string dtgShort;        // 7
    std::string originStation;   // 7
};

// The refile menu of main-menu command R.
void RefileMenu(Context& ctx);
// Refiles a whole edited traffic file.
void RefileFile(Context& ctx);
// The keep file the next messages go to: advances keepFileExtension when the keep file
// is near its limit. The error of a keep file whose size cannot be read: taken for
// empty, a full one would never be left.
DosError KeepFilePath(Context& ctx, std::string& dosPath);
// The audible alarm of a flash, immediate or priority message.
void PrecedenceAlarm(Context& ctx, const std::string& precedence);
// Marks repeated received numbers, sorts by received number and drops the repeats.
void PrepareNotes(std::vector<InstructionNote>& notes);
