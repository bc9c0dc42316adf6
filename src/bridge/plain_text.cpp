// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/plain_text.h"

#include "base/text.h"
#include "formats/traffic_message.h"
#include "platform/cp437.h"

namespace {

constexpr size_t MaxMessageLines = 200;

bool IsNumberLine(std::string_view line) {
    return line.starts_with("DE ") && Contains(line, " NR ");
}

// The character the UTF-8 text begins with and its length, or a length of 0.
char32_t DecodeUtf8(std::string_view text, size_t& length) {
    length = PrintableCharacterLength(text);
    if (length < 2) {
        length = 0;
        return 0;
    }
    char32_t code = static_cast<unsigned char>(text[0]) & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (text[k] & 0x3F);
    return code;
}

}  // namespace

std::vector<std::string> LinesOfText(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string StationLine(std::string_view line) {
    std::string result;
    for (size_t i = 0; i < line.size();) {
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80) {
            if (byte == '\t')
                result += ' ';
            else if (byte >= 0x20 && byte != 0x7F)
                result += static_cast<char>(byte);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = DecodeUtf8(line.substr(i), length);
        if (length == 0) {
            code = byte;  // ISO-8859-1
            length = 1;
        }
        i += length;
        if (code < 0xA0) continue;  // the C1 controls
        int mapped = UnicodeToCp437(code);
        result += mapped >= 0x80 ? static_cast<char>(mapped) : '?';
    }
    return Trim(Upper(result));
}

std::string TextLine(std::string_view line) {
    std::string text = StationLine(line);
    if (text == "BT" || text.starts_with("BT ") || text.starts_with("NNNN")) text.insert(0, " ");
    return text;
}

std::string LayoutFault(const std::vector<std::string>& message) {
    if (message.size() + 1 > MaxMessageLines) return "more than 200 lines";
    std::vector<std::string> lines = {"*** "};
    lines.insert(lines.end(), message.begin(), message.end());
    TrafficMessage m = LoadMessage(lines);
    RecogniseLines(m);
    if (m.precedenceLineIndex == 0) return "no precedence line with a date-time group";
    if (!SecondLineIsNumberLine(m)) return "the number line is not the first line";
    if (m.fromLineIndex == 0) return "no FM line";
    if (m.toLineIndex == 0) return "no TO line";
    if (m.firstBtIndex == 0 || m.secondBtIndex == 0) return "no two BT lines around the text";
    return "";
}

TextMessages FindMessages(const std::vector<std::string>& lines) {
    TextMessages found;
    std::vector<std::string> current;
    std::vector<std::string> raw;  // of the current message, should it be dropped
    auto refuse = [&](const std::string& why) {
        found.faults.push_back(current[0] + ": " + why);
        found.dropped.insert(found.dropped.end(), raw.begin(), raw.end());
        current.clear();
        raw.clear();
    };
    for (const std::string& line : lines) {
        std::string station = StationLine(line);
        if (IsNumberLine(station)) {
            if (!current.empty()) refuse("no end line NNNN");
            current.push_back(station);
            raw.push_back(line);
            continue;
        }
        if (current.empty()) {
            if (!Trim(line).empty()) found.dropped.push_back(line);
            continue;
        }
        current.push_back(station);
        raw.push_back(line);
        if (!station.starts_with("NNNN")) continue;
        if (std::string why = LayoutFault(current); !why.empty()) {
            refuse(why);
            continue;
        }
        found.messages.push_back(std::move(current));
        current.clear();
        raw.clear();
    }
    if (!current.empty()) refuse("no end line NNNN");
    return found;
}
