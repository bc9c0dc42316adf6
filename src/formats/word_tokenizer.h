// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

// The shared word tokenizer: the text given last and the position just after the last
// word in it.
struct WordTokenizer {
    std::string_view text;
    size_t position = 0;
    // The delimiter set last used, as a table of the 256 characters, and where it was
    // given.
    std::string delimiters;
    std::string_view given;
    std::array<bool, 256> isDelimiter{};
};

// With a non-empty text, starts on it; with an empty one, goes on with the text given
// last. Skips delimiters and returns the run of non-delimiters after them, or an empty
// text when none is left. The word lies in the text given, which is not copied: the
// caller keeps that text while it reads words from it. A delimiter set is a constant of
// the caller: one given at the same place as the last is taken to be the same.
std::string_view NextWord(WordTokenizer& tokenizer, std::string_view text,
                          std::string_view delimiters);

// The number of words NextWord would give from the text, without going through them;
// the tokenizer's text and position stay as they were.
size_t CountWords(WordTokenizer& tokenizer, std::string_view text, std::string_view delimiters);
