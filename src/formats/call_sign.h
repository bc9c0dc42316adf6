// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The network's call-sign prefixes.
inline constexpr std::array<std::string_view, 8> CallSignPrefixes = {"AA", "AB", "AC", "AE",
                                                                     "AF", "AG", "AL", "NN"};

// The call-sign rule: only the first two characters are examined, and they must be
// one of the network's prefixes (a leading blank makes the text invalid).
bool IsValidCallSign(std::string_view text);
