// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_columns.h"

#include "base/text.h"
#include "formats/handling_time.h"
#include "platform/cp437.h"

long HandlingMinutesOrNone(std::string_view handlingTime) {
    std::string_view time = TrimRight(handlingTime);
    size_t colon = time.find(':');
    if (colon == std::string_view::npos || colon == 0 || time.size() != colon + 3) return -1;
    if (!IsAllDigits(time.substr(0, colon)) || !IsAllDigits(time.substr(colon + 1))) return -1;
    return HandlingMinutes(time);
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
