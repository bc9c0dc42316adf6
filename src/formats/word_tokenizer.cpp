// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/word_tokenizer.h"

namespace {

// Called for every word: the set given where the last one was given is that set.
void UseDelimiters(WordTokenizer& tokenizer, std::string_view delimiters) {
    if (delimiters.data() == tokenizer.given.data() && delimiters.size() == tokenizer.given.size())
        return;
    tokenizer.given = delimiters;
    // The same characters at another address need no rebuild; only the remembered place has
    // changed.
    if (tokenizer.delimiters == delimiters) return;
    tokenizer.delimiters.assign(delimiters);
    tokenizer.isDelimiter.fill(false);
    // The cast keeps a character above 127 from becoming a negative index where char is signed.
    for (char d : delimiters) tokenizer.isDelimiter[static_cast<unsigned char>(d)] = true;
}

}  // namespace

std::string_view NextWord(WordTokenizer& tokenizer, std::string_view text,
                          std::string_view delimiters) {
    if (!text.empty()) {
        tokenizer.text = text;
        tokenizer.position = 0;
    }
    UseDelimiters(tokenizer, delimiters);
    auto delimiter = [&](char c) { return tokenizer.isDelimiter[static_cast<unsigned char>(c)]; };
    std::string_view t = tokenizer.text;
    size_t start = tokenizer.position;
    while (start < t.size() && delimiter(t[start])) ++start;
    size_t end = start;
    while (end < t.size() && !delimiter(t[end])) ++end;
    tokenizer.position = end;
    // With no word left, start and end both equal the text's size, which substr accepts, giving an
    // empty view.
    return t.substr(start, end - start);
}

size_t CountWords(WordTokenizer& tokenizer, std::string_view text, std::string_view delimiters) {
    // This may replace the table between two NextWord calls, which does no harm because NextWord
    // sets its own delimiters each time.
    UseDelimiters(tokenizer, delimiters);
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        bool delimiter = tokenizer.isDelimiter[static_cast<unsigned char>(c)];
        // A word counts at its first character: with blank and comma as delimiters, "AB, C" adds
        // one at A and one at C.
        words += !delimiter && !inWord;
        inWord = !delimiter;
    }
    return words;
}
