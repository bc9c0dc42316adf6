#pragma once

#include "platform/devices.h"

// The computer's own clock, in local time.
class SystemClock : public Clock {
  public:
    Date Today() override;
    double SecondsSinceMidnight() override;
    void Sleep(double seconds) override;
};
