// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "formats/station_config.h"

// Why a name cannot join the destination list, as the text the operator is shown, or
// empty when it can: at most 7 characters, not in the list yet, and only characters
// that a file name (trafficDirectory\&name) takes as they are, here and on the system
// the station's files come from.
std::string_view DestinationNameFault(const DestinationList& list, std::string_view name);
