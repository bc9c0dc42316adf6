// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>

// The calls of ALSA the speaker makes, each by the library's own name and type.
#define TFC_ALSA_CALLS(X)        \
    X(snd_lib_error_set_handler) \
    X(snd_pcm_open)              \
    X(snd_pcm_nonblock)          \
    X(snd_pcm_set_params)        \
    X(snd_pcm_close)             \
    X(snd_pcm_writei)            \
    X(snd_pcm_recover)           \
    X(snd_pcm_drain)             \
    X(snd_pcm_prepare)

struct Alsa {
#define TFC_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    TFC_ALSA_CALLS(TFC_ALSA_POINTER)
#undef TFC_ALSA_POINTER
};

namespace {

Alsa LoadAlsa() {
    Alsa alsa;
    void* library = ::dlopen(TFC_ALSA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) return alsa;
    bool whole = true;
#define TFC_ALSA_BIND(name)                                                   \
    alsa.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    whole = whole && alsa.name;
    TFC_ALSA_CALLS(TFC_ALSA_BIND)
#undef TFC_ALSA_BIND
    if (whole) return alsa;
    ::dlclose(library);
    return Alsa{};
}

// ALSA, opened with the first tone and kept; nullptr when the system has none.
const Alsa* SoundLibrary() {
    static const Alsa alsa = LoadAlsa();
    return alsa.snd_pcm_open ? &alsa : nullptr;
}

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

AlsaSpeaker::AlsaSpeaker(Terminal& terminal, Clock& clock, std::string device, int volume)
    : device_(std::move(device)), bell_(terminal, clock), volume_(volume) {}

AlsaSpeaker::~AlsaSpeaker() {
    Close();
}

void AlsaSpeaker::Open() {
    opened_ = true;
    alsa_ = SoundLibrary();
    if (!alsa_) return;
    alsa_->snd_lib_error_set_handler(Quiet);
    // Opened without waiting: a device another program holds is no sound device now.
    if (alsa_->snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) <
        0) {
        pcm_ = nullptr;
        return;
    }
    if (alsa_->snd_pcm_nonblock(pcm_, 0) < 0 ||
        alsa_->snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                  SampleRate, 1, LatencyMicroseconds) < 0)
        Close();
}

void AlsaSpeaker::Close() {
    if (pcm_) alsa_->snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

void AlsaSpeaker::Play(const std::vector<Tone>& tones) {
    if (!opened_) Open();
    if (!pcm_) {
        bell_.Play(tones);
        return;
    }
    std::vector<int16_t> samples = Samples(tones, volume_);
    size_t done = 0;
    while (done < samples.size()) {
        snd_pcm_sframes_t n =
            alsa_->snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
        if (n < 0) n = alsa_->snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) {
            // The device has gone: the bell takes over for good.
            Close();
            bell_.Play(tones);
            return;
        }
        done += static_cast<size_t>(n);
    }
    alsa_->snd_pcm_drain(pcm_);
    alsa_->snd_pcm_prepare(pcm_);
}
