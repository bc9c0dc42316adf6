// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tfclog/tfclog.h"

int main(int argc, char** argv) {
    try {
        // argv + 1 leaves out the program's name, so RunTfclog gets the arguments alone.
        TfclogRun run = RunTfclog(std::vector<std::string>(argv + 1, argv + argc), ".",
                                  StandardOutputIsTerminal(), true);
        std::fputs(run.err.c_str(), stderr);
        return run.exitCode;
    } catch (const std::exception& e) {
        // An exception ends with 2, whatever RunTfclog had done before it.
        std::fprintf(stderr, "tfclog: %s\n", e.what());
        return 2;
    }
}
