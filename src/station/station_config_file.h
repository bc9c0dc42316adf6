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
