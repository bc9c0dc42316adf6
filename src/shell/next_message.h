// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// Main-menu key N: the serial number the next logged message will receive.
void ShowNextMessageNumber(Context& ctx);
