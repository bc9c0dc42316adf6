#pragma once

#include <string>
#include <vector>

#include "console/context.h"

// Normal: the T command, which says so when nothing is pending. Quiet: the refile,
// which shows nothing.
enum class ScanMode { Normal, Quiet };

// The host path of every destination file, in list order, from one listing of the
// traffic directory.
std::vector<std::string> DestinationHostPaths(const Context& ctx);

// Counts the messages waiting in every destination file, by precedence, into
// ctx.trafficOnHand and ctx.pendingCount. A destination file whose last message has
// no end mark ends the program.
void ScanTrafficOnHand(Context& ctx, ScanMode mode);
void ShowTrafficOnHand(Context& ctx);
void PrintTrafficOnHand(Context& ctx);

// Main-menu command T.
void TrafficOnHandCommand(Context& ctx);
