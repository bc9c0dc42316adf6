// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <memory>
#include <string>

#include "apps/devices.h"
#include "apps/options.h"
#include "console/kit.h"
#include "console/station_lock.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "shell/shell.h"
#include "store/station_directories.h"

namespace {

constexpr const char* Usage =
    "usage: tfcdesk            the day's traffic of the station in this directory\n";

}  // namespace

int main(int argc, char** argv) {
    // -1 means go on; --help and --version return 0, which must also end the program, hence the
    // test for >= 0.
    if (int status = TakeStandardOptions(argc, argv, "tfcdesk", Usage); status >= 0) return status;
    try {
        DeviceSettings devices;
        if (!LoadDevices("tfcdesk", devices)) return 2;
        SystemClock clock;
        // Made before the terminal and so destroyed after it: the printer is still there for
        // EndJob once the screen has been given back.
        std::unique_ptr<Printer> printer = OpenPrinter(devices, clock);
        NcursesTerminal terminal;
        std::unique_ptr<Speaker> speaker = OpenSpeaker(devices, terminal, clock);
        Context ctx(terminal, *speaker, *printer, clock);
        ctx.workingDirectory = ".";
        ctx.workingDirectory.drives = devices.drives;
        int exitCode = 2;
        // Declared outside the inner try, so the lock object outlives EndOfRun and the last print
        // job.
        StationLock lock;
        try {
            TakeStationLock(ctx, lock, "tfcdesk", StationLockDirectory(ctx.workingDirectory));
            RunTfcdesk(ctx);
            // Reached only when RunTfcdesk returns; whatever is thrown, by taking the lock too,
            // gets its code from EndOfRun.
            exitCode = 0;
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        // A report cut short by the end of the program still reaches the paper.
        if (std::string error = printer->EndJob(); !error.empty()) TellFailure("tfcdesk", error);
        // A failed EndJob is told but leaves the exit code as it was.
        return exitCode;
    } catch (const std::exception& e) {
        TellFailure("tfcdesk", e.what());
        return 2;
    }
}
