// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/held_signals.h"

#include <initializer_list>

// Blocks four ending signals and keeps the caller's earlier mask, which the destructor puts back,
// so guards can nest.
HeldSignals::HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}
