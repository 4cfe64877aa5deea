/*
 * Synthesises the demo's sounds into mono float buffers and writes them as 16-bit WAV files. Each
 * Make function builds one Sound by calling Note, Sweep and Hiss, which first grow the sample
 * vector with Ensure and then add into it at a start time, so overlapping events simply sum.
 * Levels may pass 1 while mixing, and WriteWav rescales the whole buffer to its peak afterwards.
 * The noise generator has a fixed seed, so each Make function returns the same samples on every
 * call.
 */
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>

namespace demo {
namespace {

// Sample rate behind all synthesis timing; it equals Sound's default rate, which WriteWav writes
// into the header.
constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

enum class Shape { kSine, kTriangle, kSquare, kBell };

// Equal-tempered MIDI note to Hz: note 69 gives 440, and every 12 steps double it, so 81 gives 880
// and 72 about 523.3.
double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A fixed-seed generator, so noise is the same on every run.
class Noise {
  public:
    // A 32-bit xorshift step; a nonzero seed can never reach zero. The low 16 bits, 0..65535,
    // divided by 32767.5 and shifted down by 1, give values from -1 to 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffff) / 32767.5 - 1.0;
    }

  private:
    std::uint32_t state_ = 0x9e3779b9u;
};

void Ensure(Sound& s, double seconds) {
    size_t n = static_cast<size_t>(seconds * kRate) + 1;
    if (s.samples.size() < n) s.samples.resize(n, 0.0f);
}

// `phase` counts cycles, not radians, and only its fractional part matters. Triangle climbs from
// -1 to 1 at half a cycle and falls back; square sits at 0.8 for the first 30% of a cycle; bell
// adds partials at 2.76 and 5.4 times the pitch, so its peak can exceed 1.
double Wave(Shape shape, double phase) {
    double p = phase - std::floor(phase);
    switch (shape) {
        case Shape::kSine:
            return std::sin(kTau * p);
        case Shape::kTriangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Shape::kSquare:
            return p < 0.3 ? 0.8 : -0.8;
        case Shape::kBell:
            return std::sin(kTau * p) + 0.45 * std::sin(kTau * p * 2.76) +
                   0.2 * std::sin(kTau * p * 5.4);
    }
    // Reached only if `shape` holds a value outside the enum.
    return 0;
}

// A note with a short attack and an exponential decay (`decay` seconds to ~37%),
// cut off smoothly at `length`.
void Note(Sound& s, double start, double length, double freq, Shape shape, double amp,
          double decay) {
    Ensure(s, start + length);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count; ++i) {
        // Phase is freq * t counted from the note's own start, so every note begins at the same
        // point of its wave.
        double t = static_cast<double>(i) / kRate;
        // A linear 5 ms rise times the decay; with decay 0.12, the level 0.12 s in is about 0.37.
        double env = std::min(1.0, t / 0.005) * std::exp(-t / decay);
        double tail = length - t;
        // Fades the last 20 ms to zero so a note ends without a click.
        if (tail < 0.02) env *= tail / 0.02;
        // Adds rather than assigns, so chords and overlapping notes mix.
        s.samples[first + i] += static_cast<float>(amp * env * Wave(shape, freq * t));
    }
}

// A pitch sweep from f0 to f1 (exponential), with a decay envelope.
void Sweep(Sound& s, double start, double length, double f0, double f1, double amp, double decay) {
    Ensure(s, start + length);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Exponential glide: halfway through a sweep from 1400 to 700 Hz, f is 1400 * 0.5^0.5,
        // about 990 Hz.
        double f = f0 * std::pow(f1 / f0, t / length);
        // Phase accumulates per sample instead of being f * t, because f keeps changing.
        phase += f / kRate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
        s.samples[first + i] += static_cast<float>(amp * env * std::sin(kTau * phase));
    }
}

// Noise through a one-pole low-pass filter; `shape` gives the envelope and the
// filter's cutoff (0..1) over normalised time.
template <class EnvFn>
void Hiss(Sound& s, Noise& noise, double start, double length, double amp, EnvFn shape) {
    Ensure(s, start + length);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double lp = 0;
    for (size_t i = 0; i < count; ++i) {
        // u runs from 0 to just under 1; if length is under one sample, count is 0 and the loop,
        // division included, never runs.
        double u = static_cast<double>(i) / count;
        auto [env, cutoff] = shape(u);
        // One-pole low-pass: a cutoff of 1 passes the raw noise, and smaller values smooth it into
        // a duller hiss.
        lp += cutoff * (noise.Next() - lp);
        s.samples[first + i] += static_cast<float>(amp * env * lp);
    }
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Sound& sound, double peak) {
    float top = 0;
    for (float v : sound.samples) top = std::max(top, std::fabs(v));
    // A silent buffer gets gain 0 and writes zeros instead of dividing by zero.
    const double gain = top > 0 ? peak / top : 0;
    std::string data;
    data.reserve(sound.samples.size() * 2);
    for (float v : sound.samples) {
        // With peak 0.8 the loudest sample becomes 26214.
        long q = std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0);
        // Going through int16 gives the two's-complement bit pattern, stored low byte first.
        auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
        data.push_back(static_cast<char>(u & 0xff));
        data.push_back(static_cast<char>(u >> 8));
    }
    std::string out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of fmt chunk and 8
    // of data header make the 36, plus the samples.
    put(static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    // fmt chunk: 16 bytes long, then PCM, one channel, rate, byte rate at two bytes per sample,
    // block align 2, 16 bits.
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(sound.rate), 4);
    put(static_cast<std::uint32_t>(sound.rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(static_cast<std::uint32_t>(data.size()), 4);
    out += data;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // True only if the file opened and the write succeeded.
    return static_cast<bool>(f);
}

Sound MakeClick() {
    Sound s;
    Noise n;
    Sweep(s, 0, 0.06, 1400, 700, 0.7, 0.018);
    Hiss(s, n, 0, 0.008, 0.3, [](double u) { return std::pair{1.0 - u, 0.6}; });
    return s;
}

Sound MakeScroll() {
    Sound s;
    Noise n;
    Sweep(s, 0, 0.035, 2600, 2000, 0.5, 0.01);
    Hiss(s, n, 0, 0.006, 0.2, [](double u) { return std::pair{1.0 - u, 0.8}; });
    return s;
}

Sound MakePickup() {
    Sound s;
    // A rising arpeggio with a note every 70 ms, each doubled an octave up by a quieter sine.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Note(s, i * 0.07, 0.3, Midi(notes[i]), Shape::kTriangle, 0.5, 0.12);
        Note(s, i * 0.07, 0.3, Midi(notes[i] + 12), Shape::kSine, 0.15, 0.08);
    }
    return s;
}

Sound MakeArrive() {
    Sound s;
    Noise n;
    // Loudness sin² rises and falls over the burst, and the cutoff opens from 0.05 to 0.3 with it,
    // so the hiss is brightest mid-way.
    Hiss(s, n, 0, 0.5, 0.9, [](double u) {
        double env = std::sin(std::numbers::pi * u);
        return std::pair{env * env, 0.05 + 0.25 * env};
    });
    Sweep(s, 0.05, 0.4, 300, 520, 0.12, 0.3);
    return s;
}

Sound MakeDing() {
    Sound s;
    Note(s, 0.0, 1.0, Midi(88), Shape::kBell, 0.5, 0.35);
    // The lower bell enters at 0.38 s while the first still rings, so the sound lasts 1.68 s.
    Note(s, 0.38, 1.3, Midi(84), Shape::kBell, 0.5, 0.45);
    return s;
}

Sound MakeChime() {
    Sound s;
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Note(s, i * 0.12, 0.6, Midi(notes[i] + 12), Shape::kBell, 0.35, 0.2);
        Note(s, i * 0.12, 0.6, Midi(notes[i]), Shape::kTriangle, 0.3, 0.18);
    }
    return s;
}

Sound MakeFanfare() {
    Sound s;
    struct Step {
        int note;
        double at, len;
    };
    const Step steps[] = {{67, 0.0, 0.12},  {72, 0.13, 0.12}, {76, 0.26, 0.12},
                          {79, 0.39, 0.25}, {76, 0.66, 0.12}, {79, 0.79, 0.9}};
    for (const Step& st : steps) {
        // Each step plays 0.05 s longer than written, so it overlaps the next: the first ends at
        // 0.17 s, 0.04 s after the second begins.
        Note(s, st.at, st.len + 0.05, Midi(st.note), Shape::kSquare, 0.22, 0.5);
        Note(s, st.at, st.len + 0.05, Midi(st.note), Shape::kTriangle, 0.3, 0.6);
    }
    // A chord held under the last note, entering with it at 0.79 s.
    for (int n : {60, 64, 67, 72}) Note(s, 0.79, 0.95, Midi(n), Shape::kTriangle, 0.12, 0.6);
    return s;
}

Sound MakeTwinkle() {
    Sound s;
    const int notes[] = {96, 91, 100, 96, 103, 98};
    for (int i = 0; i < 6; ++i) {
        Note(s, i * 0.08, 0.35, Midi(notes[i]), Shape::kSine, 0.4, 0.09);
    }
    return s;
}

Sound MakeWon() {
    Sound s;
    const int notes[] = {72, 76, 79, 84, 79, 84};
    const double at[] = {0.0, 0.15, 0.3, 0.45, 0.75, 0.9};
    for (int i = 0; i < 6; ++i) {
        // Only the sixth note is held; the chord joins it at 0.9 s and the sparkles follow from
        // 1.2 s.
        const double len = i == 5 ? 1.2 : 0.14;
        Note(s, at[i], len + 0.05, Midi(notes[i]), Shape::kSquare, 0.2, 0.5);
        Note(s, at[i], len + 0.05, Midi(notes[i]), Shape::kTriangle, 0.3, 0.6);
    }
    for (int n : {60, 64, 67, 72}) Note(s, 0.9, 1.25, Midi(n), Shape::kTriangle, 0.12, 0.6);
    const int sparkle[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i)
        Note(s, 1.2 + i * 0.1, 0.4, Midi(sparkle[i]), Shape::kSine, 0.3, 0.1);
    return s;
}

Sound MakeLost() {
    Sound s;
    // Falls a semitone at a time, 0.45 s apart with 0.07 s gaps, each note doubled an octave
    // lower.
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const double len = i == 3 ? 1.1 : 0.38;
        Note(s, i * 0.45, len, Midi(notes[i]), Shape::kTriangle, 0.35, 0.5);
        Note(s, i * 0.45, len, Midi(notes[i] - 12), Shape::kSine, 0.25, 0.5);
    }
    return s;
}

Sound MakeMusic() {
    Sound s;
    Noise noise;
    // At 116 beats per minute a beat is about 0.517 s, an eighth about 0.259 s and a bar of eight
    // eighths about 2.07 s.
    const double beat = 60.0 / 116.0;
    const double eighth = beat / 2;
    // Melody in eighth notes; 0 continues the previous note, -1 is a rest.
    const int phraseA[8][8] = {
        {76, 76, 79, 0, 76, 0, 72, 0},  {74, 0, 71, 0, 74, 76, 74, 0},
        {72, 72, 76, 0, 72, 0, 69, 0},  {69, 71, 72, 0, 74, 0, 0, 0},
        {76, 79, 84, 0, 83, 81, 79, 0}, {77, 0, 81, 0, 79, 77, 76, 0},
        {74, 76, 77, 0, 74, 0, 71, 0},  {72, 0, 0, 0, -1, -1, -1, -1},
    };
    const int phraseB[8][8] = {
        {81, 0, 81, 79, 77, 0, 81, 0}, {79, 0, 79, 77, 76, 0, 79, 0}, {76, 0, 79, 0, 83, 0, 79, 0},
        {81, 0, 0, 0, 76, 0, 0, 0},    {77, 81, 84, 0, 81, 0, 77, 0}, {79, 83, 86, 0, 83, 0, 79, 0},
        {84, 0, 79, 0, 76, 0, 79, 0},  {84, 0, 0, 0, -1, -1, -1, -1},
    };
    const int rootsA[8] = {48, 43, 45, 41, 48, 41, 43, 48};
    const int rootsB[8] = {41, 43, 40, 45, 41, 43, 48, 48};
    // Form A B A: 24 bars, about 49.7 s.
    const int(*phrases[3])[8] = {phraseA, phraseB, phraseA};
    const int* roots[3] = {rootsA, rootsB, rootsA};

    double t = 0;
    for (int part = 0; part < 3; ++part) {
        for (int bar = 0; bar < 8; ++bar) {
            const int* mel = phrases[part][bar];
            for (int i = 0; i < 8; ++i) {
                // Only positive values start notes; a 79 followed by one 0 lasts two eighths,
                // about 0.52 s.
                if (mel[i] <= 0) continue;
                int len = 1;
                while (i + len < 8 && mel[i + len] == 0) ++len;
                double dur = len * eighth;
                // Decay grows with duration so held notes keep sounding to their end.
                Note(s, t + i * eighth, dur, Midi(mel[i]), Shape::kSquare, 0.16, 0.35 + dur);
                Note(s, t + i * eighth, dur, Midi(mel[i]), Shape::kTriangle, 0.18, 0.4 + dur);
            }
            const int root = roots[part][bar];
            const bool last = part == 2 && bar == 7;
            for (int q = 0; q < 4; ++q) {
                // Bass alternates root and the fifth above, one note per beat.
                int note = (q % 2 == 0) ? root : root + 7;
                // The final bar plays only its first beat, holding the root four beats with no
                // off-beat hiss.
                if (last && q > 0) break;
                Note(s, t + q * beat, last ? 4 * beat : beat * 0.9, Midi(note), Shape::kTriangle,
                     0.35, 0.5);
                // A low falling sweep marks beats one and three as a kick.
                if (q % 2 == 0) Sweep(s, t + q * beat, 0.16, 130, 50, 0.35, 0.06);
                if (!last) {
                    Hiss(s, noise, t + q * beat + eighth, 0.04, 0.12, [](double u) {
                        return std::pair{1.0 - u, 0.9};
                    });
                }
            }
            t += 8 * eighth;
        }
    }
    // Pads one second of silence after the last bar.
    Ensure(s, t + 1.0);
    return s;
}

}  // namespace demo
