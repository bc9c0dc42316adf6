// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "console/console.h"

// What monthend shows its screens with: fixed colours of its own (not the station's),
// its warning tones, its copy of the read-only switch and the report of a failed step.
namespace monthend {

// Foreground colours, always on black.
inline constexpr int White = 7;
inline constexpr int BrightWhite = 15;
inline constexpr int BlinkingWhite = 23;
inline constexpr int BlinkingBrightWhite = 31;

void Colour(Console& ctx, int foreground);

// Three times 900 Hz and 600 Hz for a tick each, whatever the sound switch says.
void WarningTones(Console& ctx);

// How monthend reports a refusal of its read-only switch (SetFileProtection): one line
// in the current colour.
void ReportProtectionError(Console& ctx, DosError error);

// Ends the program after a step of the close failed: what failed, why, and what to do.
// With the close under way the plan keeps what is done, and a re-run finishes it;
// before it, nothing has been changed. An error of None gives no reason line.
enum class CloseState { NotStarted, UnderWay };
[[noreturn]] void ReportCloseFailure(Console& ctx, const std::string& what, DosError error,
                                     CloseState state);

}  // namespace monthend
