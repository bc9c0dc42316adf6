// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu key D: the files of the traffic directory, all or the destination files.
void ShowDirectory(Context& ctx);
