// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "station/context.h"

// Logs messages that are not on disk, typed in one by one.
void ManualLogging(Context& ctx);

// The group count as typed, made into what the log keeps; ends the program on a count
// that is no number.
std::string NormaliseGroupCount(Context& ctx, std::string count);
