// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/sent_file.h"

#include <gtest/gtest.h>

namespace {

using Serials = std::vector<std::string>;

TEST(SentFile, SerialsOfTheStationsNumberLines) {
    struct Case {
        const char* text;
        Serials serials;
    } cases[] = {
        {"DE AAX1AA NR 0045 \r\nR 211530Z JUL 91 \r\nNNNN \r\n", {"0045"}},
        // Indented, with the logging operator's initials after the number.
        {"   DE AAX1AA NR 12 XYZ\r\n", {"0012"}},
        // Another station's number line, and a line that only mentions NR.
        {"DE AAX9ZZ NR 0123\r\nNR 0050 FROM AAX1AA\r\n", {}},
        // A comma ends an item; the number line after it is an item of its own.
        {"NOTE, DE AAX1AA NR 0007, MORE\r\n", {"0007"}},
        // A quoted item runs to its closing quote, which may hide a comma.
        {"\"DE AAX1AA NR 0008 X,Y\" , DE AAX1AA NR 0009\r\n", {"0008", "0009"}},
        {"\"NOTE, DE AAX1AA NR 0011\"\r\n", {"0011"}},
        // An unclosed quote ends with its line.
        {"\"6 INCH PIPE\r\nDE AAX1AA NR 0010\r\n", {"0010"}},
        // Line ends of LF alone, and no line end after the last line.
        {"DE AAX1AA NR 0001\nDE AAX1AA NR 0002", {"0001", "0002"}},
        {"DE AAX1AA NR 12A\r\n", {"012A"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SentSerials(c.text, "AAX1AA"), c.serials) << c.text;
}

TEST(SentFile, TheNumberIsTakenAfterTheStationsOwnNR) {
    // A call sign holding NR must not be mistaken for the number's NR.
    EXPECT_EQ(SentSerials("DE KNR1X NR 0031\r\n", "KNR1X"), Serials{"0031"});
}

TEST(SentFile, ArchiveKeepsEveryLineAsItStoodWithCrLf) {
    EXPECT_EQ(SentArchiveText("A\r\n\r\n   B \r\nC"), "A\r\n\r\n   B \r\nC\r\n");
    EXPECT_EQ(SentArchiveText("A\nB\n"), "A\r\nB\r\n");
    EXPECT_EQ(SentArchiveText(""), "");
}

}  // namespace
