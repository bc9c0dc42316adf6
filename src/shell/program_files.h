// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Between runs the program's own files in programDirectory are read-only. Mode
// 'U' lifts the attribute at start-up, mode 'R' sets it again at quit.
void ProtectProgramFiles(Context& ctx, char mode);
