// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_csv.h"

#include "base/text.h"
#include "tfclog/log_columns.h"

namespace {

// Whether every byte of the record stands in the CSV as it is: printable ASCII but the
// comma and the quote. Without a branch, so that the compiler checks many bytes at once:
// most records are plain, and their fields then need no look of their own.
bool IsPlainRecord(std::string_view record) {
    unsigned other = 0;
    for (char c : record) {
        auto byte = static_cast<unsigned char>(c);
        other |= (byte < 0x20) | (byte > 0x7E) | (byte == ',') | (byte == '"');
    }
    return other == 0;
}

bool NeedsQuotes(std::string_view bytes) {
    // One pass of plain compares: find_first_of would search its set for every byte.
    for (char c : bytes)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void AppendField(std::string& out, std::string_view bytes, bool controlsAsGlyphs) {
    if (!NeedsQuotes(bytes)) {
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

void AppendCsvHeader(std::string& out) {
    for (const LogColumn& column : LogColumns) {
        if (&column != &LogColumns[0]) out += ',';
        out += column.name;
    }
    out += "\r\n";
}

void AppendCsvRows(std::string& out, std::string_view records, bool controlsAsGlyphs) {
    const ColumnPlaces places = PlacesOfColumns();
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        std::string_view record = records.substr(at, LogRecordLength);
        bool plain = IsPlainRecord(record);
        for (size_t i = 0; i < LogColumns.size(); ++i) {
            const LogColumn& column = LogColumns[i];
            if (i > 0) out += ',';
            switch (column.kind) {
                case ColumnKind::Text:
                    if (plain)
                        out.append(TrimRight(ColumnField(record, places[i])));
                    else
                        AppendField(out, TrimRight(ColumnField(record, places[i])),
                                    controlsAsGlyphs);
                    break;
                case ColumnKind::Minutes:
                    if (long minutes = HandlingMinutesOrNone(ColumnField(record, places[i]));
                        minutes >= 0)
                        out += std::to_string(minutes);
                    break;
                case ColumnKind::Void:
                    out += IsVoidRecord(record) ? "true" : "false";
                    break;
            }
        }
        out += "\r\n";
    }
}

std::string LogAsCsv(std::string_view records, bool controlsAsGlyphs) {
    std::string out;
    AppendCsvHeader(out);
    AppendCsvRows(out, records, controlsAsGlyphs);
    return out;
}
