#pragma once

#include <string>

#include "platform/devices.h"
#include "platform/real_speaker.h"

typedef struct _snd_pcm snd_pcm_t;

// Tones through the sound system (ALSA, which PipeWire and PulseAudio serve too): a
// square wave, as the PC speaker made, at volume percent of full scale. Where the
// device does not open, or fails later, each tone sequence rings the terminal's bell.
class AlsaSpeaker : public Speaker {
  public:
    AlsaSpeaker(Terminal& terminal, Clock& clock, const std::string& device, int volume);
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    // Returns when the tones have been heard: nothing of them is left to sound on
    // behind a key that ends an alarm.
    void Play(const std::vector<Tone>& tones) override;

  private:
    void Close();

    snd_pcm_t* pcm_ = nullptr;
    RealSpeaker bell_;
    int volume_;
};
