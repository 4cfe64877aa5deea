/*
 * Seeds from the clock, makes uniform draws in [0, 1) from two generator outputs each, and rounds
 * halves to even.
 */
#include "base/random_source.h"

#include <chrono>
#include <cmath>

namespace pimbley {

RandomSource RandomSource::FromClock() {
    return RandomSource(ClockSeed());
}

std::uint32_t RandomSource::ClockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto wide = static_cast<std::uint64_t>(ticks);
    // Folds the high 32 bits of the tick count into the low 32.
    return static_cast<std::uint32_t>(wide ^ (wide >> 32));
}

double RandomSource::Draw() {
    const std::uint64_t a = NextRaw() >> 5;
    const std::uint64_t b = NextRaw() >> 6;
    const std::uint64_t mantissa = a * 67108864u + b;  // exact: below 2^53
    return static_cast<double>(mantissa) / 9007199254740992.0;
}

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return lower + 1.0;
    if (fraction < 0.5) return lower;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3)
    // gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace pimbley
