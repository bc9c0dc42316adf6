// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The system's number form: a sign position (blank or "-"), the digits, one blank.
inline std::string NumberText(long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : " ") + digits + " ";
}
