// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tfclog/tfclog.h"

namespace {

// False when the text could not be written whole.
bool WriteAll(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        TfclogRun run = RunTfclog(std::vector<std::string>(argv + 1, argv + argc), ".",
                                  StandardOutputIsTerminal());
        std::fputs(run.err.c_str(), stderr);
        if (!WriteAll(stdout, run.out)) {
            // A full disk or a closed pipe: the data did not arrive whole.
            std::fprintf(stderr, "tfclog: the output could not be written: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return run.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tfclog: %s\n", e.what());
        return 2;
    }
}
