// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/log_json.h"

#include <array>
#include <cstdio>

#include "base/text.h"
#include "tfclog/log_columns.h"

namespace {

// Whether every byte of the record stands in a JSON string as it is: printable ASCII
// but the quote and the backslash. Without a branch, as the CSV's test of a record.
bool IsPlainRecord(std::string_view record) {
    // The tests are gathered in one integer over the whole record. Bytes above 0x7E count as not
    // plain because text in code page 437 must be turned into UTF-8 first.
    unsigned other = 0;
    for (char c : record) {
        auto byte = static_cast<unsigned char>(c);
        other |= (byte < 0x20) | (byte > 0x7E) | (byte == '"') | (byte == '\\');
    }
    return other == 0;
}

// What stands before each value: the key, after the opening brace or a comma.
std::array<std::string, LogColumns.size()> KeysOfColumns() {
    std::array<std::string, LogColumns.size()> keys;
    for (size_t i = 0; i < LogColumns.size(); ++i) {
        // The brace and the commas are part of the keys, so AppendJsonObjects writes keys[i] and
        // the value and needs no separators of its own within an object.
        keys[i] = i == 0 ? "{" : ",";
        AppendJsonString(keys[i], LogColumns[i].name);
        keys[i] += ':';
    }
    return keys;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    // Start of the run of bytes not written yet. For a"b the quote at 1 writes the run "a", then
    // the escape, and sets this to 2; the "b" is written after the loop.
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

void AppendJsonObjects(std::string& out, std::string_view records, bool first) {
    static const std::array<std::string, LogColumns.size()> keys = KeysOfColumns();
    const ColumnPlaces places = PlacesOfColumns();
    // A part of a record at the end is left out; LogAsJson asks for at least one whole record by
    // the same measure.
    for (size_t at = 0; at + LogRecordLength <= records.size(); at += LogRecordLength) {
        std::string_view record = records.substr(at, LogRecordLength);
        bool plain = IsPlainRecord(record);
        // The comma goes before an object, never after one, so the end of a piece needs no
        // knowledge of whether more follows. Pieces after the first object must come with first
        // false.
        out += first && at == 0 ? "\n" : ",\n";
        for (size_t i = 0; i < LogColumns.size(); ++i) {
            out += keys[i];
            switch (LogColumns[i].kind) {
                case ColumnKind::Text:
                    // A plain record has nothing to escape or convert, so its fields are copied
                    // without looking at each byte again.
                    if (plain) {
                        out += '"';
                        out.append(TrimRight(ColumnField(record, places[i])));
                        out += '"';
                    } else {
                        AppendJsonString(out, TrimRight(ColumnField(record, places[i])));
                    }
                    break;
                case ColumnKind::Minutes: {
                    long minutes = HandlingMinutesOrNone(ColumnField(record, places[i]));
                    // A negative result stands for no usable time and becomes null, which keeps it
                    // apart from a time of 0 minutes.
                    out += minutes >= 0 ? std::to_string(minutes) : "null";
                    break;
                }
                case ColumnKind::Void:
                    out += IsVoidRecord(record) ? "true" : "false";
                    break;
            }
        }
        out += '}';
    }
}

void AppendJsonListEnd(std::string& out, bool any) {
    // An empty list closes on the line of its opening bracket, as "[]".
    out += any ? "\n]\n" : "]\n";
}

std::string LogAsJson(std::string_view records) {
    std::string out(JsonListStart);
    AppendJsonObjects(out, records, true);
    AppendJsonListEnd(out, records.size() >= LogRecordLength);
    return out;
}
