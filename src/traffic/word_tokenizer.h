#pragma once

#include <string>
#include <string_view>

// The shared word tokenizer: a text and the position just after the last word.
struct WordTokenizer {
    std::string text;
    size_t position = 0;
};

// With a non-empty text, starts on it; with an empty one, goes on with the text given
// last. Skips delimiters and returns the run of non-delimiters after them, or an empty
// text when none is left.
std::string NextWord(WordTokenizer& tokenizer, std::string_view text, std::string_view delimiters);
