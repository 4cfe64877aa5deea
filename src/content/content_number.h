#pragma once
// Numbers read from content. Content writes decimals ("12", " -3 ", "2.5",
// "1e3"); each format says how they become whole numbers (rounded down, or to
// nearest with halves to even) and how large they may be.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pimbley {

class TextStream;

enum class RoundMode {
    Down,      // to the whole number at or below
    HalfEven,  // to nearest, halves to even
};

enum class NumberRange {
    Int16,  // -32768 .. 32767 (positions and sizes)
    Int32,  // -2147483648 .. 2147483647
};

// Parses a decimal number: optional spaces or tabs around it, an optional
// sign, digits with an optional fraction, an optional exponent ("1e3",
// "2.5E-1"). Null when the text is no number or the rounded value is out of
// range.
std::optional<std::int32_t> ParseContentNumber(std::string_view text, RoundMode mode,
                                               NumberRange range);

// What a report says was expected for a range.
const char* ExpectedNumberText(NumberRange range);

// Reads the next line of `stream` as a number. When it is not one, or the
// stream has ended (a record cut short), reports a content error for that line
// and returns null.
std::optional<std::int32_t> ReadContentNumber(TextStream& stream, RoundMode mode,
                                              NumberRange range);

}  // namespace pimbley
