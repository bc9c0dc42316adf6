// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/sent_file.h"

#include "base/text.h"
#include "formats/log_record.h"
#include "formats/traffic_message.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// The items of one line of text.
void LineItems(std::string_view line, std::vector<std::string_view>& items) {
    size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) return;
        size_t end = 0;
        if (line[i] == '"') {
            // A quote left open ends with its line: it must not swallow the number
            // lines of the messages after it.
            size_t close = line.find('"', i + 1);
            items.push_back(line.substr(i + 1, close == npos ? npos : close - i - 1));
            // What stands between the closing quote and the next comma is dropped: "A,B" x,C gives
            // A,B and C.
            end = close == npos ? npos : line.find(',', close + 1);
        } else {
            end = line.find(',', i);
            items.push_back(line.substr(i, end == npos ? npos : end - i));
        }
        if (end == npos) return;
        i = end + 1;
    }
}

// The date-time group of a precedence line, or empty for any other item.
std::string DateTimeGroupOf(std::string_view item) {
    if (!IsPrecedenceForm(item.substr(0, 2))) return {};
    size_t blank = item.find(' ');
    if (blank == npos || blank + 1 >= item.size()) return {};
    std::string_view group = item.substr(blank + 1, 14);
    size_t digits = group.find_first_not_of("0123456789");
    if (digits == 0 || group.substr(0, digits).find_first_not_of('0') == npos) return {};
    return std::string(group);
}

}  // namespace

std::vector<SentMessage> SentMessages(std::string_view fileText, std::string_view stationCall) {
    std::string key = std::string(stationCall) + " NR";
    std::vector<SentMessage> messages;
    std::vector<std::string_view> items;
    size_t pos = 0;
    std::string_view line;
    while (NextTextLine(fileText, pos, line)) {
        items.clear();
        LineItems(line, items);
        for (std::string_view item : items) {
            size_t at = item.find(key);
            if (at == npos) {
                if (!messages.empty() && messages.back().dateTimeGroup.empty())
                    messages.back().dateTimeGroup = DateTimeGroupOf(item);
                continue;
            }
            // The number stands one character after the NR.
            size_t start = std::min(item.size(), at + key.size() + 1);
            std::string number = Trim(item.substr(start));
            messages.push_back({SerialKey(number.substr(0, number.find(' '))), ""});
        }
    }
    return messages;
}

std::string SentArchiveText(std::string_view fileText) {
    std::string text;
    // The two extra bytes cover a last line without a line end when the others end in CR LF.
    text.reserve(fileText.size() + 2);
    size_t pos = 0;
    std::string_view line;
    while (NextTextLine(fileText, pos, line)) {
        text += line;
        text += "\r\n";
    }
    return text;
}
