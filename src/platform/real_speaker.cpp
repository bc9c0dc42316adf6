// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real_speaker.h"

// Sums the ticks before ringing; an empty sequence still rings, then sleeps zero seconds.
void RealSpeaker::Play(const std::vector<Tone>& tones) {
    double ticks = 0;
    for (const Tone& tone : tones) ticks += tone.ticks;
    terminal_.Bell();
    clock_.Sleep(ticks / TicksPerSecond);
}
