// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Warns when the message log is nearly full; the caller goes on after the key.
void CheckLogSize(Context& ctx);
