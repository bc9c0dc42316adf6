// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

enum class ConfigLoadResult { Loaded, NotFound };

// Reads TFC.CFN from the working directory into ctx.config. A damaged file ends
// the program through the configuration error screen.
ConfigLoadResult LoadStationConfig(Context& ctx);

// Sorts the destinations and rewrites TFC.CFN in the working directory. When the
// file cannot be written the old one stays whole, the operator is told and has
// pressed a key, and the result is false.
bool SaveStationConfig(Context& ctx);
// The same without a screen, as a job saves what it changed; on an error the old file
// stays whole.
DosError WriteStationConfig(Context& ctx);
// Q's save: a save that fails shows its reason and may be tried again once the operator
// has made room. True when saved; false when the operator ends without it, having
// been told that the changes of the session are lost.
bool SaveStationConfigAtEnd(Context& ctx);
