// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/screen.h"

#include <gtest/gtest.h>

#include "support/station.h"

TEST(Screen, PrintingWrapsAtColumn80AndScrollsTheWindow) {
    Screen s;
    s.SetWindow(2, 4);
    s.PrintLine("first");
    s.PrintLine("second");
    s.Print(std::string(80, 'x'));
    EXPECT_EQ(s.Row(), 4);  // the wrap is pending; the row is full
    // The window holds three rows, so this line end scrolls it by one: "first" drops off the top,
    // the other two lines move up a row and row 4 comes out blank.
    s.EndLine();
    EXPECT_EQ(s.RowText(2), "second");
    EXPECT_EQ(s.RowText(3), std::string(80, 'x'));
    EXPECT_EQ(s.RowText(4), "");
    EXPECT_EQ(s.RowText(1), "");
}

TEST(Screen, ClearFillsOnlyTheWindowInTheCurrentColour) {
    Screen s;
    s.Locate(1, 1);
    s.Print("keep");
    s.SetWindow(2, 24);
    s.SetColour(14, 1);
    s.Clear();
    EXPECT_EQ(s.RowText(1), "keep");
    // Colour 14 is E in hex, on 1, over 80 columns.
    EXPECT_EQ(Colours(s, 2), "E1x80");
    EXPECT_EQ(s.Row(), 2);
}
