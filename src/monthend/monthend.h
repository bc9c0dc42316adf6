// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/console.h"

// The whole run of monthend, the close of a period, in the station's working directory.
// Every path ends the program by throwing ProgramEnd.
[[noreturn]] void RunMonthend(Console& ctx);
