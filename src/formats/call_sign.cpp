// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/call_sign.h"

// Checks a call sign by its prefix, case-sensitively; text under two characters fails.
bool IsValidCallSign(std::string_view text) {
    std::string_view head = text.substr(0, 2);
    for (std::string_view p : CallSignPrefixes)
        if (head == p) return true;
    return false;
}
