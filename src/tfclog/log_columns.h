// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/text.h"
#include "formats/log_record.h"

// The columns of the log as data, in the order of the CSV and of each JSON object.
enum class ColumnKind {
    Text,     // the field as stored, without its trailing blanks
    Minutes,  // the whole minutes of the handling time, or none
    Void,     // whether the record is voided
};

struct LogColumn {
    std::string_view name;
    ColumnKind kind;
    std::string LogRecord::*field;
};

inline constexpr std::array<LogColumn, 13> LogColumns = {{
    {"serial", ColumnKind::Text, &LogRecord::serialNumber},
    {"origin", ColumnKind::Text, &LogRecord::stationOfOrigin},
    {"date_time_group", ColumnKind::Text, &LogRecord::dateTimeGroup},
    {"precedence", ColumnKind::Text, &LogRecord::precedence},
    {"groups", ColumnKind::Text, &LogRecord::groupCount},
    {"time_received", ColumnKind::Text, &LogRecord::timeReceived},
    {"received_by", ColumnKind::Text, &LogRecord::receivedBy},
    {"time_transmitted", ColumnKind::Text, &LogRecord::timeTransmitted},
    {"handling_time", ColumnKind::Text, &LogRecord::handlingTime},
    {"handling_minutes", ColumnKind::Minutes, &LogRecord::handlingTime},
    {"transmitted_by", ColumnKind::Text, &LogRecord::transmittedBy},
    {"transmitted_to", ColumnKind::Text, &LogRecord::transmittedTo},
    {"void", ColumnKind::Void, nullptr},
}};

// Where the field of each column stands in a record, in the order of LogColumns; the
// void column's is empty. Taken once for a whole log.
using ColumnPlaces = std::array<LogFieldPlace, LogColumns.size()>;
ColumnPlaces PlacesOfColumns();

inline std::string_view ColumnField(std::string_view record, const LogFieldPlace& place) {
    return std::string_view(record.data() + place.at, place.width);
}

// The minutes of a handling time of hours, a colon and two digits of minutes ("05:07",
// "123:40"); -1 for any other field: blank while the message waits, "**:**" when
// negative.
// One pass over the field, inline: every record of a long log takes it.
inline long HandlingMinutesOrNone(std::string_view handlingTime) {
    std::string_view time = TrimRight(handlingTime);
    long hours = 0;
    size_t i = 0;
    for (; i < time.size() && time[i] >= '0' && time[i] <= '9'; ++i)
        hours = hours * 10 + (time[i] - '0');
    bool minutes = i > 0 && time.size() == i + 3 && time[i] == ':' && time[i + 1] >= '0' &&
                   time[i + 1] <= '9' && time[i + 2] >= '0' && time[i + 2] <= '9';
    return minutes ? hours * 60 + (time[i + 1] - '0') * 10 + (time[i + 2] - '0') : -1;
}

// The field's bytes as UTF-8: each byte of code page 437 as its character. A control
// byte (below 32) stays as it is, or with controlsAsGlyphs becomes the glyph the PC
// shows for it, for text bound for a terminal.
void AppendUtf8Text(std::string& out, std::string_view bytes, bool controlsAsGlyphs);
