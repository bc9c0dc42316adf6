// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/station_lock.h"

#include <cstdio>

#include "base/months.h"
#include "base/text.h"
#include "console/kit.h"
#include "platform/host_path.h"

namespace {

// What the holder's file says is station data: shown escaped, and cut.
constexpr size_t LongestPart = 40;

std::string Now(Console& ctx) {
    Date today = ctx.clock.Today();
    auto minutes = static_cast<int>(ctx.clock.SecondsSinceMidnight() / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d %02d:%02d", today.day,
                  MonthsOfTheYear[today.month].abbreviation, today.year, minutes / 60 % 24,
                  minutes % 60);
    return text;
}

std::string HolderLine(const LockHolder& h) {
    if (h.program.empty()) return "ANOTHER PROGRAM HOLDS IT: IT IS STARTING OR ENDING NOW.";
    std::string line = Upper(Printable(h.program, LongestPart));
    if (!h.processId.empty()) line += ", PROCESS " + Printable(h.processId, LongestPart);
    if (!h.terminal.empty()) line += " ON " + Printable(h.terminal, LongestPart);
    line += ", HOLDS IT";
    if (!h.since.empty()) line += " SINCE " + Printable(h.since, LongestPart);
    return line + ".";
}

[[noreturn]] void RefuseStationInUse(Console& ctx, const LockHolder& holder,
                                     const std::string& program) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("THE STATION IS IN USE");
    SetTextColours(ctx);
    s.PrintLine();
    s.PrintLine(HolderLine(holder));
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES. NOTHING HAS BEEN CHANGED.");
    s.PrintLine("END THE OTHER PROGRAM (Q IN TFCDESK), THEN START " + Upper(program) + " AGAIN.");
    SetTextColours(ctx);
    s.PrintLine();
    s.PrintLine("PROGRAM TERMINATED");
    EndProgram(ctx, 1);
}

void WarnNoLock(Console& ctx, const std::string& reason) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.PrintLine(std::string("THE STATION CANNOT BE LOCKED HERE: ") + StationLockFileName);
    SetTextColours(ctx);
    s.PrintLine(Upper(Printable(reason, LongestPart)));
    s.PrintLine();
    s.PrintLine("A SECOND PROGRAM ON THIS STATION (TFCDESK, MONTHEND, TFCSETUP) IS NOT KEPT");
    s.PrintLine("OFF IT: START ONLY ONE OF THEM AT A TIME.");
    s.PrintLine();
    WaitAnyKey(ctx);
    s.Clear();
}

}  // namespace

void TakeStationLock(Console& ctx, StationLock& lock, const std::string& program) {
    LockHolder holder;
    std::string reason;
    switch (lock.Take(HostPath(ctx.workingDirectory, StationLockFileName), program, Now(ctx),
                      holder, reason)) {
        case LockResult::Held:
            return;
        case LockResult::InUse:
            RefuseStationInUse(ctx, holder, program);
        case LockResult::NotHere:
            WarnNoLock(ctx, reason);
            return;
    }
}
