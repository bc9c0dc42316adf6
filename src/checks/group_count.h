// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "station/context.h"

// One discrepancy between the groups counted and the count the message states.
struct GroupCountError {
    std::string numberLine;  // exactly 24 characters
    int actualCount = 0;
    std::string indicated;  // " 25", or the mark " NC" or "SVC"
};

// The table has no fixed capacity: a file may yield any number of discrepancies.
struct GroupCountScan {
    std::vector<GroupCountError> table;
    int messageCount = 0;
};

// One pass over the bytes of a traffic file: every message whose closing BT line was
// reached is counted, and compared with its count. A message cut off by the end of the
// file is dropped.
GroupCountScan ScanGroupCounts(std::string_view data);
// The same, of lines read as the scan goes; a read that fails ends it (lines.Error()).
GroupCountScan ScanGroupCounts(TextFileReader& lines);

enum class GroupCount { Counted, Discrepancies, NotRead };

// Counts the groups of every message of a traffic file against its group-count line
// and reports the discrepancies on the screen, or on the printer when outputChoice is
// "P". Returns whether a reportable discrepancy was found, or NotRead for a file that
// could not be opened or read, which it has reported. Leaves the text window as it
// last set it.
[[nodiscard]] GroupCount CheckGroupCount(Context& ctx, const std::string& fileName,
                                         const std::string& outputChoice);

// Main-menu command G.
void GroupCountCommand(Context& ctx);
