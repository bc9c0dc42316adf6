// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/context.h"

// The whole run of tfcdesk: start-up, the main menu, quit. Ends by throwing ProgramEnd.
void RunTfcdesk(Context& ctx);
