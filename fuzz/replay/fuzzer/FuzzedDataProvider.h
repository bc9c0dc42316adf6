// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets take from clang's FuzzedDataProvider, for the replay of the seeds
// built with gcc. It splits the bytes as clang's does (strings and bytes from the front,
// numbers from the back), so that a seed means the same input in both builds.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <type_traits>

class FuzzedDataProvider {
  public:
    FuzzedDataProvider(const uint8_t* data, size_t size) : data_(data), remaining_(size) {}

    std::string ConsumeBytesAsString(size_t count) {
        if (count > remaining_) count = remaining_;
        std::string bytes(reinterpret_cast<const char*>(data_), count);
        Advance(count);
        return bytes;
    }

    // A backslash escapes a backslash; before any other byte it ends the string.
    std::string ConsumeRandomLengthString(size_t maxLength) {
        std::string text;
        for (size_t i = 0; i < maxLength && remaining_ != 0; ++i) {
            char next = static_cast<char>(data_[0]);
            Advance(1);
            if (next == '\\' && remaining_ != 0) {
                next = static_cast<char>(data_[0]);
                Advance(1);
                if (next != '\\') break;
            }
            text += next;
        }
        return text;
    }

    std::string ConsumeRandomLengthString() { return ConsumeRandomLengthString(remaining_); }

    template <typename T>
    T ConsumeIntegralInRange(T min, T max) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(uint64_t));
        if (min > max) std::abort();
        uint64_t range = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
        uint64_t value = 0;
        for (size_t bits = 0; bits < sizeof(T) * CHAR_BIT && (range >> bits) > 0 && remaining_ != 0;
             bits += CHAR_BIT) {
            --remaining_;
            value = (value << CHAR_BIT) | data_[remaining_];
        }
        if (range != UINT64_MAX) value %= range + 1;
        return static_cast<T>(static_cast<uint64_t>(min) + value);
    }

    bool ConsumeBool() { return (ConsumeIntegralInRange<uint8_t>(0, UINT8_MAX) & 1) != 0; }

    template <typename T>
    T PickValueInArray(std::initializer_list<const T> list) {
        if (list.size() == 0) std::abort();
        return *(list.begin() + ConsumeIntegralInRange<size_t>(0, list.size() - 1));
    }

    size_t remaining_bytes() const { return remaining_; }

  private:
    void Advance(size_t count) {
        data_ += count;
        remaining_ -= count;
    }

    const uint8_t* data_;
    size_t remaining_;
};
