// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "formats/journal.h"
#include "station/context.h"

// The host path of the journal in the program directory.
std::string JournalPath(const Context& ctx);
// What WriteJournal returns when a journal is there already: another program's job is
// under way on the station's files.
inline constexpr DosError JobInProgress = DosError::FileExists;
// Writes the journal and makes its name reach the disk, never over another job's journal
// (JobInProgress). On an error no journal is left.
DosError WriteJournal(const Context& ctx, const Journal& journal);
// The job was refused because another one is under way: says so and waits for a key.
// Nothing has been written.
void ShowJobInProgress(Context& ctx);
// The job is done, or stopped where the operator is told what it left. The error when
// the journal stays.
DosError RemoveJournal(const Context& ctx);

// After a job that stopped with its journal kept: says on the screen what the next start
// does with the job, waits for a key and ends the program, so that no command writes
// before then. finished: everything is written, only the source could not be removed.
[[noreturn]] void EndForTheNextStart(Context& ctx, JournalJob job, const std::string& sourcePath,
                                     bool finished);

// Finishes a refile or a logging that was interrupted, before any command writes. When
// its source file is gone (or holds only what the job leaves of it), the job had finished
// and only the journal goes. When the source is there as the job read it, every file is
// cut back to its size before the job and every record written back as it was, and the
// operator is told to do the job again. A journal that cannot be read, or a take-back
// that fails, is reported and ends the program with the journal kept, so that the next
// start can finish it.
void FinishInterruptedJob(Context& ctx);
