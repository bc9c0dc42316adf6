// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The log as JSON: a list of one object per record, each on a line of its own, with the
// keys of the CSV's columns; handling_minutes a number or null, void a boolean, every
// other value a string. The list is written as the records come: its opening, the
// objects of each piece of whole 73-byte records (first: no object stands before them),
// its end.
inline constexpr std::string_view JsonListStart = "[";
void AppendJsonObjects(std::string& out, std::string_view records, bool first);
// The end of the list; any: it holds an object.
void AppendJsonListEnd(std::string& out, bool any);
// The whole list of the records.
std::string LogAsJson(std::string_view records);

// The bytes as a JSON string in quotes: code page 437 as UTF-8, a control byte as
// \u00XX.
void AppendJsonString(std::string& out, std::string_view bytes);
