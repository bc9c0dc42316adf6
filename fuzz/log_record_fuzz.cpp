// SPDX-License-Identifier: GPL-3.0-or-later
// MSGLOG.DTA records: any bytes decode to a record that encodes to the same 73 bytes,
// the keys read in place are the record's own fields, and any record encodes to 73
// bytes that decode to its fields cut or padded to their widths.

#include <array>

#include "formats/log_record.h"
#include "fuzz_support.h"

namespace {

using Member = std::string LogRecord::*;

// File order. Each field is as wide as it is in a blank record.
constexpr std::array<Member, 12> fields = {
    &LogRecord::serialNumber, &LogRecord::stationOfOrigin, &LogRecord::dateTimeGroup,
    &LogRecord::spacer,       &LogRecord::precedence,      &LogRecord::groupCount,
    &LogRecord::timeReceived, &LogRecord::receivedBy,      &LogRecord::timeTransmitted,
    &LogRecord::handlingTime, &LogRecord::transmittedBy,   &LogRecord::transmittedTo};

size_t Width(Member member) {
    static const LogRecord blank = LogRecordFromBytes({});
    return (blank.*member).size();
}

std::string Fitted(std::string_view text, size_t width) {
    std::string fitted(text.substr(0, width));
    fitted.resize(width, ' ');
    return fitted;
}

// A key seen in place is the start of the field: whole when the bytes reach its end.
bool KeyMatches(std::string_view key, const std::string& field, size_t at, size_t size) {
    size_t expected = at >= size ? 0 : std::min(field.size(), size - at);
    return key.size() == expected && field.starts_with(key);
}

void DecodeEncode(std::string_view bytes) {
    LogRecord record = LogRecordFromBytes(bytes);
    size_t at = 0;
    for (Member member : fields) {
        const std::string& value = record.*member;
        FUZZ_CHECK(value.size() == Width(member));
        FUZZ_CHECK(value == Fitted(at < bytes.size() ? bytes.substr(at) : "", Width(member)));
        FUZZ_CHECK(NumericValue(value) >= 0);
        at += Width(member);
    }
    FUZZ_CHECK(at == LogRecordLength);
    FUZZ_CHECK(LogRecordBytes(record) == Fitted(bytes, LogRecordLength));
    FUZZ_CHECK(IsVoid(record) == (bytes.size() >= 9 && bytes.substr(5, 4) == "VOID"));

    LogRecordKeys keys = LogRecordKeysFromBytes(bytes);
    FUZZ_CHECK(KeyMatches(keys.serialNumber, record.serialNumber, 0, bytes.size()));
    FUZZ_CHECK(KeyMatches(keys.dateTimeGroup, record.dateTimeGroup, 13, bytes.size()));
    FUZZ_CHECK(KeyMatches(keys.timeReceived, record.timeReceived, 36, bytes.size()));
    FUZZ_CHECK(KeyMatches(keys.transmittedTo, record.transmittedTo, 66, bytes.size()));
}

// The input's lines as the twelve fields of a record being written.
void EncodeDecode(std::string_view text) {
    std::vector<std::string> values = TextLines(text);
    values.resize(fields.size());
    LogRecord record;
    for (size_t i = 0; i < fields.size(); ++i) record.*fields[i] = values[i];
    std::string bytes = LogRecordBytes(record);
    FUZZ_CHECK(bytes.size() == LogRecordLength);
    LogRecord decoded = LogRecordFromBytes(bytes);
    for (size_t i = 0; i < fields.size(); ++i)
        FUZZ_CHECK(decoded.*fields[i] == Fitted(values[i], Width(fields[i])));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    DecodeEncode(text);
    EncodeDecode(text);
    return 0;
}
