// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/word_tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every word of a text: one call with the text, then calls with an empty text.
std::vector<std::string> Words(WordTokenizer& t, std::string_view text,
                               std::string_view delimiters) {
    std::vector<std::string> words;
    // An empty word is the only sign of the end, so the loop stops there. Each word is copied into
    // a string, so the result does not depend on the views.
    for (std::string_view w = NextWord(t, text, delimiters); !w.empty();
         w = NextWord(t, "", delimiters))
        words.emplace_back(w);
    return words;
}

}  // namespace

TEST(WordTokenizer, SplitsAtAnyDelimiterAndKeepsPunctuationWithItsWord) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"ONE TWO THREE ", {"ONE", "TWO", "THREE"}},
        {"  \t LEADING", {"LEADING"}},
        {"\"HAPPY BIRTHDAY\" 73 ", {"HAPPY", "BIRTHDAY", "73"}},
        {"STOP. X-RAY,ALPHA ", {"STOP.", "X-RAY,ALPHA"}},
        {" \t\"\" \t", {}},
        {"ONE\tTWO\"THREE", {"ONE", "TWO", "THREE"}},
    };
    for (const Case& c : cases) {
        WordTokenizer t;
        EXPECT_EQ(Words(t, c.text, " \t\""), c.words) << c.text;
        // The count is taken from the text itself, although Words has just run this tokenizer to
        // its end.
        EXPECT_EQ(CountWords(t, c.text, " \t\""), c.words.size()) << c.text;
    }
}

// In "1,2,,3" nothing lies between the two adjacent commas, so the count is 3 and not 4. The last
// call must still find CD, the word after AB.
TEST(WordTokenizer, CountingWordsLeavesTheTokenizerWhereItWas) {
    WordTokenizer t;
    EXPECT_EQ(NextWord(t, "AB CD EF", " "), "AB");
    EXPECT_EQ(CountWords(t, "1,2,,3", ","), 3u);
    // CD and EF are still unread here, yet the count is 0: unlike NextWord, CountWords does not
    // take an empty text as a request to go on.
    EXPECT_EQ(CountWords(t, "", ","), 0u);
    EXPECT_EQ(NextWord(t, "", " "), "CD");
}

TEST(WordTokenizer, AnEmptyTextGoesOnWithTheTextGivenLast) {
    WordTokenizer t;
    EXPECT_EQ(NextWord(t, "AB CD", " "), "AB");
    EXPECT_EQ(NextWord(t, "", " "), "CD");
    EXPECT_EQ(NextWord(t, "", " "), "");
    EXPECT_EQ(NextWord(t, "", " "), "");
    // A new text starts afresh at its first character.
    EXPECT_EQ(NextWord(t, "EF", " "), "EF");
    EXPECT_EQ(NextWord(t, "", " "), "");
}

TEST(WordTokenizer, NothingGivenYetGivesNothing) {
    WordTokenizer t;
    EXPECT_EQ(NextWord(t, "", " "), "");
}

// Only the comma is passed, so the blank inside NEWINGTON CT stays part of the word.
TEST(WordTokenizer, TheDelimiterSetIsTheCallersOwn) {
    WordTokenizer t;
    EXPECT_EQ(Words(t, "NEWINGTON CT,06111", ","),
              (std::vector<std::string>{"NEWINGTON CT", "06111"}));
}
