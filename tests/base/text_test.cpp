// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Printable, ControlBytesStandAsEscapesAndCharactersAsTheyAre) {
    struct Case {
        std::string text, shown;
    };
    // Some literals are split because a hex escape takes every hex digit after it: "\x9b2J" in one
    // piece would read 9b2 as the value. The NUL case gives its length, 7, or the string would end
    // at the NUL.
    const Case cases[] = {
        {"C:\\TFC\\TRAFFIC", "C:\\TFC\\TRAFFIC"},
        {"\x1b]0;PWNED\x07\x1b[2J", "\\033]0;PWNED\\007\\033[2J"},
        {"tab\tcr\rdel\x7f", "tab\\011cr\\015del\\177"},
        {std::string("nul\0end", 7), "nul\\000end"},
        {"M\xc3\xbcller", "M\xc3\xbcller"},  // ü in UTF-8
        {"\xc2\x9b"
         "2J",
         "\\302\\2332J"},  // CSI as a C1 control
        {"\x9b"
         "2J",
         "\\2332J"},                          // CSI as a byte
        {"\xc0\xaf", "\\300\\257"},           // an overlong slash
        {"\xed\xa0\x80", "\\355\\240\\200"},  // a surrogate
        {"\xe2\x82", "\\342\\202"},           // a character cut short
        {"\xe2\x82\xac \xf0\x9f\x93\xbb", "\xe2\x82\xac \xf0\x9f\x93\xbb"},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.text;
}

TEST(Printable, LongValuesAreCutWhereACharacterOrEscapeEnds) {
    EXPECT_EQ(Printable(std::string(10, 'x'), 10), std::string(10, 'x'));
    // The dots count towards the limit: seven characters and three dots make ten.
    EXPECT_EQ(Printable(std::string(11, 'x'), 10), "xxxxxxx...");
    // An escape is never split: \033 goes whole or not at all.
    EXPECT_EQ(Printable("abcde\x1b"
                        "fghij",
                        10),
              "abcde...");
    // The limit counts bytes. This text has ten characters but eleven bytes, so it is cut; beside
    // the dots there is room for seven bytes, and the two of the ü after "abcdef" would make
    // eight.
    EXPECT_EQ(Printable("abcdef\xc3\xbc"
                        "hij",
                        10),
              "abcdef...");
    std::string megabyte(1 << 20, '\x1b');
    std::string shown = Printable(megabyte);
    // 24 escapes of four bytes and the three dots make 99; a 25th escape would make 103.
    EXPECT_EQ(shown.size(), 99u);
    EXPECT_TRUE(shown.ends_with("\\033..."));
}

TEST(NextTextLine, CrLfAndLfEndALineAndALastLineNeedsNoEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // An end after the last line opens no further one, so "A\r\n\r\n" is two lines, not three. A
    // CR that ends the text is dropped even with no LF after it.
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\nC", {"A", "B", "C"}},
        {"A\r\n\r\n", {"A", ""}},
        {"\n", {""}},
        {"A\rB\r\n", {"A\rB"}},  // a CR alone is no line end
        {"A\r", {"A"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        size_t pos = 0;
        std::string_view line;
        while (NextTextLine(c.text, pos, line)) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << Printable(c.text);
        // The position must reach the end of the text, also for an empty one.
        EXPECT_EQ(pos, c.text.size());
    }
}
