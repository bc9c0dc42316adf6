// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/held_signals.h"

#include <gtest/gtest.h>

namespace {

// Raises a hang-up while a HeldSignals object lives and checks that its handler runs only when
// that object is gone.
volatile sig_atomic_t hangUps = 0;
void CountHangUp(int) {
    hangUps = hangUps + 1;
}

TEST(HeldSignals, AHangUpWaitsUntilTheGuardedWorkIsDone) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = CountHangUp;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &action, &previous), 0);
    hangUps = 0;
    {
        HeldSignals held;
        raise(SIGHUP);
        EXPECT_EQ(hangUps, 0);
    }
    EXPECT_EQ(hangUps, 1);
    // A signal's handler belongs to the whole process, so the earlier one is put back.
    sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
