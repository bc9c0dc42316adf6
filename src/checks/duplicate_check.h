// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu command C: tells, for every message of a traffic file, whether the log
// holds it already among the traffic of the past ten days.
void DuplicateCheckCommand(Context& ctx);
