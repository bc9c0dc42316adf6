// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/console.h"
#include "formats/close_plan.h"

namespace monthend {

// Re-installs tfcdesk for the new period from where the plan stands: TFC.CFN with the
// counts 0, keep-file extension 001 and title counter 5; a new empty #KEEPTFC.001 and
// MSGLOG.DTA; the three read-only. Ends the program.
[[noreturn]] void Reinstall(Console& ctx, ClosePlan& plan);

// The re-install was declined: TFC.CFN is copied to TFC.CBK. Ends the program.
[[noreturn]] void KeepConfigurationBackup(Console& ctx);

}  // namespace monthend
