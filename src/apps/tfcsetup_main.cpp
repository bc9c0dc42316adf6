// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "apps/devices.h"
#include "apps/options.h"
#include "base/text.h"
#include "console/kit.h"
#include "console/station_lock.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "setup/new_station.h"
#include "setup/station_check.h"
#include "store/station_directories.h"

namespace {

constexpr const char* Usage =
    "usage: tfcsetup            make a new station in this directory\n"
    "       tfcsetup --check    list what the station in this directory holds\n";

// The listing goes to standard output, so that it can be kept or sent on; the exit code
// says whether anything would stop tfcdesk.
int RunCheck() {
    StationCheck check = CheckStation(WorkingDirectory("."));
    for (const std::string& line : check.lines)
        std::printf("%s\n", Printable(line, MessageLength).c_str());
    return check.stopsTfcdesk ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = TakeStandardOptions(argc, argv, "tfcsetup", Usage, "--check"); status >= 0)
        return status;
    std::string_view option = argc > 1 ? argv[1] : "";
    try {
        if (option == "--check") return RunCheck();
        // The tones sound as DEVICES.CFG has them where one was made for the station.
        DeviceSettings devices;
        if (!LoadDevices("tfcsetup", devices)) return 2;
        SystemClock clock;
        NcursesTerminal terminal;
        std::unique_ptr<Speaker> speaker = OpenSpeaker(devices, terminal, clock);
        // tfcsetup prints nothing; the console has a printer all the same.
        LptPrinter printer(".");
        // The colours a new colour station starts with.
        ConsoleSettings settings{-1, "C", 14, 7, 1};
        Console ctx(terminal, *speaker, printer, clock, settings);
        int exitCode = 2;
        StationLock lock;
        try {
            // A new station is made here; one already here is locked where its log is.
            WorkingDirectory here(".");
            here.drives = devices.drives;
            TakeStationLock(ctx, lock, "tfcsetup", StationLockDirectory(here).value_or("."));
            RunNewStation(ctx);
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        return exitCode;
    } catch (const std::exception& e) {
        TellFailure("tfcsetup", e.what());
        return 2;
    }
}
