// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/traffic_message.h"
#include "station/context.h"
#include "station/fault_reports.h"

// Checks one message whose lines are loaded and normalised, filling its fields and
// marks. A failure shows its report and then either ends the program (ProgramEnd) or
// abandons the refile: the screen then says "Please Wait..." and the result is
// Abandoned; the caller closes its files and returns to the main menu.
CheckResult CheckMessage(Context& ctx, TrafficMessage& message);

// The report when the group count check of the file to refile found discrepancies;
// it ends the program.
void ReportGroupCountDiscrepancies(Context& ctx);

// Counts of one checking pass over an edited traffic file, and the messages it passed.
struct CheckingPass {
    std::vector<TrafficMessage> messages;
    int routingLineCount = 0;
    int endLineCount = 0;
    // Lines after the last end line: they belong to no message.
    int linesAfterLastEnd = 0;
};

// Checks every message of an edited traffic file, in order, counting routing lines and
// end lines; more than 100 messages end the program, counts that differ are warned of.
CheckResult RunCheckingPass(Context& ctx, const std::vector<std::string>& fileLines,
                            CheckingPass& pass);
