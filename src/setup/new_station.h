// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/console.h"

// tfcsetup: makes a new station in the working directory from the operator's answers:
// TFC.CFN, an empty MSGLOG.DTA and #KEEPTFC.001, the traffic directory and, unless there
// is one, DEVICES.CFG. Never over an existing station. Ends by throwing ProgramEnd: 0 when the
// station was made, else 1.
[[noreturn]] void RunNewStation(Console& ctx);
