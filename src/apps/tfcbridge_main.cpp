// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "bridge/tfcbridge.h"

namespace {

// False when the text could not be written whole.
bool WriteAll(std::FILE* stream, const std::string& text) {
    // fwrite may only fill the stream's buffer, so a full disk can show first at the flush; both
    // must succeed.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

std::string Environment(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Unset and empty therefore look the same to RunTfcbridge.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        TfcbridgeRun run =
            RunTfcbridge(std::vector<std::string>(argv + 1, argv + argc), ".", std::time(nullptr),
                         {Environment("XDG_DATA_HOME"), Environment("HOME")});
        std::fputs(run.err.c_str(), stderr);
        if (!WriteAll(stdout, run.out)) {
            std::fprintf(stderr, "tfcbridge: the output could not be written: %s\n",
                         std::strerror(errno));
            // Lost output overrides run.exitCode, so a run that ended with 0 still reports failure
            // when its text was cut short.
            return 1;
        }
        return run.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tfcbridge: %s\n", e.what());
        return 1;
    }
}
