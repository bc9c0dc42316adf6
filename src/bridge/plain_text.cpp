// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/plain_text.h"

#include "base/text.h"
#include "formats/traffic_message.h"
#include "platform/cp437.h"

namespace {

// Turns raw text into messages of the station's layout and says why others were refused.
// FindMessages cuts the bytes into line views, normalises them through StationLine and gathers
// lines from a number line to one beginning NNNN. LayoutFault then puts the flag line in front,
// runs the recognition and names the first thing amiss. A refused message leaves a fault and its
// lines as they were read, so the views must stay valid until the search ends.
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
    // The lead byte gives its low 7 - length bits and each later byte six more. For C3 A9 the
    // length is 2, C3 & 1F is 3, and 3 << 6 | 29 makes E9.
    char32_t code = static_cast<unsigned char>(text[0]) & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (text[k] & 0x3F);
    return code;
}

// The lines where they lie in the bytes.
std::vector<std::string_view> LineViews(std::string_view bytes) {
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 24);
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        // CR LF is one line end, so its LF must not open an empty line: "A\r\nB" gives two lines,
        // "A\n\nB" three.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace

std::vector<std::string> LinesOfText(std::string_view bytes) {
    std::vector<std::string_view> views = LineViews(bytes);
    return {views.begin(), views.end()};
}

std::string StationLine(std::string_view line) {
    size_t a = line.find_first_not_of(' ');
    size_t b = line.find_last_not_of(' ');
    std::string result;
    if (a == std::string_view::npos) return result;
    // Mostly plain ASCII: upper case in one pass over the bytes between the blanks.
    bool plain = true;
    for (size_t i = a; i <= b && plain; ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        plain = byte >= 0x20 && byte < 0x7F;
    }
    if (plain) {
        result.assign(line.substr(a, b - a + 1));
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return result;
    }
    result.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80) {
            if (byte == '\t')
                result += ' ';
            else if (byte >= 0x20 && byte != 0x7F)
                result += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = DecodeUtf8(line.substr(i), length);
        // A byte that begins no UTF-8 character is taken alone, so a stray one costs only itself
        // and decoding starts afresh at the next.
        if (length == 0) {
            code = byte;  // ISO-8859-1
            length = 1;
        }
        i += length;
        if (code < 0xA0) continue;  // the C1 controls
        int mapped = UnicodeToCp437(code);
        result += mapped >= 0x80 ? static_cast<char>(mapped) : '?';
    }
    // Trimming waits for the mapped bytes: a tab has become a blank by now, and a control byte
    // left out may have bared one.
    size_t end = result.find_last_not_of(' ');
    result.erase(end == std::string::npos ? 0 : end + 1);
    size_t start = result.find_first_not_of(' ');
    if (start != std::string::npos && start > 0) result.erase(0, start);
    return result;
}

std::string TextLine(std::string_view line) {
    std::string text = StationLine(line);
    // Tested on the normalised line, so a lower-case or indented bt is caught too. The blank goes
    // in last, for StationLine would trim it.
    if (text == "BT" || text.starts_with("BT ") || text.starts_with("NNNN") ||
        text.starts_with("GR") || text.starts_with("SVC"))
        text.insert(0, " ");
    return text;
}

std::string LayoutFault(std::vector<std::string> message, TrafficMessage& m) {
    m = TrafficMessage();
    // The flag line added below counts as well, so 199 lines pass and 200 are refused.
    if (message.size() + 1 > MaxMessageLines) return "more than 200 lines";
    message.insert(message.begin(), "*** ");
    m = LoadMessage(message);
    RecogniseLines(m);
    // The flag line sits at index 0, so an index of 0 means that the line was not found.
    if (m.precedenceLineIndex == 0) return "no precedence line with a date-time group";
    if (!SecondLineIsNumberLine(m)) return "the number line is not the first line";
    if (m.fromLineIndex == 0) return "no FM line";
    if (m.toLineIndex == 0) return "no TO line";
    if (m.firstBtIndex == 0 || m.secondBtIndex == 0) return "no two BT lines around the text";
    return "";
}

TextMessages FindMessages(std::string_view text) {
    std::vector<std::string_view> lines = LineViews(text);
    TextMessages found;
    std::vector<std::string> current;
    size_t start = 0;  // of the current message, should it be dropped
    auto refuse = [&](const std::string& why, size_t end) {
        found.faults.push_back(current[0] + ": " + why);
        found.dropped.insert(found.dropped.end(), lines.begin() + start, lines.begin() + end);
        current.clear();
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string station = StationLine(lines[i]);
        if (IsNumberLine(station)) {
            if (!current.empty()) refuse("no end line NNNN", i);
            start = i;
            current.push_back(std::move(station));
            continue;
        }
        if (current.empty()) {
            if (!station.empty()) found.dropped.emplace_back(lines[i]);
            continue;
        }
        // Must be read before the move below takes the text out of station.
        bool end = station.starts_with("NNNN");
        current.push_back(std::move(station));
        if (!end) continue;
        std::string first = current[0];
        TrafficMessage recognised;
        if (std::string why = LayoutFault(std::move(current), recognised); !why.empty()) {
            // LayoutFault was given current by move, and refuse needs the number line back in
            // current[0] for its fault.
            current = {first};
            refuse(why, i + 1);
            continue;
        }
        found.messages.push_back(std::move(recognised));
        current.clear();
    }
    if (!current.empty()) refuse("no end line NNNN", lines.size());
    return found;
}

std::vector<std::string> MessageLines(const TrafficMessage& message) {
    std::vector<std::string> lines;
    for (size_t i = 1; i < message.lines.size(); ++i)
        lines.emplace_back(TrimRight(message.lines[i]));
    return lines;
}
