// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/setup.h"

#include <gtest/gtest.h>

#include "shell/key_screens.h"

namespace {

TEST(Setup, ShowsTheValuesAndTheDestinations) {
    TestStation st;
    // With FILED, MAILED and PHONED these make nine names. Each takes ten columns, eight fill the
    // 80 of a row, and the ninth goes to row 12; the prompt comes after one empty row, on row 14.
    st.UseDestinations({"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOX"});
    KeyScreens term(st);
    term.Type(" ");
    ShowSetup(term.ctx);
    const Screen& s = term.screens[0];
    EXPECT_EQ(s.RowText(3).substr(0, 32), " STATION CALL           : AAX1AA");
    EXPECT_EQ(Colours(s, 3, 27, 6), "70x6");
    EXPECT_EQ(s.RowText(4).substr(26, 4), "ABC ");
    EXPECT_EQ(s.RowText(5).substr(26, 2), ". ");
    EXPECT_EQ(s.RowText(6).substr(26, 8), "TRAFFIC ");
    EXPECT_EQ(s.RowText(7), " MAX. KEEPTFC FILE SIZE : 100,000");
    EXPECT_EQ(s.RowText(10), "DESTINATION FILE NAMES ALLOWED:");
    EXPECT_EQ(Colours(s, 10, 1, 31), "E1x31");
    EXPECT_EQ(s.RowText(11),
              "&ALPHA    &BRAVO    &CHARLIE  &DELTA    &ECHO     &FOX      &FILED    &MAILED");
    EXPECT_EQ(s.RowText(12), "&PHONED");
    EXPECT_EQ(s.RowText(13), "");
    EXPECT_EQ(s.RowText(14), "Press any Key... _");
    EXPECT_EQ(Colours(s, 14, 1, 18), "E1x16 E1*x2");
    // substr counts from 0 and Colours from 1, so index 65 here and column 66 below are the same
    // cell.
    EXPECT_EQ(s.RowText(4).substr(65, 3), "ON ");
    EXPECT_EQ(Colours(s, 4, 66, 3), "E6*x3");
}

TEST(Setup, EightNamesFillOneLineWithoutAnEmptyOne) {
    TestStation st;
    // Five names and the three fixed ones are exactly eight. The last begins at index 7 * 10 = 70,
    // no second row is begun, and the prompt moves up to row 13.
    st.UseDestinations({"A", "B", "C", "D", "E"});
    KeyScreens term(st);
    term.Type(" ");
    ShowSetup(term.ctx);
    const Screen& s = term.screens[0];
    EXPECT_EQ(s.RowText(11).substr(70), "&PHONED");
    EXPECT_EQ(s.RowText(12), "");
    EXPECT_EQ(s.RowText(13), "Press any Key... _");
}

TEST(Setup, AltF1TwiceShowsOffThenOn) {
    TestStation st;
    KeyScreens term(st);
    // Alt-F1 switches the sound and asks again, while another key leaves. Each screen is kept
    // before its key is read, so three keys give three screens and the first shows the state
    // before any switch.
    term.Press(keys::AltF1).Press(keys::AltF1).Type("x");
    ShowSetup(term.ctx);
    ASSERT_EQ(term.screens.size(), 3u);
    EXPECT_EQ(term.screens[0].RowText(4).substr(65, 3), "ON ");
    EXPECT_EQ(term.screens[1].RowText(4).substr(65, 3), "OFF");
    EXPECT_EQ(term.screens[2].RowText(4).substr(65, 3), "ON ");
    // On is stored as -1 and off as 0, so switching twice has to come back to -1, not to 1.
    EXPECT_EQ(term.ctx.config.settings.soundOn, -1);
    EXPECT_TRUE(term.ScriptDone());
}

TEST(Setup, AltF1OnceSwitchesTheSoundOffInMemory) {
    TestStation st;
    // Set before the KeyScreens is made, because that copies the configuration.
    st.ctx.config.settings.displayMode = "M";
    KeyScreens term(st);
    term.Press(keys::AltF1).Press(keys::F1);
    ShowSetup(term.ctx);
    EXPECT_EQ(term.ctx.config.settings.soundOn, 0);
    EXPECT_EQ(Colours(term.screens[1], 4, 66, 3), "E1*x3");
    // The switch changes the configuration in memory only; showing the setup writes no TFC.CFN.
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

}  // namespace
