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

// Mode 'U' clears the read-only attribute, any other mode sets it. Each refusal of the
// system prints one line in the current colour, and the program goes on. Called as
// monthend::SetFileProtection: for a Console the kit's own is found too.
void SetFileProtection(Console& ctx, const std::string& dosPath, char mode);

// Ends the program after a step of the close failed: what failed, why, and what to do.
// With the close under way the plan keeps what is done, and a re-run finishes it;
// before it, nothing has been changed. A dosError of 0 gives no reason line.
enum class CloseState { NotStarted, UnderWay };
[[noreturn]] void ReportCloseFailure(Console& ctx, const std::string& what, int dosError,
                                     CloseState state);

}  // namespace monthend
