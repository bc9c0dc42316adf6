// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu command Z: lists the messages of a traffic file whose address names a
// state that its ZIP code does not belong to.
void ZipCodeCommand(Context& ctx);
