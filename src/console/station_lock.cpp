// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/station_lock.h"

#include <cstdio>

#include "base/months.h"
#include "base/text.h"
#include "console/kit.h"

namespace {

// What the holder's file says is station data: shown escaped, and cut.
constexpr size_t LongestPart = 40;
constexpr size_t LongestPath = 76;

// Stamps the moment of the start as text such as "05 MAR 2025 14:07"; TakeStationLock hands it to
// the lock before it is known whether the lock is free.
std::string Now(Console& ctx) {
    Date today = ctx.clock.Today();
    // The cast drops the seconds: 50820 seconds become minute 847, which prints as 14:07.
    auto minutes = static_cast<int>(ctx.clock.SecondsSinceMidnight() / 60);
    char text[32];
    // The month number indexes the table directly, so it has to be 1 to 12, and % 24 turns a full
    // 1440 minutes into 00:00 instead of 24:00.
    std::snprintf(text, sizeof text, "%02d %s %04d %02d:%02d", today.day,
                  MonthsOfTheYear[today.month].abbreviation, today.year, minutes / 60 % 24,
                  minutes % 60);
    return text;
}

// Leaves out whatever detail is empty: program tfcdesk, process 412, terminal tty1 and no start
// time give "TFCDESK, PROCESS 412 ON tty1, HOLDS IT."
std::string HolderLine(const LockHolder& h) {
    // Without a program name the other details are ignored, even when some are filled in.
    if (h.program.empty()) return "ANOTHER PROGRAM HOLDS IT: IT IS STARTING OR ENDING NOW.";
    std::string line = Upper(Printable(h.program, LongestPart));
    if (!h.processId.empty()) line += ", PROCESS " + Printable(h.processId, LongestPart);
    if (!h.terminal.empty()) line += " ON " + Printable(h.terminal, LongestPart);
    line += ", HOLDS IT";
    if (!h.since.empty()) line += " SINCE " + Printable(h.since, LongestPart);
    return line + ".";
}

// A refused start: its heading on a clear screen, then what stands in the way.
Screen& BeginRefusal(Console& ctx, const char* heading) {
    Screen& s = ctx.screen;
    // The window is reset before Clear, so that a window left by an earlier screen does not limit
    // what is cleared.
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine(heading);
    // Ends the blinking with the heading, so that the lines the caller adds stay steady.
    SetTextColours(ctx);
    s.PrintLine();
    return s;
}

// Ends through EndProgram and not TerminateProgram, which clears the screen and would wipe out the
// reason just printed.
[[noreturn]] void EndRefusal(Console& ctx) {
    SetTextColours(ctx);
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("PROGRAM TERMINATED");
    EndProgram(ctx, 1);
}

[[noreturn]] void RefuseStationInUse(Console& ctx, const LockHolder& holder,
                                     const std::string& program) {
    Screen& s = BeginRefusal(ctx, "THE STATION IS IN USE");
    s.PrintLine(HolderLine(holder));
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES. NOTHING HAS BEEN CHANGED.");
    s.PrintLine("END THE OTHER PROGRAM (Q IN TFCDESK), THEN START " + Upper(program) + " AGAIN.");
    EndRefusal(ctx);
}

// What stands in the lock's place, and what to do about it.
std::string ObstacleLine(const LockTaken& taken) {
    const std::string name = StationLockFileName;
    switch (taken.obstacle) {
        case LockObstacle::Link:
            return name + " IS A LINK, NOT A PLAIN FILE:";
        case LockObstacle::Directory:
            return name + " IS A DIRECTORY, NOT A PLAIN FILE:";
        case LockObstacle::NotPlainFile:
            return name + " IS NOT A PLAIN FILE (A PIPE OR A DEVICE):";
        case LockObstacle::SecondName:
            return name + " IS A SECOND NAME OF ANOTHER FILE (A HARD LINK):";
        case LockObstacle::None:
        case LockObstacle::NotOpened:
            break;
    }
    // Shared by NotOpened and None: there is no kind of obstacle to name, so the reason that came
    // with the result is shown instead.
    return name + " CANNOT BE OPENED (" + Upper(Printable(taken.reason, LongestPart)) + "):";
}

[[noreturn]] void RefuseLockInTheWay(Console& ctx, const LockTaken& taken, const std::string& path,
                                     const std::string& program) {
    Screen& s = BeginRefusal(ctx, "THE STATION CANNOT BE LOCKED");
    s.PrintLine(ObstacleLine(taken));
    // The lock's path is the station's own: shown escaped, and cut.
    s.PrintLine("  " + Printable(path, LongestPath));
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES; NONE RUNS WITHOUT THE LOCK.");
    // What could not be opened may be the proper lock file, so the operator is told to cure the
    // cause; a thing of the wrong kind has to leave the name free for the real file.
    if (taken.obstacle == LockObstacle::NotOpened)
        s.PrintLine("PUT RIGHT WHAT KEEPS IT CLOSED, THEN START " + Upper(program) + " AGAIN.");
    else
        s.PrintLine("MOVE IT AWAY (THE PROGRAM MAKES " + std::string(StationLockFileName) +
                    " ITSELF), THEN START " + Upper(program) + " AGAIN.");
    s.PrintLine("NOTHING HAS BEEN CHANGED.");
    EndRefusal(ctx);
}

// Unlike the two refusals this one returns, so the start goes on without a lock.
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
    // Holds the warning until a key is pressed, since the Clear that follows would take it away
    // unread.
    WaitAnyKey(ctx);
    s.Clear();
}

}  // namespace

void TakeStationLock(Console& ctx, StationLock& lock, const std::string& program,
                     const std::optional<std::string>& hostDirectory) {
    if (!hostDirectory) return;
    // A host path, joined with a forward slash: /srv/tfc gives /srv/tfc/TFC.LCK.
    const std::string path = *hostDirectory + "/" + StationLockFileName;
    LockTaken taken = lock.Take(path, program, Now(ctx));
    switch (taken.result) {
        case LockResult::Held:
            return;
        case LockResult::InUse:
            // The refusal is [[noreturn]] and leaves by an exception, which is why no break is
            // needed here; if it could return, the InTheWay screen would follow.
            RefuseStationInUse(ctx, taken.holder, program);
        case LockResult::InTheWay:
            RefuseLockInTheWay(ctx, taken, path, program);
        case LockResult::NotHere:
            WarnNoLock(ctx, taken.reason);
            return;
    }
}
