// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/word_tokenizer.h"
#include "formats/zip_prefixes.h"

// Words of an address: punctuation and the slash of APO/FPO lines part them too.
inline constexpr std::string_view ZipDelimiters = " ,;:().?-/\t\"";

// The header of one message as the ZIP check reads it: every line from the start of
// the message up to and including the one where BT is met, and the words in front of
// that BT. Both lie in the text of the file, which the reader keeps.
struct ZipHeader {
    std::vector<std::string_view> lines;
    std::vector<std::string_view> tokens;
    WordTokenizer tokenizer;
};

// Empties the header for the next message.
void ClearHeader(ZipHeader& header);
// Adds the next line of a message; true when the header ends with it, at a word BT.
bool AddHeaderLine(ZipHeader& header, std::string_view line);

// What the ZIP check finds in a header.
struct ZipAddress {
    std::string identification;  // station, " NR ", number; empty without a DE
    std::string zipText;         // the chosen ZIP code, 5 characters; empty when none
    int prefix = 0;              // the value of its first four characters
    std::string city;
    std::string state;  // the two characters in front of the ZIP code
    ZipState zipState;
};

ZipAddress ReadZipAddress(const ZipHeader& header);

// Whether the state written in the address is not the one the ZIP code belongs to.
bool ZipDisagrees(const ZipAddress& address);

// The end of a report line: a text and the part of it that stands out after it.
struct ZipExplanation {
    std::string_view text;
    std::string highlighted;
};
ZipExplanation ExplainZip(const ZipAddress& address);
