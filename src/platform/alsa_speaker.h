// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/devices.h"
#include "platform/real_speaker.h"

typedef struct _snd_pcm snd_pcm_t;
struct Alsa;

// Tones through the sound system (ALSA, which PipeWire and PulseAudio serve too): a
// square wave, as the PC speaker made, at volume percent of full scale. The library and
// the device are opened with the first tone, never before. Where either does not open,
// or the device fails later, each tone sequence rings the terminal's bell.
class AlsaSpeaker : public Speaker {
  public:
    AlsaSpeaker(Terminal& terminal, Clock& clock, std::string device, int volume);
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    // Returns when the tones have been heard: nothing of them is left to sound on
    // behind a key that ends an alarm.
    void Play(const std::vector<Tone>& tones) override;

  private:
    void Open();
    void Close();

    std::string device_;
    bool opened_ = false;
    const Alsa* alsa_ = nullptr;
    snd_pcm_t* pcm_ = nullptr;
    RealSpeaker bell_;
    int volume_;
};
