// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "platform/station_lock.h"

// Takes the station's lock, TFC.LCK in hostDirectory, for the program before it reads or
// changes anything. A station another program holds is refused with a screen naming the
// holder and since when, and a lock's place holding a link, a directory or another file
// than a plain one of its own with a screen saying what is in the way; nothing is changed
// and the program ends with exit status 1. Where the filesystem takes no lock at all, a
// screen says so once and the program goes on. A directory without a station (no
// hostDirectory) gets no lock: the start says what is missing.
void TakeStationLock(Console& ctx, StationLock& lock, const std::string& program,
                     const std::optional<std::string>& hostDirectory);
