// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Context;

// E: the edit menu of the message log: corrections and voiding of single records,
// the paged display, the finder and the traffic count.
void EditLogMenu(Context& ctx);
