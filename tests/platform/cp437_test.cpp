// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

TEST(Cp437, EveryByteHasAGlyphOfOneColumnAndNoneIsAControl) {
    // wcwidth depends on the locale, and in the plain "C" locale it would not know these glyphs.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_GE(glyph, 0x20u) << b;
        EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << b;
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(glyph)), 1) << b;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, GlyphsOfTheFramesTheControlsAndTheLetters) {
    struct Case {
        uint8_t byte;
        const char* utf8;
    };
    const Case cases[] = {{0xC9, "╔"}, {0xCD, "═"}, {0xBB, "╗"}, {0xB3, "│"},      {0xDB, "█"},
                          {0x1B, "←"}, {0x07, "•"}, {0x0D, "♪"}, {0x00, " "},      {0x7F, "⌂"},
                          {0x82, "é"}, {0x9B, "¢"}, {0xE1, "ß"}, {0xFF, "\u00A0"}, {'A', "A"}};
    for (const Case& c : cases)
        EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
}

TEST(Cp437, TypedCharactersFindTheirByte) {
    EXPECT_EQ(UnicodeToCp437(U'é'), 0x82);
    EXPECT_EQ(UnicodeToCp437(U'╔'), 0xC9);
    EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
    EXPECT_EQ(UnicodeToCp437(U' '), ' ');
    // A typed Esc stays 27, although U+001B is not the glyph that byte 0x1B shows.
    EXPECT_EQ(UnicodeToCp437(27), 27);
    // Every value from 0 to 255 is a byte, so "none" has to lie outside that range.
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}
