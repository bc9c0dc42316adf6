// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "apps/devices.h"
#include "apps/options.h"
#include "base/text.h"
#include "console/kit.h"
#include "console/station_lock.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "shell/shell.h"
#include "store/device_settings_file.h"
#include "store/station_directories.h"

namespace {

constexpr const char* Usage =
    "usage: tfcdesk            the day's traffic of the station in this directory\n";

}  // namespace

int main(int argc, char** argv) {
    if (int status = TakeStandardOptions(argc, argv, "tfcdesk", Usage); status >= 0) return status;
    try {
        DeviceSettings devices;
        // A wrong setting stops the program before it takes the terminal, so that the
        // message stays readable.
        if (std::string wrong = LoadDeviceSettings(".", devices); !wrong.empty()) {
            std::fprintf(stderr, "tfcdesk: %s\n", Printable(wrong, MessageLength).c_str());
            return 2;
        }
        SystemClock clock;
        std::unique_ptr<Printer> printer = OpenPrinter(devices, clock);
        NcursesTerminal terminal;
        std::unique_ptr<Speaker> speaker = OpenSpeaker(devices, terminal, clock);
        Context ctx(terminal, *speaker, *printer, clock);
        ctx.workingDirectory = ".";
        ctx.workingDirectory.drives = devices.drives;
        int exitCode = 2;
        StationLock lock;
        try {
            // A directory without a station gets no lock: the start says what is missing.
            if (std::optional<std::string> directory = StationLockDirectory(ctx.workingDirectory))
                TakeStationLock(ctx, lock, "tfcdesk", *directory);
            RunTfcdesk(ctx);
            exitCode = 0;
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        // A report cut short by the end of the program still reaches the paper.
        if (std::string error = printer->EndJob(); !error.empty())
            std::fprintf(stderr, "tfcdesk: %s\n", Printable(error, MessageLength).c_str());
        return exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tfcdesk: %s\n", Printable(e.what(), MessageLength).c_str());
        return 2;
    }
}
