// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The glyphs of the PC's code page 437. Every byte has one, the control codes
// included, so that any text can be shown without sending a control to a terminal.
char32_t Cp437ToUnicode(uint8_t byte);
// The byte whose glyph is this character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t character);
// The bytes as UTF-8 text of their glyphs.
std::string Cp437ToUtf8(std::string_view bytes);
