// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/destination_name.h"

#include <algorithm>
#include <cstring>

// Checks a proposed destination name in turn for length, duplicates and characters, and returns
// the first fault found. The match against the list is exact, and lower-case letters fail the
// character test.
std::string_view DestinationNameFault(const DestinationList& list, std::string_view name) {
    if (name.size() > 7) return "A NAME HAS 7 CHARACTERS AT MOST.";
    if (std::any_of(list.begin(), list.end(), [&](const Destination& d) { return d.name == name; }))
        return "THIS NAME IS ALREADY IN THE LIST.";
    bool safe = std::all_of(name.begin(), name.end(), [](char c) {
        // The test for 0 is needed because strchr also finds the terminating null of its set.
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c));
    });
    if (!safe) return "A NAME HOLDS ONLY LETTERS, DIGITS AND ! # $ % & ' ( ) - @ ^ _ ` { } ~";
    return {};
}
