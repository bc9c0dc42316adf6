// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A destination file logged as sent in whole, and its archive.

// The serial numbers this station gave the messages of the file, in file order, each
// padded with "0" to four characters. The file is read item by item: blanks and line
// ends before an item are skipped; an item that begins with a double quote runs to the
// next one on its line; any other item ends at a comma or at the end of its line. An
// item holding the station's call sign, a blank and NR is a number line, and its
// number is the word after the NR.
std::vector<std::string> SentSerials(std::string_view fileText, std::string_view stationCall);

// What the sent archive receives of the file: every line as it stands, each ended
// with CR LF.
std::string SentArchiveText(std::string_view fileText);
