// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/months.h"
#include "console/console.h"
#include "formats/station_config.h"
#include "station/log_index.h"

// The values the commands of tfcdesk share. A base of Context of its own, so that
// the configuration exists before the console that reads its settings.
struct StationState {
    StationConfig config;
    LogIndex logIndex;
    MonthTable months{};
    int currentMonth = 0;
};

// Everything a command gets. It is a Console too, so a command hands its context to
// the kit as it is. Every command receives it by reference; a test builds a fresh one.
struct Context : StationState, Console {
    Context(Terminal& t, Speaker& s, Printer& p, Clock& c) : Console(t, s, p, c, config.settings) {}
};
