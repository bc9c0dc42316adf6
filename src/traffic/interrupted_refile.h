#pragma once

#include <string>

#include "station/context.h"

// The host path of the refile journal in the program directory.
std::string RefileJournalPath(const Context& ctx);

// Finishes a refile that was interrupted, before any command writes. When the edited file
// is gone (or holds only what the refile leaves of it), the refile had finished and only
// its journal goes. When it is there as the refile read it, the keep file, the destination
// files and the log are cut back to their sizes before the refile, and the operator is told
// to refile it again. A journal that cannot be read or a take-back that fails is reported
// and ends the program with the journal kept, so that the next start can finish the job.
void FinishInterruptedRefile(Context& ctx);
