#pragma once
// The one random source that the game rules draw from. A replay recorded as an
// input script plus a seed must repeat on every build and platform, so both the
// generator (MT19937 as std::mt19937 seeds it) and the way a draw is made from
// its outputs are fixed here; no standard-library distribution is used, since
// those differ between standard libraries.
#include <cstdint>
#include <random>

namespace pimbley {

class RandomSource {
  public:
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

    // A source seeded from the clock, for runs without a fixed seed.
    static RandomSource FromClock();
    // A seed taken from the clock (for reporting it, so a run can be replayed).
    static std::uint32_t ClockSeed();

    void Reseed(std::uint32_t seed) { engine_.seed(seed); }

    // The next raw 32-bit output of the generator.
    std::uint32_t NextRaw() { return static_cast<std::uint32_t>(engine_()); }

    // One draw: a uniform number in [0, 1) with 53-bit resolution, made from two
    // consecutive outputs a then b as ((a >> 5) * 2^26 + (b >> 6)) / 2^53.
    double Draw();

  private:
    std::mt19937 engine_;
};

// Rounds to the nearest whole number, a value halfway between two going to the
// even one, as the game rules round.
double RoundHalfEven(double value);

}  // namespace pimbley
