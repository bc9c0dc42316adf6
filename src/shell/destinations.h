// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu key F3: adds and deletes destination names.
void EditDestinations(Context& ctx);
