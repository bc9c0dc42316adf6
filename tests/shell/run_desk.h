// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "console/kit.h"
#include "shell/shell.h"

// Runs tfcdesk until it ends; the exit code it ended with.
inline int RunDesk(Context& ctx) {
    try {
        RunTfcdesk(ctx);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
    ADD_FAILURE() << "tfcdesk returned";
    return -1;
}
