// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/message_faults.h"
#include "station/context.h"

enum class CheckResult { Passed, Abandoned };

// The one table from a fault of a traffic message to its report screen and what
// follows it, shared by the refile's checks and the duplicate check. Shows the fault's
// report, waits for a key and takes the outcome: the program ends (ProgramEnd), or the
// screen says "Please Wait..." and the result is Abandoned, or it goes on (Passed). No
// fault passes silently.
CheckResult ReportFault(Context& ctx, const Fault& fault);

// The station of origin named by an FM line, at most 7 characters. numberLine is the
// message shown on the reports. Ends the program when the line names none.
std::string StationOfOrigin(Context& ctx, std::string_view fromLine, std::string_view numberLine);
