// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct Context;

// L: logs traffic sent, a whole destination file at a time or message by message.
void LogTrafficSent(Context& ctx);

// The handling time the log stores for a message received and transmitted at these
// times. A negative one is reported at the cursor and stored as "**:**".
std::string HandlingTimeWithNotice(Context& ctx, std::string_view received,
                                   std::string_view transmitted);
