// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/console_settings.h"
#include "base/screen.h"
#include "platform/devices.h"
#include "platform/host_path.h"

// What the console kit works on: the screen, the devices and how the console looks.
struct Console {
    Console(Terminal& t, Speaker& s, Printer& p, Clock& c, ConsoleSettings& look)
        : terminal(t), speaker(s), printer(p), clock(c), settings(look) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Terminal& terminal;
    Speaker& speaker;
    Printer& printer;
    Clock& clock;
    ConsoleSettings& settings;

    // The directory the program was started in, where TFC.CFN lives; station paths
    // that are not absolute are taken from it.
    WorkingDirectory workingDirectory;

    Screen screen;
};
