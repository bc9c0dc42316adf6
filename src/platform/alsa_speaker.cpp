#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr unsigned SampleRate = 48000;
// Short enough that a sequence ends as its last tone does.
constexpr unsigned LatencyMicroseconds = 50000;
// Above this no one hears a tone: it is a rest of the same length.
constexpr int HighestHeard = 20000;

// The library writes its complaints to standard error, which is the screen.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The samples of the tones, one after the other without a gap.
std::vector<int16_t> Samples(const std::vector<Tone>& tones, int volume) {
    const double amplitude = 32767.0 * volume / 100;
    std::vector<int16_t> samples;
    double ticks = 0, phase = 0;
    for (const Tone& tone : tones) {
        ticks += tone.ticks;
        // Each tone ends where its ticks end from the start of the sequence, so that
        // short tones do not lose time by rounding.
        size_t end = static_cast<size_t>(std::llround(ticks / TicksPerSecond * SampleRate));
        bool heard = tone.frequency > 0 && tone.frequency <= HighestHeard;
        while (samples.size() < end) {
            if (!heard) {
                samples.push_back(0);
                continue;
            }
            samples.push_back(static_cast<int16_t>(phase < 0.5 ? amplitude : -amplitude));
            phase += static_cast<double>(tone.frequency) / SampleRate;
            phase -= std::floor(phase);
        }
    }
    return samples;
}

}  // namespace

AlsaSpeaker::AlsaSpeaker(Terminal& terminal, Clock& clock, const std::string& device, int volume)
    : bell_(terminal, clock), volume_(volume) {
    snd_lib_error_set_handler(Quiet);
    // Opened without waiting: a device another program holds is no sound device now.
    if (snd_pcm_open(&pcm_, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return;
    }
    if (snd_pcm_nonblock(pcm_, 0) < 0 ||
        snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate,
                           1, LatencyMicroseconds) < 0)
        Close();
}

AlsaSpeaker::~AlsaSpeaker() {
    Close();
}

void AlsaSpeaker::Close() {
    if (pcm_) snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

void AlsaSpeaker::Play(const std::vector<Tone>& tones) {
    if (!pcm_) {
        bell_.Play(tones);
        return;
    }
    std::vector<int16_t> samples = Samples(tones, volume_);
    size_t done = 0;
    while (done < samples.size()) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
        if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) {
            // The device has gone: the bell takes over for good.
            Close();
            bell_.Play(tones);
            return;
        }
        done += static_cast<size_t>(n);
    }
    snd_pcm_drain(pcm_);
    snd_pcm_prepare(pcm_);
}
