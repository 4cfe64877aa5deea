/*
 * Turns content text into whole numbers. ParseContentNumber trims blanks, takes an optional sign
 * and checks the rest against a strict decimal shape in IsDecimal before handing it to
 * std::from_chars. It then rounds the value by the caller's mode and checks it against the 16- or
 * 32-bit range. ReadContentNumber reads one line from a TextStream and reports a content error
 * when parsing fails or the stream has ended. ExpectedNumberText gives the wording those reports
 * use, so other readers can say the same thing.
 */
#include "content/content_number.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "content/content_error.h"
#include "content/text_file.h"

namespace pimbley {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// True when `s` is [digits][.digits][e[sign]digits] with at least one digit in
// the mantissa.
bool IsDecimal(std::string_view s) {
    // The mantissa may lack either side of the point: "1." and ".5" pass, a lone "." fails.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
        // An exponent letter needs digits after it: "1e" and "1e+" fail.
        if (exponentDigits == 0) return false;
    }
    // Anything left over fails, so "12a" or "1 2" is no number.
    return i == s.size();
}

}  // namespace

std::optional<std::int32_t> ParseContentNumber(std::string_view text, RoundMode mode,
                                               NumberRange range) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // The sign is taken off here because IsDecimal accepts none, so "+-3" and "- 3" fail there.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDecimal(text)) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    // For example, "1e400" gives null, while "1e-400" becomes 0.
    if (error == std::errc::result_out_of_range) {
        // Too small to represent is just 0 ("1e-400"); too large is out of
        // any range.
        const bool tiny =
            text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        if (!tiny) return std::nullopt;
        value = 0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    // Negating after parsing keeps the rounding symmetric: "-2.5" with HalfEven gives -2, like
    // "2.5" gives 2.
    if (negative) value = -value;

    // nearbyint rounds halves to even in the default rounding mode.
    const double whole = mode == RoundMode::Down ? std::floor(value) : std::nearbyint(value);
    // For example, with Int16 and HalfEven, 32767.4 gives 32767, but 32767.5 rounds to 32768 and
    // gives null. With Down, -32768.5 floors to -32769 and gives null.
    const double low = range == NumberRange::Int16 ? -32768.0 : -2147483648.0;
    const double high = range == NumberRange::Int16 ? 32767.0 : 2147483647.0;
    if (!(whole >= low && whole <= high)) return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

const char* ExpectedNumberText(NumberRange range) {
    return range == NumberRange::Int16 ? "a whole number from -32768 to 32767" : "a number";
}

std::optional<std::int32_t> ReadContentNumber(TextStream& stream, RoundMode mode,
                                              NumberRange range) {
    if (stream.AtEndOfStream()) {
        // LineNumber() + 1 names the line that should have come next.
        ReportContentError(stream.Path(), stream.LineNumber() + 1,
                           std::string(ExpectedNumberText(range)) + ", but the file ends");
        return std::nullopt;
    }
    const std::string line = stream.ReadLine();
    std::optional<std::int32_t> value = ParseContentNumber(line, mode, range);
    // The line is consumed even when it is no number, so the next read starts after it. After
    // ReadLine, LineNumber() is that line's number.
    if (!value) ReportContentError(stream.Path(), stream.LineNumber(), ExpectedNumberText(range));
    return value;
}

}  // namespace pimbley
