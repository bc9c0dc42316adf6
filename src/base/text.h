// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// Small text rules shared by the commands: operator texts are compared in upper case
// and without the blanks around them.

inline std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The text without its trailing blanks, where it lies: fixed-width fields compare so.
inline std::string_view TrimRight(std::string_view text) {
    size_t b = text.find_last_not_of(' ');
    return text.substr(0, b == std::string_view::npos ? 0 : b + 1);
}

// The text without the blanks around it, where it lies.
inline std::string_view TrimmedView(std::string_view text) {
    size_t a = text.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string_view() : TrimRight(text.substr(a));
}

inline std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

inline bool IsAllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The rest of a line "KEY rest" of a keyed file; false when it has another key.
inline bool KeyedValue(std::string_view line, std::string_view key, std::string_view& rest) {
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
        return false;
    rest = line.substr(key.size() + 1);
    return true;
}

// The length of the printable UTF-8 character the text begins with, or 0 for a control
// byte, a C1 control, or a byte that begins no whole character.
inline size_t PrintableCharacterLength(std::string_view text) {
    auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80) return byte >= 0x20 && byte != 0x7F ? 1 : 0;
    size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                    : byte >= 0xE0 && byte <= 0xEF ? 3
                    : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || text.size() < length) return 0;
    unsigned code = byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    unsigned least = length == 2 ? 0xA0 : length == 3 ? 0x800 : 0x10000;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// The next line of a text file's bytes, without its CR LF or LF, moving pos past it;
// false at the end. Lets a scan walk a file without a copy per line.
inline bool NextTextLine(std::string_view data, size_t& pos, std::string_view& line) {
    if (pos >= data.size()) return false;
    size_t end = data.find('\n', pos);
    size_t next = end == std::string_view::npos ? data.size() : end + 1;
    if (end == std::string_view::npos) end = data.size();
    size_t stop = end;
    if (stop > pos && data[stop - 1] == '\r') --stop;
    line = data.substr(pos, stop - pos);
    pos = next;
    return true;
}

// A whole message written outside the screen: the values in it are cut already; this
// keeps one that is not from flooding the terminal.
inline constexpr size_t MessageLength = 500;

// Text from a station's files as it may be written to a terminal: a control byte, or a
// byte that is no part of a printable UTF-8 character, stands as its octal escape (ESC
// as \033), so that a file can never send the terminal a control sequence; a value longer
// than longest is cut, with "...", where a character or an escape ends.
inline std::string Printable(std::string_view text, size_t longest = 100) {
    std::string result;
    size_t fits = 0;  // what stays, with "...", when the text turns out too long
    for (size_t i = 0; i < text.size();) {
        if (result.size() + 3 <= longest) fits = result.size();
        if (size_t length = PrintableCharacterLength(text.substr(i))) {
            result.append(text.substr(i, length));
            i += length;
        } else {
            auto byte = static_cast<unsigned char>(text[i++]);
            result +=
                {'\\', static_cast<char>('0' + (byte >> 6)),
                 static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7))};
        }
        if (result.size() > longest) return result.substr(0, fits) + "...";
    }
    return result;
}
