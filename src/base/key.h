// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A key as the PC keyboard delivers it: an ordinary character (Enter 13, Esc 27,
// Backspace 8) or an extended key with its scan code.
struct Key {
    int code = 0;
    bool extended = false;

    bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Backspace = 8;
inline constexpr int Bell = 7;
// Extended scan codes.
inline constexpr int F1 = 59;
inline constexpr int F2 = 60;
inline constexpr int F3 = 61;
inline constexpr int F4 = 62;
inline constexpr int F5 = 63;
inline constexpr int F6 = 64;
inline constexpr int F7 = 65;
inline constexpr int F8 = 66;
inline constexpr int F9 = 67;
inline constexpr int F10 = 68;
inline constexpr int Home = 71;
inline constexpr int Up = 72;
inline constexpr int PageUp = 73;
inline constexpr int Left = 75;
inline constexpr int Right = 77;
inline constexpr int End = 79;
inline constexpr int Down = 80;
inline constexpr int PageDown = 81;
inline constexpr int Insert = 82;
inline constexpr int Delete = 83;
inline constexpr int AltF1 = 104;
inline constexpr int F11 = 133;
inline constexpr int F12 = 134;
}  // namespace keys

inline bool IsEsc(Key key) {
    return !key.extended && key.code == keys::Esc;
}

inline Key CharKey(int c) {
    return Key{c, false};
}
inline Key ExtendedKey(int code) {
    return Key{code, true};
}
