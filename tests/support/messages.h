// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A well-formed message of three groups, as the operator edits it.
inline std::vector<std::string> GoodMessage() {
    return {"*** DALLAS",
            "DE AAX9ZZ NR 0123",
            "R 211530Z JUL 91",
            "FM AAZ0ZZ",
            "TO AAX9YY",
            "GR 3",
            "BT",
            "ONE TWO THREE",
            "BT",
            "",
            "NNNN"};
}
