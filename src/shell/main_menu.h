// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// The main menu loop; it ends only with the program.
[[noreturn]] void RunMainMenu(Context& ctx);

// Q: saves the configuration and ends the program, whose end protects its files again.
[[noreturn]] void Quit(Context& ctx);
