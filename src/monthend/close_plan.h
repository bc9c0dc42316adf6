// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "formats/close_plan.h"
#include "formats/station_config.h"

// Carrying out the plan of a close from where its record says it stands. The steps, in
// order: lift the read-only attributes; copy MSGLOG.DTA to MSGLOG.OLD (when there is a
// log); one rename per file; the re-install question; then either the re-install's four
// steps (TFC.CFN, #KEEPTFC.001, TFC.CFN protected, MSGLOG.DTA) or the backup TFC.CBK.
// Every step can be done again after a stop without harm; the record keeps it to once.
namespace monthend {

// The host directories a close may change files in: the working directory, which holds
// TFC.CFN, and the program and traffic directories the configuration names.
std::vector<std::string> StationDirectories(const Console& ctx, const StationConfig& config);

// The place of the re-install question among the steps; the re-install's steps follow it.
int AskStep(const ClosePlan& plan);
// How many steps the plan has as far as its answer to the re-install question goes.
int StepCount(const ClosePlan& plan);

// Writes the plan to the working directory and makes it reach the disk.
DosError WriteClosePlan(Console& ctx, const ClosePlan& plan);
// Counts one more step done and records it; a failure ends the program with a report.
void RecordStep(Console& ctx, ClosePlan& plan);
// Removes the record of a finished close; a failure ends the program with a report.
void FinishClose(Console& ctx);

// Carries out the steps the plan has not done yet, with their screens, and ends the program.
[[noreturn]] void CarryOutClose(Console& ctx, ClosePlan& plan);

// Monthend found the record of a close stopped half-way: shows what is done and what
// remains and, on the operator's Y, finishes it. Ends the program.
[[noreturn]] void ResumeClose(Console& ctx);

}  // namespace monthend
