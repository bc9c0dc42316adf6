// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_columns.h"

#include "base/text.h"
#include "platform/cp437.h"

// Finds where each column's field stands in a record, and turns code page 437 bytes into UTF-8 for
// output; a column without a field keeps its zeroed place.
ColumnPlaces PlacesOfColumns() {
    ColumnPlaces places{};
    for (size_t i = 0; i < LogColumns.size(); ++i)
        if (LogColumns[i].field) places[i] = PlaceOfLogField(LogColumns[i].field);
    return places;
}

void AppendUtf8Text(std::string& out, std::string_view bytes, bool controlsAsGlyphs) {
    size_t plain = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        bool asIs = (byte >= 0x20 && byte < 0x7F) || (byte < 0x20 && !controlsAsGlyphs);
        if (asIs) continue;
        // Plain bytes go out in runs: "AB", 0x82, "C" appends "AB", the converted character, and
        // "C" after the loop.
        out.append(bytes.substr(plain, i - plain));
        out += Cp437ToUtf8(bytes.substr(i, 1));
        plain = i + 1;
    }
    out.append(bytes.substr(plain));
}
