// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>

// Holds back the signals that end the program from outside (a hang-up, a kill) for as
// long as it lives, so that the work it guards is done whole; a signal that arrives
// meanwhile takes effect when it goes.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
    sigset_t previous_;
};
