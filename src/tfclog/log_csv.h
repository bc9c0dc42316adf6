// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The log as CSV after RFC 4180: a header row of the column names, a row per record,
// each ended by CR LF; a field holding a comma, a quote or a line end is quoted, its
// quotes doubled. With controlsAsGlyphs a control byte becomes its PC glyph, so that the
// text can go to a terminal.
void AppendCsvHeader(std::string& out);
// The rows of whole 73-byte records, appended to out.
void AppendCsvRows(std::string& out, std::string_view records, bool controlsAsGlyphs);
// The header and the rows of the records.
std::string LogAsCsv(std::string_view records, bool controlsAsGlyphs);
