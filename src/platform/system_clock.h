// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/devices.h"

// The computer's own clock, in local time.
class SystemClock : public Clock {
  public:
    Date Today() override;
    double SecondsSinceMidnight() override;
    void Sleep(double seconds) override;
};
