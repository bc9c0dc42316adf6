// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Context;

// P: the station's message register from the log, on the printer or the screen, with
// the figures of participation.
void PrintMessageRegister(Context& ctx);
