// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "station/context.h"

// One traffic-on-hand count per destination.
struct TrafficOnHand {
    std::string name;  // exactly 8 characters
    int flashCount = 0;
    int immediateCount = 0;
    int priorityCount = 0;
    int routineCount = 0;
};

struct TrafficOnHandScan {
    std::vector<TrafficOnHand> entries;  // in list order, one per destination
    int pendingCount = 0;
    // Of the traffic directory or a destination file that could not be read; the scan
    // stopped there.
    DosError dosError = DosError::None;
};

// Normal: the T command, which says so when nothing is pending. Quiet: the refile,
// which shows nothing.
enum class ScanMode { Normal, Quiet };

// The host path of every destination file, in list order, from one listing of the
// traffic directory; the error is the listing's.
DosError DestinationHostPaths(const Context& ctx, std::vector<std::string>& paths);

// Counts the messages waiting in every destination file, by precedence. A destination
// file whose last message has no end mark ends the program; one that cannot be read,
// or a traffic directory that cannot be listed, is reported and stops the scan.
TrafficOnHandScan ScanTrafficOnHand(Context& ctx, ScanMode mode);
void ShowTrafficOnHand(Context& ctx, const TrafficOnHandScan& scan);
void PrintTrafficOnHand(Context& ctx, const TrafficOnHandScan& scan);

// Main-menu command T.
void TrafficOnHandCommand(Context& ctx);
