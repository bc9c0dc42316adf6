// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "e2e/tmux_pane.h"
#include "support/station.h"

// From tfcdesk's main menu: R, F, the file's name and the time received, each typed once
// its prompt shows. A prompt that does not show fails the test (ASSERT_NO_FATAL_FAILURE).
void RefileWholeFile(TmuxPane& pane, const std::string& name, const std::string& received);

// Routine messages, alternately for DALLAS and DENVER, with transmission instructions:
// the refile pauses half a second on each to show its mark, which leaves time to stop
// it in the middle.
std::vector<std::string> SlowRefileLines(int messages);

// Polls until MSGLOG.DTA holds so many records, for ten seconds at most.
void WaitForLogRecords(const TestStation& st, long long records);
