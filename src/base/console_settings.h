// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// How the console looks and sounds: the station keeps these in TFC.CFN, monthend
// has fixed ones.
struct ConsoleSettings {
    int16_t soundOn = -1;
    std::string displayMode = "C";  // "C" colour, anything else monochrome
    int16_t promptColour = 14;
    int16_t textColour = 7;
    int16_t backgroundColour = 0;
};
