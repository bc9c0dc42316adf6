// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu command F: finds messages in the traffic files by date-time group or
// number and shows or prints each one found.
void FindMessageCommand(Context& ctx);
