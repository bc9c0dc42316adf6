// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A destination file logged as sent in whole, and its archive.

// A message of the file numbered by this station.
struct SentMessage {
    std::string serial;  // padded with "0" to four characters
    // The date-time group of the first precedence line after its number line, before the
    // next one; empty when there is none. Last month's message left in the file bears a
    // serial number of last month's log: only this tells it from this month's of that number.
    std::string dateTimeGroup;
    bool operator==(const SentMessage&) const = default;
};

// The messages this station numbered in the file, in file order. The file is read item
// by item: blanks and line ends before an item are skipped; an item that begins with a
// double quote runs to the next one on its line; any other item ends at a comma or at
// the end of its line. An item holding the station's call sign, a blank and NR is a
// number line, and its number is the word after the NR. An item beginning with one of
// the precedence forms and a number after its first blank is a precedence line, and
// its date-time group is the 14 characters after that blank.
std::vector<SentMessage> SentMessages(std::string_view fileText, std::string_view stationCall);

// What the sent archive receives of the file: every line as it stands, each ended
// with CR LF.
std::string SentArchiveText(std::string_view fileText);
