// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/colours.h"

#include <gtest/gtest.h>

#include "shell/key_screens.h"

namespace {

TEST(Colours, TextColourDownFromOneOnBlackGivesFifteen) {
    TestStation st;
    st.ctx.config.settings.backgroundColour = 0;
    st.ctx.config.settings.textColour = 1;
    KeyScreens term(st);
    // The keys are the choice of colour, one step, Enter to end the stepping, and the answer to
    // whether the change is permanent. One step left of 1 is 0, which is the black background, so
    // the text goes on to 15.
    term.Type("t").Press(keys::Left).Type("\rY");
    EditColours(term.ctx);
    EXPECT_EQ(term.ctx.config.settings.textColour, 15);
    EXPECT_EQ(term.ctx.config.settings.backgroundColour, 0);
    // Y keeps the colours in the settings in memory; EditColours does not write the file on that
    // answer.
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

// Prompt and text run from 0 to 15, the background from 0 to 7, and both wrap round. A step that
// would make text or prompt equal to the background goes one further; the background in turn
// avoids the text colour but not the prompt colour.
TEST(Colours, StepsSkipTheForbiddenColourCyclically) {
    struct Case {
        char choice;
        int prompt, text, background;
        int key;
        int expected;
    } cases[] = {
        {'T', 14, 1, 0, keys::Left, 15},   // below 0 onto the top, past black
        {'T', 14, 15, 0, keys::Right, 1},  // above 15 onto 0 = background, one more
        {'T', 14, 6, 7, keys::Right, 8},   // onto the background 7, one more
        {'P', 1, 7, 2, keys::Right, 3},    // the prompt colour also keeps off the background
        {'P', 0, 7, 15 % 8, keys::Left, 15},
        {'B', 14, 7, 6, keys::Right, 0},   // onto the text colour 7: skipped, then past 7 to 0
        {'B', 14, 7, 0, keys::Left, 6},    // below 0 to 7 = text colour, one more
        {'B', 14, 3, 2, keys::Right, 4},   // skips the text colour
        {'B', 2, 7, 1, keys::Right, 2},    // may meet the prompt colour
        {'B', 14, 12, 7, keys::Right, 0},  // a bright text colour is never in the way
    };
    for (const Case& c : cases) {
        TestStation st;
        st.ctx.config.settings.promptColour = static_cast<int16_t>(c.prompt);
        st.ctx.config.settings.textColour = static_cast<int16_t>(c.text);
        st.ctx.config.settings.backgroundColour = static_cast<int16_t>(c.background);
        KeyScreens term(st);
        // Exactly one arrow is pressed per case, so a difference of two between start and result
        // is the skip at work: text 6 with background 7 moves right to 8.
        term.Type(std::string(1, c.choice)).Press(c.key).Type("\rY");
        EditColours(term.ctx);
        const StationConfig& got = term.ctx.config;
        // Reads back the one setting that the case's letter edits.
        int value = c.choice == 'P'   ? got.settings.promptColour
                    : c.choice == 'T' ? got.settings.textColour
                                      : got.settings.backgroundColour;
        EXPECT_EQ(value, c.expected)
            << c.choice << " from " << c.prompt << "/" << c.text << "/" << c.background;
    }
}

TEST(Colours, SampleScreenShowsTheNewColours) {
    TestStation st;
    KeyScreens term(st);
    term.Type("B").Press(keys::Right).Type("\rY");
    EditColours(term.ctx);
    // A screen is kept at each key read: B, the arrow, Enter and Y make four. Screen 2, taken when
    // Enter is read, is thus the first to show the effect of the arrow.
    ASSERT_EQ(term.screens.size(), 4u);
    const Screen& choice = term.screens[0];
    EXPECT_EQ(choice.RowText(4), std::string(9, ' ') + "PROMPT COLOR");
    EXPECT_EQ(choice.RowText(5), std::string(9, ' ') + "TEXT COLOR");
    EXPECT_EQ(choice.RowText(20), "EDIT PROMPT COLOR, TEXT COLOR OR BACKGROUND (P/T/B)?");
    EXPECT_EQ(Colours(choice, 4, 10, 12), "E1x12");
    EXPECT_EQ(Colours(choice, 5, 10, 10), "71x10");
    EXPECT_EQ(Colours(choice, 20, 1, 53), "E1x53");
    const Screen& sample = term.screens[2];
    // The background went from 1 to 2, so the same prompt colour now reads E2 and the text colour
    // 72.
    EXPECT_EQ(Colours(sample, 4, 1, 22), "E2x22");
    EXPECT_EQ(Colours(sample, 5, 10, 10), "72x10");
    EXPECT_EQ(sample.RowText(22), "USE LFT-ARROW OR RT-ARROW TO CHANGE COLOR");
    const Screen& question = term.screens[3];
    EXPECT_EQ(question.RowText(22), "MAKE COLOR CHANGES PERMANENT (Y/N)?");
    EXPECT_EQ(Colours(question, 22, 1, 36), "E2x36");
}

TEST(Colours, OtherKeysRingTheBellAndChangeNothing) {
    TestStation st;
    KeyScreens term(st);
    term.Type("Px").Press(keys::F1).Type("\rY");
    EditColours(term.ctx);
    // One bell is counted for the x and F1 together. The bell is the terminal's, so the speaker is
    // expected to have played nothing.
    EXPECT_EQ(term.Bells(), 1);
    EXPECT_EQ(term.ctx.config.settings.promptColour, 14);
    EXPECT_TRUE(st.speaker.sequences.empty());
}

TEST(Colours, AnswerOtherThanYOrNKeepsTheNewColoursAndAsksAgain) {
    TestStation st;
    KeyScreens term(st);
    // The step takes the text from 7 to 8. X is no answer and leads back to the choice of colour,
    // where Q, being none of P, T and B, leaves.
    term.Type("T").Press(keys::Right).Type("\rXQ");
    EditColours(term.ctx);
    EXPECT_EQ(term.ctx.config.settings.textColour, 8);
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

TEST(Colours, AnswerNRestoresAllThreeAndWritesTheFile) {
    TestStation st;
    KeyScreens term(st);
    // Two separate calls each keep one change with Y: the prompt goes from 14 to 15, the text from
    // 7 to 8. They form the state that the third call starts from.
    term.Type("P").Press(keys::Right).Type("\rY");
    term.Type("T").Press(keys::Right).Type("\rY");
    EditColours(term.ctx);
    ASSERT_EQ(term.ctx.config.settings.promptColour, 15);
    EditColours(term.ctx);
    ASSERT_EQ(term.ctx.config.settings.textColour, 8);
    // A later F2 restores what was in use when it began; the first F2's change stays.
    term.Type("B").Press(keys::Right).Press(keys::Right).Type("\rN").Type("\x1b");
    EditColours(term.ctx);
    EXPECT_EQ(term.ctx.config.settings.promptColour, 15);
    EXPECT_EQ(term.ctx.config.settings.textColour, 8);
    EXPECT_EQ(term.ctx.config.settings.backgroundColour, 1);
    std::vector<std::string> expected = TestStation::ConfigLines();
    expected[10] = " 15 ";
    expected[11] = " 8 ";
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(expected));
    EXPECT_TRUE(term.ScriptDone());
}

TEST(Colours, AnswerNBringsBackTheTextColourToo) {
    TestStation st;
    KeyScreens term(st);
    // An answer other than Y or N goes back to the choice with the new colour in use.
    term.Type("T").Press(keys::Left).Type("\r-");
    // By now the text is 6 and the prompt becomes 13, both within the same call. N must therefore
    // bring back the values from the start of the call, not just the background edited last.
    term.Type("P").Press(keys::Left).Type("\r-");
    term.Type("B").Press(keys::Right).Type("\rN ");
    EditColours(term.ctx);
    EXPECT_EQ(term.ctx.config.settings.promptColour, 14);
    EXPECT_EQ(term.ctx.config.settings.textColour, 7);
    EXPECT_EQ(term.ctx.config.settings.backgroundColour, 1);
    // The restored colours are the defaults, so the written file equals an untouched one.
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(TestStation::ConfigLines()));
}

}  // namespace
