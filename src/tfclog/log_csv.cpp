// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_csv.h"

#include "base/text.h"
#include "tfclog/log_columns.h"

namespace {

void AppendField(std::string& out, std::string_view bytes, bool controlsAsGlyphs) {
    if (bytes.find_first_of(",\"\r\n") == std::string_view::npos) {
        AppendUtf8Text(out, bytes, controlsAsGlyphs);
        return;
    }
    out += '"';
    for (size_t at = 0;;) {
        size_t quote = bytes.find('"', at);
        AppendUtf8Text(out, bytes.substr(at, quote - at), controlsAsGlyphs);
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
    }
    out += '"';
}

}  // namespace

std::string LogAsCsv(std::string_view records, bool controlsAsGlyphs) {
    std::string out;
    // Most fields are short and plain: a row is rarely longer than its record.
    out.reserve(records.size() + records.size() / 4 + 200);
    for (const LogColumn& column : LogColumns) {
        if (!out.empty()) out += ',';
        out += column.name;
    }
    out += "\r\n";
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        LogRecord record = LogRecordFromBytes(records.substr(at, LogRecordLength));
        bool first = true;
        for (const LogColumn& column : LogColumns) {
            if (!first) out += ',';
            first = false;
            switch (column.kind) {
                case ColumnKind::Text:
                    AppendField(out, TrimRight(record.*column.field), controlsAsGlyphs);
                    break;
                case ColumnKind::Minutes:
                    if (long minutes = HandlingMinutesOrNone(record.*column.field); minutes >= 0)
                        out += std::to_string(minutes);
                    break;
                case ColumnKind::Void:
                    out += IsVoid(record) ? "true" : "false";
                    break;
            }
        }
        out += "\r\n";
    }
    return out;
}
