// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/text.h"

// The options every program takes, --help and --version, and beside them the program's
// own one option (none when empty). Anything else is refused with the usage on standard
// error. ownUsage is the program's own lines of the usage; the lines of --help and
// --version follow them. The exit status to end with at once, or -1 when the program
// goes on.
inline int TakeStandardOptions(int argc, char** argv, const char* program,
                               std::string_view ownUsage, std::string_view own = {}) {
    std::string_view option = argc > 1 ? argv[1] : "";
    if (argc == 1 || (argc == 2 && !own.empty() && option == own)) return -1;
    const std::string indent = std::string("       ") + program;
    const std::string usage = std::string(ownUsage) + indent + " --help     show this usage\n" +
                              indent + " --version  show the version\n";
    if (argc == 2 && option == "--help") {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (argc == 2 && option == "--version") {
        std::printf("%s %s\n", program, TFC_VERSION);
        return 0;
    }
    auto known = [&](std::string_view word) {
        return word == "--help" || word == "--version" || (!own.empty() && word == own);
    };
    // The first word not taken: an option taken is refused only for what follows it.
    std::string_view wrong = known(option) ? std::string_view(argv[2]) : option;
    std::fprintf(stderr, "%s: unknown option %s\n", program,
                 Printable(wrong, MessageLength).c_str());
    std::fputs(usage.c_str(), stderr);
    return 2;
}
