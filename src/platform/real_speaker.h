// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/devices.h"

// The speaker of a terminal: there is only the bell, so each tone sequence rings
// it once and then takes the time its tones would have sounded.
class RealSpeaker : public Speaker {
  public:
    RealSpeaker(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}
    void Play(const std::vector<Tone>& tones) override;

  private:
    Terminal& terminal_;
    Clock& clock_;
};
