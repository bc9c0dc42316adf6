#pragma once

#include <string_view>

// The call-sign rule: only the first two characters are examined, and they must be
// one of the network's prefixes (a leading blank makes the text invalid).
bool IsValidCallSign(std::string_view text);
