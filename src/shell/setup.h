// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu key S: the set-up values, and Alt-F1 to switch the sound.
void ShowSetup(Context& ctx);
