// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <memory>
#include <string>

#include "apps/devices.h"
#include "apps/options.h"
#include "console/kit.h"
#include "console/station_lock.h"
#include "monthend/monthend.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "store/station_directories.h"

namespace {

constexpr const char* Usage =
    "usage: monthend            close the month of the station in this directory\n";

}  // namespace

int main(int argc, char** argv) {
    if (int status = TakeStandardOptions(argc, argv, "monthend", Usage); status >= 0) return status;
    try {
        DeviceSettings devices;
        if (!LoadDevices("monthend", devices)) return 2;
        SystemClock clock;
        NcursesTerminal terminal;
        std::unique_ptr<Speaker> speaker = OpenSpeaker(devices, terminal, clock);
        // monthend prints nothing; the console has a printer all the same.
        LptPrinter printer(".");
        // Fixed colours of its own: the station's are not read.
        ConsoleSettings settings{-1, "C", 15, 7, 0};
        Console ctx(terminal, *speaker, printer, clock, settings);
        ctx.workingDirectory = ".";
        ctx.workingDirectory.drives = devices.drives;
        int exitCode = 2;
        StationLock lock;
        try {
            TakeStationLock(ctx, lock, "monthend", StationLockDirectory(ctx.workingDirectory));
            RunMonthend(ctx);
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        return exitCode;
    } catch (const std::exception& e) {
        TellFailure("monthend", e.what());
        return 2;
    }
}
