// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_record.h"

#include <array>

namespace {

// Converts log records between their fixed-width bytes and named fields, all driven by one table
// of members and widths. Writing and reading walk the table in order, while PlaceOf sums the
// widths before a member so that single fields can be viewed without decoding the record. The
// widths must add up to LogRecordLength, and a change to them changes the layout of existing logs.
struct Field {
    std::string LogRecord::*member;
    int width;
};

// File order; the only place that knows where a field stands in the record.
constexpr std::array<Field, 12> fields = {{
    {&LogRecord::serialNumber, 5},
    {&LogRecord::stationOfOrigin, 8},
    {&LogRecord::dateTimeGroup, 15},
    {&LogRecord::spacer, 1},
    {&LogRecord::precedence, 3},
    {&LogRecord::groupCount, 4},
    {&LogRecord::timeReceived, 8},
    {&LogRecord::receivedBy, 4},
    {&LogRecord::timeTransmitted, 8},
    {&LogRecord::handlingTime, 6},
    {&LogRecord::transmittedBy, 4},
    {&LogRecord::transmittedTo, 7},
}};

struct Place {
    size_t at = 0;
    size_t width = 0;
};

// Where a field stands in the record, from the table above.
constexpr Place PlaceOf(std::string LogRecord::*member) {
    // On a match, at holds the sum of the widths before the field: dateTimeGroup follows 5 and 8,
    // so it stands at 13 with width 15. IsVoidRecord in the header has the 5 of stationOfOrigin
    // written out and must change with the table.
    Place place;
    for (const Field& f : fields) {
        place.width = static_cast<size_t>(f.width);
        if (f.member == member) break;
        place.at += place.width;
    }
    return place;
}

}  // namespace

// The keys are views into bytes, so they hold only as long as the caller's buffer does.
LogRecordKeys LogRecordKeysFromBytes(std::string_view bytes) {
    static constexpr Place serial = PlaceOf(&LogRecord::serialNumber),
                       dtg = PlaceOf(&LogRecord::dateTimeGroup),
                       received = PlaceOf(&LogRecord::timeReceived),
                       sentTo = PlaceOf(&LogRecord::transmittedTo),
                       origin = PlaceOf(&LogRecord::stationOfOrigin);
    auto in = [bytes](Place p) {
        // substr throws when it starts past the end, so a field wholly missing from a short record
        // becomes an empty view; one cut off midway is shorter than its width.
        return p.at < bytes.size() ? bytes.substr(p.at, p.width) : std::string_view();
    };
    // The order is that of the members of LogRecordKeys, not of the file.
    return {in(serial), in(dtg), in(received), in(sentTo), in(origin)};
}

std::string LogRecordBytes(const LogRecord& record) {
    std::string bytes;
    bytes.reserve(LogRecordLength);
    for (const Field& f : fields) {
        const std::string& value = record.*f.member;
        size_t width = static_cast<size_t>(f.width);
        bytes.append(value, 0, width);
        if (value.size() < width) bytes.append(width - value.size(), ' ');
    }
    return bytes;
}

LogRecord LogRecordFromBytes(std::string_view bytes) {
    LogRecord record;
    size_t pos = 0;
    for (const Field& f : fields) {
        size_t width = static_cast<size_t>(f.width);
        std::string& value = record.*f.member;
        // Past the end of a short record the value stays empty and the next line fills it with
        // blanks.
        if (pos < bytes.size()) value.assign(bytes.substr(pos, width));
        if (value.size() < width) value.append(width - value.size(), ' ');
        pos += width;
    }
    return record;
}

LogFieldPlace PlaceOfLogField(std::string LogRecord::*field) {
    Place p = PlaceOf(field);
    return {p.at, p.width};
}

bool IsVoid(const LogRecord& record) {
    return record.stationOfOrigin.starts_with("VOID");
}

bool IsVoid(const LogRecordKeys& record) {
    return record.stationOfOrigin.starts_with("VOID");
}

std::string SerialKey(std::string_view number) {
    std::string key(number);
    // "7" becomes "0007"; a number of four or more characters is kept whole, not cut.
    if (key.size() < 4) key.insert(0, 4 - key.size(), '0');
    return key;
}

long NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = 0;
    // Eighteen digits are far more than any field holds; more would overflow.
    for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 18;
         ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    return value;
}
