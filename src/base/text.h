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

inline std::string Trim(std::string_view text) {
    size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = text.find_last_not_of(' ');
    return std::string(text.substr(a, b - a + 1));
}

// The text without its trailing blanks, where it lies: fixed-width fields compare so.
inline std::string_view TrimRight(std::string_view text) {
    size_t b = text.find_last_not_of(' ');
    return text.substr(0, b == std::string_view::npos ? 0 : b + 1);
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
