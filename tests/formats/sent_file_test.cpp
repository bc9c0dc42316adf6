// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/sent_file.h"

#include <gtest/gtest.h>

namespace {

using Serials = std::vector<std::string>;

Serials SentSerials(std::string_view text, std::string_view stationCall) {
    Serials serials;
    for (const SentMessage& message : SentMessages(text, stationCall))
        serials.push_back(message.serial);
    return serials;
}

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

// Each message's date-time group is the one of the first precedence line after its
// number line, so that last month's message of the same serial number tells itself apart.
TEST(SentFile, EachMessageCarriesTheDateTimeGroupOfItsPrecedenceLine) {
    using Messages = std::vector<SentMessage>;
    struct Case {
        const char* text;
        Messages messages;
    } cases[] = {
        {"DE AAX1AA NR 0006 \r\nR 302200Z NOV 26 \r\nFM AAX9ZZ \r\nNNNN \r\n"
         "DE AAX1AA NR 0007 \r\nPP 011530Z DEC 26 XX\r\nNNNN \r\n",
         {{"0006", "302200Z NOV 26"}, {"0007", "011530Z DEC 26"}}},
        // Only a precedence form with a number after its blank; none before the next number.
        {"DE AAX1AA NR 0001\r\nROUTINE 121530Z\r\nR NOTE\r\nR 000000Z\r\n"
         "DE AAX1AA NR 0002\r\nR 121530Z DEC 26\r\n",
         {{"0001", ""}, {"0002", "121530Z DEC 26"}}},
        // A precedence line before any number line belongs to no message of the station.
        {"R 121530Z DEC 26\r\nDE AAX1AA NR 0003\r\nZ 1\r\n", {{"0003", "1"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SentMessages(c.text, "AAX1AA"), c.messages) << c.text;
}

TEST(SentFile, ArchiveKeepsEveryLineAsItStoodWithCrLf) {
    EXPECT_EQ(SentArchiveText("A\r\n\r\n   B \r\nC"), "A\r\n\r\n   B \r\nC\r\n");
    EXPECT_EQ(SentArchiveText("A\nB\n"), "A\r\nB\r\n");
    EXPECT_EQ(SentArchiveText(""), "");
}

}  // namespace
