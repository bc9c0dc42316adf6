// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/word_tokenizer.h"

// The leading number of a text, blanks before it skipped, rounded to the nearest whole
// number; no number gives 0. Kept within the 16-bit range the count lives in.
int GroupCountValue(std::string_view text);

// The groups of one text line: runs between blanks, tabs and double quotes.
int CountGroups(WordTokenizer& tokenizer, std::string_view line);

// The reader of a traffic file appends a blank to every line, so that a line "BT" reads
// as "BT ": whether a line starts with the prefix when it is looked at with that blank,
// without being copied to add it.
bool BlankedStartsWith(std::string_view line, std::string_view prefix);

// What a header line, looked at with the blank appended to every line, says of the count:
// the indicated count, the mark (" NC" or "SVC") and the number line, each changed only
// by the line that sets it.
void ReadGroupCountHeader(std::string_view line, int& indicated, std::string& mark,
                          std::string& numberLine);
