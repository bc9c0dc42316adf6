// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What a run of tfclog writes and how it ends; the main writes it out.
struct TfclogRun {
    std::string out;  // standard output, when it is kept
    std::string err;  // standard error: every text from a file made safe for a terminal
    int exitCode = 0;
};

// tfclog with its arguments (the program's name left out), started in the working
// directory. A control byte of the log goes to a terminal as its PC glyph. With
// toStandardOutput the output is written there as it is made, and out holds none of it.
TfclogRun RunTfclog(const std::vector<std::string>& args, const std::string& workingDirectory,
                    bool outputIsTerminal, bool toStandardOutput = false);
