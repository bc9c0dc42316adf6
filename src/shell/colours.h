// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu key F2: steps the prompt, text and background colours.
void EditColours(Context& ctx);
