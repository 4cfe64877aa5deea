/*
 * Makes the beep's samples and plays them through an SDL audio queue. Play opens the audio
 * subsystem and a mono 16-bit device on first use and keeps both; the destructor closes only what
 * Play opened. Samples are made at the rate the device actually granted.
 */
#include "platform/audio/beep_tone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace pimbley::platform {

namespace {

constexpr double kFrequency = 880.0;
constexpr double kSeconds = 0.15;
constexpr double kRampSeconds = 0.01;
constexpr double kAmplitude = 0.4 * 32767.0;

}  // namespace

std::vector<std::int16_t> BeepTone::Samples(int rate) {
    const int count = static_cast<int>(rate * kSeconds);
    // At least one sample, so the envelope never divides by zero; at 44100 Hz the ramp is 441
    // samples of 6615.
    const int ramp = std::max(1, static_cast<int>(rate * kRampSeconds));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Ramps up from zero and back down to zero at the last sample, flat at full amplitude in
        // between.
        const double envelope = std::min(
            {1.0, static_cast<double>(i) / ramp, static_cast<double>(count - 1 - i) / ramp});
        const double value =
            std::sin(2.0 * std::numbers::pi * kFrequency * i / rate) * kAmplitude * envelope;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

BeepTone::~BeepTone() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool BeepTone::Play() {
    if (device_ == 0) {
        if (!subsystem_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                std::fprintf(stderr, "pimbley: no sound for the beep: %s\n", SDL_GetError());
                return false;
            }
            subsystem_ = true;
        }
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioSpec have{};
        // The device may pick another rate; rate_ keeps the one it gave.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            std::fprintf(stderr, "pimbley: no sound for the beep: %s\n", SDL_GetError());
            return false;
        }
        rate_ = have.freq;
        SDL_PauseAudioDevice(device_, 0);
    }
    const std::vector<std::int16_t> samples = Samples(rate_);
    // Dropping queued audio restarts a beep still sounding.
    SDL_ClearQueuedAudio(device_);
    return SDL_QueueAudio(device_, samples.data(),
                          static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) == 0;
}

}  // namespace pimbley::platform
