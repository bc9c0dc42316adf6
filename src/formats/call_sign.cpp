#include "formats/call_sign.h"

#include <array>

bool IsValidCallSign(std::string_view text) {
    static constexpr std::array<std::string_view, 8> prefixes = {"AA", "AB", "AC", "AE",
                                                                 "AF", "AG", "AL", "NN"};
    std::string_view head = text.substr(0, 2);
    for (std::string_view p : prefixes)
        if (head == p) return true;
    return false;
}
