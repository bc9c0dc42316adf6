// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_json.h"

#include <cstdio>

#include "base/text.h"
#include "tfclog/log_columns.h"

void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    size_t plain = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        AppendUtf8Text(out, bytes.substr(plain, i - plain), false);
        if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += '\\';
            out += static_cast<char>(byte);
        }
        plain = i + 1;
    }
    AppendUtf8Text(out, bytes.substr(plain), false);
    out += '"';
}

std::string LogAsJson(std::string_view records) {
    std::string out = "[";
    const ColumnPlaces places = PlacesOfColumns();
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        std::string_view record = records.substr(at, LogRecordLength);
        out += at == 0 ? "\n{" : ",\n{";
        for (size_t i = 0; i < LogColumns.size(); ++i) {
            const LogColumn& column = LogColumns[i];
            if (i > 0) out += ',';
            AppendJsonString(out, column.name);
            out += ':';
            switch (column.kind) {
                case ColumnKind::Text:
                    AppendJsonString(out, TrimRight(ColumnField(record, places[i])));
                    break;
                case ColumnKind::Minutes: {
                    long minutes = HandlingMinutesOrNone(ColumnField(record, places[i]));
                    out += minutes >= 0 ? std::to_string(minutes) : "null";
                    break;
                }
                case ColumnKind::Void:
                    out += IsVoid(LogRecordKeysFromBytes(record)) ? "true" : "false";
                    break;
            }
        }
        out += '}';
    }
    out += records.size() >= LogRecordLength ? "\n]\n" : "]\n";
    return out;
}
