/*
 * Splits a text into words over successive calls, working on its own copy so the caller's text
 * need not outlive the first call.
 */
#include "traffic/word_tokenizer.h"

std::string NextWord(WordTokenizer& tokenizer, std::string_view text, std::string_view delimiters) {
    if (!text.empty()) {
        tokenizer.text.assign(text);
        tokenizer.position = 0;
    }
    const std::string& t = tokenizer.text;
    size_t start = t.find_first_not_of(delimiters, tokenizer.position);
    if (start == std::string::npos) {
        // Parking at the end makes further calls with empty text return empty again.
        tokenizer.position = t.size();
        return {};
    }
    size_t end = t.find_first_of(delimiters, start);
    if (end == std::string::npos) end = t.size();
    tokenizer.position = end;
    return t.substr(start, end - start);
}
