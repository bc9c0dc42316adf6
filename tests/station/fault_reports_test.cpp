// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/fault_reports.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "support/station.h"

// The call sign is cut out from behind the slash with the trailing blank of the line dropped, and
// a good line asks the operator for no key.
TEST(StationOfOrigin, IsTheCallSignAfterTheSlashOfTheFmLine) {
    TestStation st;
    EXPECT_EQ(StationOfOrigin(st.ctx, "FM FT DIX NJ/AAZ0ZZ ", "DE AAX9ZZ NR 1 "), "AAZ0ZZ");
    EXPECT_TRUE(st.keys.AskedScreens().empty());
}

TEST(StationOfOrigin, FmLineWithoutStationOfOriginEndsTheProgram) {
    // Neither line has a slash. Each gets a station of its own, so the screens and row 1 read
    // below come from that line alone.
    for (const char* f : {"FM", "FMAAZ0ZZ FT DIX NJ"}) {
        TestStation st;
        // Answers the key wait of the report; the program ends after it.
        st.keys.Type(" ");
        EXPECT_THROW(StationOfOrigin(st.ctx, f, "DE AAX9ZZ NR 1 "), ProgramEnd) << f;
        EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
        // The report is read from the copy kept at the key wait, since by now the live screen
        // holds the termination notice.
        const Screen& report = st.keys.AskedScreens().back().screen;
        EXPECT_EQ(report.RowText(1), "NO STATION OF ORIGIN") << f;
        EXPECT_EQ(Colours(report, 1, 1, 20), "E1*x20");
        EXPECT_EQ(report.RowText(2), "MESSAGE: DE AAX9ZZ NR 1");
        EXPECT_EQ(report.RowText(3), "'FROM' LINE READS:");
        EXPECT_EQ(report.RowText(4), f);
        EXPECT_EQ(Colours(report, 4, 1, 2), "71x2");
        EXPECT_EQ(report.RowText(7),
                  "STATION OF ORIGIN MUST APPEAR [WITH OPTIONAL GEOGRAPHIC LOCATION]");
        EXPECT_EQ(report.RowText(8),
                  "AS THE LAST ENTRY ON THE 'FM' LINE, AND MUST BE PRECEDED BY '/'");
        // Columns 61 to 63 are the quoted slash that ends the row, and only the slash itself has
        // the starred colour.
        EXPECT_EQ(Colours(report, 8, 61, 3), "E1x1 E1*x1 E1x1");
    }
}

// One unbroken word after FM gets this report, where "FMAAZ0ZZ FT DIX NJ" gets the one about a
// missing station.
TEST(StationOfOrigin, MalformedFmLineEndsTheProgramWithTheCallSignHint) {
    TestStation st;
    st.keys.Type(" ");
    EXPECT_THROW(StationOfOrigin(st.ctx, "FMAAZ0ZZ", "DE AAX9ZZ NR 1 "), ProgramEnd);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    const Screen& report = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(report.RowText(1), "ERROR IN STATION OF ORIGIN");
    EXPECT_EQ(report.RowText(3), "'FROM LINE' READS:");
    EXPECT_EQ(report.RowText(4), "FMAAZ0ZZ");
    EXPECT_EQ(report.RowText(6), "FIRST TWO LETTERS IN CALLSIGN OF STATION OF ORIGIN MUST BE ONE");
    EXPECT_EQ(report.RowText(9), "     AA, AB, AC, AE, AF, AG, AL, NN");
    // Five leading blanks and thirty characters of prefixes make the 35 columns, so the indent is
    // coloured too.
    EXPECT_EQ(Colours(report, 9, 1, 35), "71x35");
    EXPECT_EQ(report.RowText(12), "EDIT THE TRAFFIC AND RE-RUN 'TFCDESK'");
}
