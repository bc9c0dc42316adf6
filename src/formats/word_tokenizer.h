#pragma once

#include <array>
#include <string>
#include <string_view>

// The shared word tokenizer: a text and the position just after the last word.
struct WordTokenizer {
    std::string text;
    size_t position = 0;
    // The delimiter set last used, as a table of the 256 characters.
    std::string delimiters;
    std::array<bool, 256> isDelimiter{};
};

// With a non-empty text, starts on it; with an empty one, goes on with the text given
// last. Skips delimiters and returns the run of non-delimiters after them, or an empty
// text when none is left. The word lies in the tokenizer's text: it stays valid until
// the tokenizer is given a new text.
std::string_view NextWord(WordTokenizer& tokenizer, std::string_view text,
                          std::string_view delimiters);
