// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Runs a program found on PATH with arguments (no shell) and returns what it wrote on
// its standard output; its standard error is dropped. status gets the wait status, -1
// when it did not start. A program that leaves a daemon behind must not capture: the
// daemon would hold the pipe open.
std::string RunProgram(const std::vector<std::string>& argv, int* status = nullptr,
                       bool capture = true);

// Whether the program is on PATH.
bool HaveProgram(const std::string& name);
