// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_columns.h"

#include "base/text.h"
#include "platform/cp437.h"

ColumnPlaces PlacesOfColumns() {
    ColumnPlaces places{};
    for (size_t i = 0; i < LogColumns.size(); ++i)
        if (LogColumns[i].field) places[i] = PlaceOfLogField(LogColumns[i].field);
    return places;
}

long HandlingMinutesOrNone(std::string_view handlingTime) {
    // One pass over the field, as every record of a long log takes it.
    std::string_view time = TrimRight(handlingTime);
    long hours = 0;
    size_t i = 0;
    for (; i < time.size() && time[i] >= '0' && time[i] <= '9'; ++i)
        hours = hours * 10 + (time[i] - '0');
    bool minutes = i > 0 && time.size() == i + 3 && time[i] == ':' && time[i + 1] >= '0' &&
                   time[i + 1] <= '9' && time[i + 2] >= '0' && time[i + 2] <= '9';
    return minutes ? hours * 60 + (time[i + 1] - '0') * 10 + (time[i + 2] - '0') : -1;
}

void AppendUtf8Text(std::string& out, std::string_view bytes, bool controlsAsGlyphs) {
    size_t plain = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        bool asIs = (byte >= 0x20 && byte < 0x7F) || (byte < 0x20 && !controlsAsGlyphs);
        if (asIs) continue;
        out.append(bytes.substr(plain, i - plain));
        out += Cp437ToUtf8(bytes.substr(i, 1));
        plain = i + 1;
    }
    out.append(bytes.substr(plain));
}
