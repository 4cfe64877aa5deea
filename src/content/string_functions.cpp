#include "content/string_functions.h"

#include <cstddef>

#include "base/text_compare.h"

namespace pimbley {
namespace {

// 1-based position of the first case-insensitive occurrence at or after the
// 1-based position `start`, or 0.
std::size_t Find(const std::string& text, const std::string& needle, std::size_t start = 1) {
    const std::size_t at = FindIgnoreCase(text, needle, start - 1);
    return at == std::string::npos ? 0 : at + 1;
}

// Text with `length` characters at 1-based position `at` replaced by `insert`.
std::string Splice(const std::string& text, std::size_t at, std::size_t length,
                   const std::string& insert) {
    return text.substr(0, at - 1) + insert + text.substr(at - 1 + length);
}

// A pass that replaces every occurrence it meets; when the replacement would
// only change letter case it does nothing.
std::string ReplacePass(std::string text, const std::string& needle, const std::string& newNeedle) {
    if (needle.empty() || EqualsIgnoreCase(newNeedle, needle)) return text;
    std::size_t start = 1;
    while (std::size_t at = Find(text, needle, start)) {
        text = Splice(text, at, needle.size(), newNeedle);
        // Inserted text is never searched again in the same pass.
        start = at + newNeedle.size();
    }
    return text;
}

}  // namespace

std::string TrimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool IsBlankLine(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool SF_isNothing(const std::string& text) {
    return text.empty();
}

std::string SF_splitLeft(const std::string& text, const std::string& needle) {
    const std::size_t at = Find(text, needle);
    return at == 0 ? text : text.substr(0, at - 1);
}

std::string SF_splitRight(const std::string& text, const std::string& needle) {
    const std::size_t at = Find(text, needle);
    return at == 0 ? text : text.substr(at - 1 + needle.size());
}

std::string SF_remove(const std::string& text, const std::string& needle) {
    const std::size_t at = Find(text, needle);
    return at == 0 ? text : Splice(text, at, needle.size(), std::string());
}

std::int32_t SF_InstrRev(const std::string& text, const std::string& needle) {
    if (needle.empty() || needle.size() > text.size()) return 0;
    if (EqualsIgnoreCase(text, needle)) return 1;
    for (std::size_t p = text.size() - needle.size() + 1; p >= 1; --p) {
        if (EqualsIgnoreCase(std::string_view(text).substr(p - 1, needle.size()), needle))
            return static_cast<std::int32_t>(p);
    }
    return 0;
}

std::string SF_removeRev(const std::string& text, const std::string& needle) {
    const std::int32_t at = SF_InstrRev(text, needle);
    return at == 0 ? text
                   : Splice(text, static_cast<std::size_t>(at), needle.size(), std::string());
}

std::string SF_replace(const std::string& text, const std::string& needle,
                       const std::string& newNeedle) {
    if (EqualsIgnoreCase(newNeedle, needle)) return text;
    const std::size_t at = Find(text, needle);
    return at == 0 ? text : Splice(text, at, needle.size(), newNeedle);
}

std::string SF_replaceRev(const std::string& text, const std::string& needle,
                          const std::string& newNeedle) {
    if (EqualsIgnoreCase(newNeedle, needle)) return text;
    const std::int32_t at = SF_InstrRev(text, needle);
    return at == 0 ? text : Splice(text, static_cast<std::size_t>(at), needle.size(), newNeedle);
}

std::string SF_removeAllOnce(const std::string& text, const std::string& needle) {
    if (needle.empty()) return text;
    std::string out = text;
    std::size_t start = 1;
    while (std::size_t at = Find(out, needle, start)) {
        out = Splice(out, at, needle.size(), std::string());
        // Resume where the cut began: a needle formed by the join is removed
        // only when it begins at or after this point.
        start = at;
    }
    return out;
}

std::string SF_removeAll(const std::string& text, const std::string& needle) {
    if (needle.empty()) return text;
    std::string out = text;
    // Each pass removes case-insensitively; another pass runs only while an
    // exact occurrence is left. Every pass that runs shortens the text, so
    // this ends.
    do {
        out = SF_removeAllOnce(out, needle);
    } while (out.find(needle) != std::string::npos);
    return out;
}

std::string SF_replaceAllOnce(const std::string& text, const std::string& needle,
                              const std::string& newNeedle) {
    return ReplacePass(text, needle, newNeedle);
}

std::string SF_replaceAll(const std::string& text, const std::string& needle,
                          const std::string& newNeedle) {
    if (needle.empty()) return text;
    if (ContainsIgnoreCase(newNeedle, needle)) return ReplacePass(text, needle, newNeedle);
    // Passes run while the needle still occurs. A rewrite that keeps
    // recreating the needle could go on for ever; the cap stops such a
    // pathological pair long after any real content has settled.
    constexpr int kMaxPasses = 100000;
    std::string out = text;
    for (int pass = 0; pass < kMaxPasses && Find(out, needle) != 0; ++pass)
        out = ReplacePass(out, needle, newNeedle);
    return out;
}

std::string SF_unSpace(const std::string& text) {
    if (text.empty()) return text;
    std::string out = TrimSpaces(text);
    while (out.find("  ") != std::string::npos) out = SF_replaceAllOnce(out, "  ", " ");
    return out;
}

std::int32_t SF_countWords(const std::string& text) {
    const std::string normal = SF_unSpace(text);
    if (normal.empty()) return 0;
    std::int32_t spaces = 0;
    for (char c : normal) spaces += c == ' ' ? 1 : 0;
    return 1 + spaces;
}

std::string SF_getWord(const std::string& text, std::int32_t n) {
    std::string normal = SF_unSpace(text);
    if (normal.empty()) return normal;
    if (n <= 0 || n > SF_countWords(normal)) return std::string();
    std::size_t from = 0;
    for (std::int32_t i = 1; i < n; ++i) from = normal.find(' ', from) + 1;
    const std::size_t to = normal.find(' ', from);
    return normal.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::int32_t SF_count(const std::string& text, const std::string& needle) {
    if (needle.empty() || Find(text, needle) == 0) return 0;
    std::int32_t count = 0;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        if (text.compare(i, needle.size(), needle) == 0) ++count;
    }
    return count;
}

std::vector<std::string> SplitTokens(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> tokens;
    if (delimiter.empty()) {
        if (!text.empty()) tokens.push_back(text);
        return tokens;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(delimiter, from);
        const std::size_t end = at == std::string::npos ? text.size() : at;
        if (end > from) tokens.push_back(text.substr(from, end - from));
        if (at == std::string::npos) break;
        from = at + delimiter.size();
    }
    return tokens;
}

std::string JoinTokens(const std::vector<std::string>& tokens, std::size_t first,
                       const std::string& delimiter) {
    std::string joined;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        if (i > first) joined += delimiter;
        joined += tokens[i];
    }
    return joined;
}

}  // namespace pimbley
