// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/destinations.h"

#include <gtest/gtest.h>

#include "shell/key_screens.h"

namespace {

// The standard file with these names ahead of the tail, the tail counted 1, 2, 3.
std::vector<std::string> FileLines(const std::vector<std::string>& names,
                                   const std::vector<std::pair<std::string, int>>& counts = {}) {
    std::vector<std::string> lines = TestStation::ConfigLines(names);
    auto setCount = [&](const std::string& name, int count) {
        // The name is matched together with the blank and comma after it, so BRAVO does not hit
        // the line of BRAVO2. The first 14 characters stay and the count replaces the rest, with a
        // blank on either side.
        for (std::string& l : lines)
            if (l.starts_with(name + " ,")) l = l.substr(0, 14) + " " + std::to_string(count) + " ";
    };
    // These are the counts that CountTail gives in memory, so a test comparing with the written
    // file uses the two together.
    setCount("FILED", 1);
    setCount("MAILED", 2);
    setCount("PHONED", 3);
    // Applied last, so a count passed by the caller also wins over the three set above.
    for (auto& [name, count] : counts) setCount(name, count);
    return lines;
}

// Numbers the last three entries 1, 2, 3, so that a test can see whether counts stay with their
// names when the list shifts. The list must hold at least three entries, or the index n - 3 would
// wrap round.
void CountTail(StationConfig& c) {
    size_t n = c.destinations.size();
    c.destinations[n - 3].sentCount = 1;
    c.destinations[n - 2].sentCount = 2;
    c.destinations[n - 1].sentCount = 3;
}

TEST(Destinations, AddPutsTheNameAmongTheSortedNamesAheadOfTheTail) {
    TestStation st;
    st.UseDestinations({"BRAVO", "CHARLIE"});
    CountTail(st.ctx.config);
    KeyScreens term(st);
    // The first letter is the menu choice and the rest the name. Both are typed in lower case and
    // the name is stored in capitals.
    term.Type("a").Type("alpha\r");
    EditDestinations(term.ctx);
    // Screen 0 belongs to the menu key, so screen 1 is what stands when the first letter of the
    // name is read: the list, four entries to a row, and the prompt under it.
    const Screen& ask = term.screens[1];
    EXPECT_EQ(ask.RowText(1),
              "  0 BRAVO             0 CHARLIE           1 FILED             2 MAILED");
    EXPECT_EQ(ask.RowText(2), "  3 PHONED");
    EXPECT_EQ(ask.RowText(3), "");
    EXPECT_EQ(ask.RowText(4), "NAME OF DESTINATION FILE TO ADD (7 characters max.) ?");
    // The 52 cells are the prompt with its closing blank; the question mark and the blank after it
    // are in the text colour.
    EXPECT_EQ(Colours(ask, 4, 1, 54), "E1x52 71x2");
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(FileLines({"ALPHA", "BRAVO", "CHARLIE"})));
    const DestinationList& list = term.ctx.config.destinations;
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, "ALPHA");
    EXPECT_EQ(list[0].sentCount, 0);
    // ALPHA pushed the tail from index 2 to 3, and the last entry still has its count of 3.
    EXPECT_EQ(list[3].name, "FILED");
    EXPECT_EQ(list[5].sentCount, 3);
    EXPECT_TRUE(term.ScriptDone());
}

TEST(Destinations, NameWithACommaIsAskedForAgainUnderItsPrompt) {
    struct Case {
        std::string keys, prompt;
        int row;
        std::vector<std::string> names;
    };
    // The first letter of the keys picks add or delete. The delete prompt stands one row lower
    // because a heading comes above its list.
    const Case cases[] = {
        {"AAL,PHA\rALPHA\r",
         "NAME OF DESTINATION FILE TO ADD (7 characters max.) ",
         4,
         {"ALPHA", "BRAVO", "CHARLIE"}},
        {"DAL,PHA\rBRAVO\rY", "NAME OF DESTINATION FILE TO DELETE ", 5, {"CHARLIE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TestStation st;
        st.UseDestinations({"BRAVO", "CHARLIE"});
        KeyScreens term(st);
        term.Type(c.keys);
        EditDestinations(term.ctx);
        // The menu letter, the six characters of AL,PHA and Enter are eight keys, which take
        // screens 0 to 7.
        const Screen& again = term.screens[8];  // at the first key of the second answer
        const int width = static_cast<int>(c.prompt.size());
        EXPECT_EQ(again.RowText(c.row), c.prompt + "? AL,PHA");
        EXPECT_EQ(again.RowText(c.row + 1), "?Redo from start");
        EXPECT_EQ(again.RowText(c.row + 2), c.prompt + "?");
        EXPECT_EQ(Colours(again, c.row + 2, 1, width + 2), "E1x" + std::to_string(width) + " 71x2");
        // The comma cost nothing but the second question: the name typed next is added or deleted
        // as usual, and the rejected text leaves no trace in the file.
        EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(TestStation::ConfigLines(c.names)));
        EXPECT_TRUE(term.ScriptDone());
    }
}

TEST(Destinations, RefusedNamesChangeNothing) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* reason;
    } cases[] = {
        {"LONGNAME\r", "LONGNAME", "A NAME HAS 7 CHARACTERS AT MOST."},
        {"bravo\r", "BRAVO", "THIS NAME IS ALREADY IN THE LIST."},
        {"PHONED\r", "PHONED", "THIS NAME IS ALREADY IN THE LIST."},
        {"A B\r", "A B", "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
        {"A/B\r", "A/B", "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
        {"..\\X\r", "..\\X",
         "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
        {"A*\r", "A*", "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
    };
    for (const Case& c : cases) {
        TestStation st;
        st.UseDestinations({"BRAVO"});
        KeyScreens term(st);
        // The closing blank is the key that dismisses the refusal. If the name were accepted it
        // would stay unread, and ScriptDone below would fail.
        term.Type("A").Type(c.typed).Type(" ");
        EditDestinations(term.ctx);
        const Screen& refused = term.screens.back();
        EXPECT_EQ(refused.RowText(4),
                  std::string("DESTINATION FILE NAME ") + c.shown + " NOT ADDED")
            << c.typed;
        EXPECT_EQ(refused.RowText(5), c.reason) << c.typed;
        EXPECT_EQ(st.speaker.sequences.size(), 1u);
        EXPECT_EQ(term.ctx.config.destinations.size(), 4u);
        EXPECT_FALSE(st.Exists("TFC.CFN"));
        EXPECT_TRUE(term.ScriptDone()) << c.typed;
    }
}

TEST(Destinations, SeventiethNameIsTheLast) {
    TestStation st;
    std::vector<std::string> names;
    // 10 to 75 makes 66 names, and the tail of three brings the list to 69, one short of the
    // limit.
    for (int i = 10; i < 76; ++i) names.push_back("N" + std::to_string(i));
    st.UseDestinations(names);
    ASSERT_EQ(st.ctx.config.destinations.size(), 69u);
    KeyScreens term(st);
    term.Type("AZULU\r");
    EditDestinations(term.ctx);
    EXPECT_EQ(term.ctx.config.destinations.size(), 70u);
    // The 66 N names take indexes 0 to 65, so ZULU sorts behind them but still goes ahead of the
    // tail.
    EXPECT_EQ(term.ctx.config.destinations[66].name, "ZULU");
    // With 70 names the limit is reported before a name is asked for; the blank answers the wait
    // for a key.
    term.Type("A ");
    EditDestinations(term.ctx);
    EXPECT_EQ(term.screens.back().RowText(1),
              "THE MAXIMUM NUMBER (70) OF DESTINATION FILES ALREADY EXIST.");
    EXPECT_EQ(term.screens.back().RowText(3), "Press any key...  _");
    EXPECT_EQ(term.ctx.config.destinations.size(), 70u);
}

TEST(Destinations, BlankNameAddsNothing) {
    TestStation st;
    KeyScreens term(st);
    // The answer is two blanks, which count as an empty name: the list keeps its three entries and
    // no file is written.
    term.Type("A  \r");
    EditDestinations(term.ctx);
    EXPECT_EQ(term.ctx.config.destinations.size(), 3u);
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

TEST(Destinations, ShortHandMadeListKeepsPhonedLast) {
    TestStation st;
    // A list of one entry has no full tail of three. The new name must still go in front of
    // PHONED, without reaching back past the start of the list.
    st.ctx.config.destinations = {{"PHONED", 4}};
    KeyScreens term(st);
    term.Type("AKILO\r");
    EditDestinations(term.ctx);
    ASSERT_EQ(term.ctx.config.destinations.size(), 2u);
    EXPECT_EQ(term.ctx.config.destinations[0].name, "KILO");
    EXPECT_EQ(term.ctx.config.destinations[1].name, "PHONED");
    EXPECT_EQ(term.ctx.config.destinations[1].sentCount, 4);
}

TEST(Destinations, DeleteByPrefixAfterY) {
    TestStation st;
    st.UseDestinations({"ALPHA", "BRAVO", "BRAVO2", "CHARLIE"});
    CountTail(st.ctx.config);
    // Indexes 2 and 3 are BRAVO2 and CHARLIE. Their different counts show whether each count moves
    // along with its name once BRAVO is gone.
    st.ctx.config.destinations[2].sentCount = 7;
    st.ctx.config.destinations[3].sentCount = 9;
    KeyScreens term(st);
    // The letter b begins both BRAVO and BRAVO2, and the first in the list is taken. BRAVO has a
    // count of 0, so no warning about sent traffic comes before the question. The y needs no
    // Enter.
    term.Type("D").Type("b\r").Type("y");
    EditDestinations(term.ctx);
    const Screen& ask = term.screens[1];
    EXPECT_EQ(ask.RowText(1), "PRESENT FILES ARE:");
    EXPECT_EQ(ask.RowText(2),
              "  0 ALPHA             0 BRAVO             7 BRAVO2            9 CHARLIE");
    EXPECT_EQ(ask.RowText(5), "NAME OF DESTINATION FILE TO DELETE ?");
    const Screen& confirm = term.screens.back();
    EXPECT_EQ(confirm.RowText(1), "FILE NAME TO BE DELETED: BRAVO");
    EXPECT_EQ(confirm.RowText(2), "DELETE (Y/N)");
    // The two counts are passed in because FileLines fills in those of the tail alone.
    EXPECT_EQ(st.ReadFile("TFC.CFN"),
              CrLf(FileLines({"ALPHA", "BRAVO2", "CHARLIE"}, {{"BRAVO2", 7}, {"CHARLIE", 9}})));
    EXPECT_EQ(term.ctx.config.destinations.size(), 6u);
    EXPECT_EQ(term.ctx.config.destinations[1].name, "BRAVO2");
    EXPECT_EQ(term.ctx.config.destinations[1].sentCount, 7);
}

TEST(Destinations, DeleteOfNameWithTrafficSentWarnsFirst) {
    TestStation st;
    st.UseDestinations({"ALPHA", "BRAVO"});
    st.ctx.config.destinations[1].sentCount = 12;
    KeyScreens term(st);
    // The blank after BRAVO does not keep the name from being found.
    term.Type("DBRAVO \rN");
    EditDestinations(term.ctx);
    const Screen& s = term.screens.back();
    EXPECT_EQ(s.RowText(1), "TRAFFIC HAS BEEN SENT TO THIS DESTINATION.");
    EXPECT_EQ(s.RowText(3), "NUMBER OF MESSAGES SENT:  12");
    // 25 cells of prompt colour for the words, then 4 of text colour for the number, which is
    // written with a blank on either side.
    EXPECT_EQ(Colours(s, 3, 1, 29), "E1x25 71x4");
    EXPECT_EQ(s.RowText(5), "RECORD THIS NUMBER FOR POSSIBLE REPORTING PURPOSES.");
    // The usual question follows under the warning, on row 7 instead of row 1.
    EXPECT_EQ(s.RowText(7), "FILE NAME TO BE DELETED: BRAVO");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    // N keeps the name.
    EXPECT_EQ(term.ctx.config.destinations.size(), 5u);
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

TEST(Destinations, DeleteOfUnknownNameSaysNotFound) {
    TestStation st;
    st.UseDestinations({"ALPHA"});
    KeyScreens term(st);
    // No name in the list begins with Z, so there is nothing to confirm, and the blank dismisses
    // the message.
    term.Type("DZ\r ");
    EditDestinations(term.ctx);
    EXPECT_EQ(term.screens.back().RowText(1), "DESTINATION FILE NAME Z NOT FOUND");
    // The name stands out in the text colour: 22 cells before it, 1 for Z and 10 for the words
    // after it.
    EXPECT_EQ(Colours(term.screens.back(), 1, 1, 33), "E1x22 71x1 E1x10");
    EXPECT_EQ(term.ctx.config.destinations.size(), 4u);
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

TEST(Destinations, TailEntriesCannotBeDeleted) {
    // A prefix finds the tail names too: P leads to PHONED and M to MAILED. They are refused after
    // being found, with a message other than that for an unknown name.
    for (const char* typed : {"P\r ", "PHONED\r ", "FILED\r ", "M\r "}) {
        TestStation st;
        st.UseDestinations({"ALPHA"});
        KeyScreens term(st);
        term.Type("D").Type(typed);
        EditDestinations(term.ctx);
        // Just the ending is compared, since the name in the message differs from case to case.
        EXPECT_TRUE(term.screens.back().RowText(1).ends_with(" CANNOT BE DELETED")) << typed;
        EXPECT_EQ(term.screens.back().RowText(2),
                  "THE LAST THREE NAMES OF THE LIST ARE ALWAYS KEPT.");
        EXPECT_EQ(term.ctx.config.destinations.size(), 4u);
        EXPECT_FALSE(st.Exists("TFC.CFN"));
        EXPECT_TRUE(term.ScriptDone());
    }
}

TEST(Destinations, MenuIgnoresOtherKeysAndLeavesWithR) {
    TestStation st;
    KeyScreens term(st);
    // The x and F1 are read and dropped without a sound; the lower-case r then leaves the menu.
    term.Type("x").Press(keys::F1).Type("r");
    EditDestinations(term.ctx);
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_TRUE(st.speaker.sequences.empty());
    EXPECT_EQ(term.screens[0].RowText(14).substr(0, 24), "ENTER CHOICE BY LETTER _");
}

TEST(Destinations, MenuLeavesWithEsc) {
    TestStation st;
    KeyScreens term(st);
    term.Type("\x1b");
    EditDestinations(term.ctx);
    EXPECT_TRUE(term.ScriptDone());
    // One screen means that one key was read: Esc leaves the menu at once, with no question in
    // between.
    EXPECT_EQ(term.screens.size(), 1u);
    EXPECT_FALSE(st.Exists("TFC.CFN"));
}

}  // namespace
