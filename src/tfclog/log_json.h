// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The log as JSON: a list of one object per record, with the keys of the CSV's columns;
// handling_minutes a number or null, void a boolean, every other value a string.
// records holds whole 73-byte records.
std::string LogAsJson(std::string_view records);

// The bytes as a JSON string in quotes: code page 437 as UTF-8, a control byte as
// \u00XX.
void AppendJsonString(std::string& out, std::string_view bytes);
