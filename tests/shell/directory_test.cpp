// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/key_screens.h"

namespace {

// The tests run the directory command on a test station with scripted keys and then compare the
// captured screens row by row. One screen is kept for each key the command reads: the first holds
// the choice prompt, and after a valid choice each further one holds a page of the listing. The
// keys typed must therefore match the prompts shown, one for the choice and one to leave each
// page.
void Files(TestStation& st, const std::vector<std::string>& names) {
    for (const std::string& n : names) st.WriteFile("TRAFFIC/" + n, "x\r\n");
}

// Names listed on a screen: rows 3 to 21 on the first page, 2 to 21 after.
std::vector<std::string> Listed(const Screen& screen) {
    std::vector<std::string> names;
    // Row 2 of the first page is blank and drops out. On a page that is not full, the key prompt
    // falls inside these rows and is returned as the last entry.
    for (int r = 2; r <= 21; ++r)
        if (!screen.RowText(r).empty()) names.push_back(screen.RowText(r));
    return names;
}

TEST(Directory, TrafficChoiceListsDestinationFilesOnly) {
    TestStation st;
    // Written out of order, so the sorted listing cannot come from the order of creation.
    Files(st, {"T2", "&BRAVO", "T1", "&ALPHA"});
    KeyScreens term(st);
    term.Type("t ");
    ShowDirectory(term.ctx);
    ASSERT_EQ(term.screens.size(), 2u);
    const Screen& list = term.screens[1];
    EXPECT_EQ(list.RowText(1), "TRAFFIC FILES ON DISK:");
    // The run of 22 cells is the exact length of the heading.
    EXPECT_EQ(Colours(list, 1, 1, 22), "E1x22");
    EXPECT_EQ(list.RowText(2), "");
    EXPECT_EQ(list.RowText(3), "&ALPHA");
    EXPECT_EQ(list.RowText(4), "&BRAVO");
    EXPECT_EQ(list.RowText(5), "Press any key...  _");
    EXPECT_EQ(Colours(list, 3, 1, 6), "71x6");
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(term.ctx.screen.WindowTop(), 1);
    EXPECT_EQ(term.ctx.screen.WindowBottom(), 25);
}

TEST(Directory, AllChoiceListsEveryFileDestinationFilesFirst) {
    TestStation st;
    Files(st, {"T2", "&BRAVO", "T1", "&ALPHA"});
    std::filesystem::create_directory(st.Path("TRAFFIC/SUBDIR"));
    // A read-only file must still be listed, while the subdirectory made above must not.
    std::filesystem::permissions(st.Path("TRAFFIC/T2"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read);
    KeyScreens term(st);
    term.Type("A ");
    ShowDirectory(term.ctx);
    const Screen& list = term.screens[1];
    EXPECT_EQ(list.RowText(1), "FILES ON DISK:");
    // Four names fill rows 3 to 6, so the prompt on row 7 is collected with them.
    EXPECT_EQ(Listed(list),
              (std::vector<std::string>{"&ALPHA", "&BRAVO", "T1", "T2", "Press any key...  _"}));
}

TEST(Directory, FortyFiveNamesMakePagesOfNineteenTwentyAndSix) {
    TestStation st;
    std::vector<std::string> names;
    // The zero padding makes name order equal number order; without it F10 would sort before F2.
    for (int i = 1; i <= 45; ++i)
        names.push_back("F" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    Files(st, names);
    KeyScreens term(st);
    // One key for the choice and one for each of the three pages.
    term.Type("A   ");
    ShowDirectory(term.ctx);
    ASSERT_EQ(term.screens.size(), 4u);
    auto page1 = Listed(term.screens[1]), page2 = Listed(term.screens[2]),
         page3 = Listed(term.screens[3]);
    EXPECT_EQ(term.screens[1].RowText(3), "F01");
    EXPECT_EQ(term.screens[1].RowText(21), "F19");
    EXPECT_EQ(term.screens[1].RowText(22), "Press any key...  _");
    EXPECT_EQ(page1.size(), 19u);
    EXPECT_EQ(term.screens[2].RowText(1), "FILES ON DISK:");
    EXPECT_EQ(term.screens[2].RowText(2), "F20");
    EXPECT_EQ(term.screens[2].RowText(21), "F39");
    EXPECT_EQ(term.screens[2].RowText(22), "Press any key...  _");
    EXPECT_EQ(page3, (std::vector<std::string>{"F40", "F41", "F42", "F43", "F44", "F45",
                                               "Press any key...  _"}));
    EXPECT_TRUE(term.ScriptDone());
}

TEST(Directory, InvalidKeyAsksAgainOnRowThirteen) {
    TestStation st;
    Files(st, {"&ALPHA"});
    KeyScreens term(st);
    // Each key comes once the notice of the one before has gone.
    term.Type("X").Idle(1).Press(ExtendedKey(keys::F1)).Idle(1).Type("\x1b");
    ShowDirectory(term.ctx);
    int shownInvalid = 0;
    // The notice is gone before the next key is read, so it is looked for among the presented
    // screens, not those kept at a key.
    for (const Screen& s : term.presented)
        if (s.RowText(13).starts_with("INVALID ENTRY, try again!")) {
            ++shownInvalid;
            EXPECT_EQ(Colours(s, 13, 1, 25), "E1*x25");
        }
    // One notice each for X and F1; Escape ends the command without one.
    EXPECT_EQ(shownInvalid, 2);
    // The prompt comes back on row 13, the message blanked.
    ASSERT_EQ(term.screens.size(), 3u);
    EXPECT_EQ(term.screens[1].RowText(13), std::string(9, ' ') + "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(term.screens[2].RowText(13), std::string(9, ' ') + "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.speaker.sequences.size(), 2u);
    EXPECT_TRUE(term.ScriptDone());
}

TEST(Directory, InvalidEntryMessageStandsForTwoSeconds) {
    TestStation st;
    KeyScreens term(st);
    term.Type("Q").Idle(1).Type("\x1b");
    ShowDirectory(term.ctx);
    // Entry 1 is the second request for a key, made when the prompt returns after Q.
    EXPECT_NEAR(term.AskedScreens().at(1).elapsed, 2 + 6 / TicksPerSecond, 1e-6);
}

TEST(Directory, EmptyDirectoryShowsOnlyTheHeading) {
    TestStation st;
    KeyScreens term(st);
    term.Type("T ");
    ShowDirectory(term.ctx);
    const Screen& list = term.screens[1];
    EXPECT_EQ(list.RowText(1), "TRAFFIC FILES ON DISK:");
    EXPECT_EQ(list.RowText(2), "");
    // With no names, the prompt takes row 3, where the first name would stand.
    EXPECT_EQ(list.RowText(3), "Press any key...  _");
}

}  // namespace
