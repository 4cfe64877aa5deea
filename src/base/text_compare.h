#pragma once
// Comparing text "ignoring case": content is 8-bit Windows-1252 text, so case
// folding covers ASCII and the Latin-1 letters (À-Þ fold to à-þ, except × and ÷).
#include <cstddef>
#include <string>
#include <string_view>

namespace pimbley {

constexpr unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    // Windows-1252 extras with a lower-case partner: Š/š, Œ/œ, Ž/ž, Ÿ/ÿ.
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline std::string FoldedCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return out;
}

// 0-based position of the first case-insensitive occurrence of needle at or
// after `from`, or npos. An empty needle is never found.
inline std::size_t FindIgnoreCase(std::string_view text, std::string_view needle,
                                  std::size_t from = 0) {
    if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

inline bool ContainsIgnoreCase(std::string_view text, std::string_view needle) {
    return FindIgnoreCase(text, needle) != std::string_view::npos;
}

// Both take any text, so that a lookup by a string_view builds no string.
struct IgnoreCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::size_t h = 1469598103934665603ull;  // FNV-1a over the folded bytes
        for (char c : s) {
            h ^= FoldCase(static_cast<unsigned char>(c));
            h *= 1099511628211ull;
        }
        return h;
    }
};

struct IgnoreCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        return EqualsIgnoreCase(a, b);
    }
};

}  // namespace pimbley
