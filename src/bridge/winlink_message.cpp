// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/winlink_message.h"

#include <cstdio>

#include "base/months.h"
#include "base/text.h"

namespace {

// The value of a header line "Key: value", when it has that key (in any case).
bool HeaderValue(std::string_view line, std::string_view key, std::string& value) {
    // The length test comes first so that line[key.size()] is in range; a line no longer than the
    // key cannot hold its colon.
    if (line.size() <= key.size() || line[key.size()] != ':') return false;
    // The keys are letters and "-": their case is the 0x20 bit.
    for (size_t i = 0; i < key.size(); ++i)
        if ((line[i] | 0x20) != (key[i] | 0x20)) return false;
    // The value may be empty: "Mid:" alone still counts as a match, so the caller has to test for
    // emptiness itself.
    value = Trim(line.substr(key.size() + 1));
    return true;
}

}  // namespace

bool LooksLikeWinlinkMessage(std::string_view bytes) {
    // A shorter input gives a shorter substr, which compares unequal. Mid: has to come first here,
    // while ReadWinlinkMessage takes it at any place in the header.
    return Upper(bytes.substr(0, 4)) == "MID:";
}

std::string ReadWinlinkMessage(std::string_view bytes, WinlinkMessage& message) {
    // Clears what an earlier read left. On failure the message keeps the fields read so far, so
    // only an empty return makes it usable.
    message = {};
    size_t pos = 0;
    std::string bodySize;
    bool haveBody = false;
    bool headerEnded = false;
    std::string_view line;
    while (NextTextLine(bytes, pos, line)) {
        if (line.empty()) {
            headerEnded = true;
            break;
        }
        std::string value;
        if (HeaderValue(line, "Mid", value))
            message.mid = value;
        else if (HeaderValue(line, "Body", value))
            bodySize = value, haveBody = true;
        else if (HeaderValue(line, "Date", value))
            message.date = value;
        else if (HeaderValue(line, "From", value))
            message.from = value;
        else if (HeaderValue(line, "To", value)) {
            // The first To: line with a value wins; for the other keys a repeated line replaces
            // the earlier one.
            if (message.to.empty()) message.to = value;
        } else if (HeaderValue(line, "Subject", value))
            message.subject = value;
    }
    if (!headerEnded) return "no blank line after the header lines";
    if (message.mid.empty()) return "no Mid: line";
    // Nine digits at most (999999999) fit an unsigned long of 32 bits, so std::stoul cannot throw.
    // A size of 0 is accepted and gives an empty body.
    if (!haveBody || bodySize.empty() || bodySize.size() > 9 || !IsAllDigits(bodySize))
        return "no Body: line with the body's size";
    size_t size = std::stoul(bodySize);
    // pos stands just past the blank line, at the body's first byte. Bytes after the body are
    // ignored.
    if (bytes.size() - pos < size) return "the body is shorter than its Body: line says";
    message.body = std::string(bytes.substr(pos, size));
    return "";
}

std::string FormatWinlinkMessage(const WinlinkMessage& message) {
    std::string text = "Mid: " + message.mid + "\r\n";
    // Counted in bytes from the body itself, as ReadWinlinkMessage cuts it by this number.
    text += "Body: " + std::to_string(message.body.size()) + "\r\n";
    text += "Content-Transfer-Encoding: 8bit\r\n";
    text += "Content-Type: text/plain; charset=ISO-8859-1\r\n";
    text += "Date: " + message.date + "\r\n";
    text += "From: " + message.from + "\r\n";
    text += "Mbo: " + message.from + "\r\n";
    text += "Subject: " + message.subject + "\r\n";
    text += "To: " + message.to + "\r\n";
    // The second CR LF is the blank line that ends the header; the body must follow directly.
    text += "Type: Private\r\n\r\n";
    return text + message.body;
}

std::string WinlinkDate(std::time_t moment) {
    std::tm utc{};
    // gmtime gives null for a moment it cannot convert; utc then stays zeroed and prints as
    // "1900/01/00 00:00".
    if (std::tm* t = std::gmtime(&moment)) utc = *t;
    char text[96];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

std::string DateTimeGroupOfWinlinkDate(std::string_view date) {
    // 2027/01/03 03:34
    if (date.size() < 16 || date[4] != '/' || date[7] != '/' || date[10] != ' ' || date[13] != ':')
        return "";
    // For "2027/01/03 03:34" the parts are 27, 01, 03, 03 and 34, so the result starts with
    // "030334Z" and ends with "27".
    std::string_view year = date.substr(2, 2), month = date.substr(5, 2), day = date.substr(8, 2),
                     hour = date.substr(11, 2), minute = date.substr(14, 2);
    for (std::string_view part : {year, month, day, hour, minute})
        if (!IsAllDigits(part)) return "";
    int m = std::stoi(std::string(month));
    // The month indexes the table directly, counted from 1, so it must be in range first.
    if (m < 1 || m > 12) return "";
    return std::string(day) + std::string(hour) + std::string(minute) + "Z " +
           std::string(MonthsOfTheYear[m].abbreviation) + " " + std::string(year);
}
