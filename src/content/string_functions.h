#pragma once
// The string functions every content parser cuts its lines with. Positions are
// 1-based (0 means not found). Unless a function says otherwise, occurrences are
// found ignoring case (Windows-1252 folding) and an empty or absent needle
// leaves the text unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pimbley {

// Occurrences of needle counted by exact comparison, overlapping ones included;
// 0 when the needle does not occur even ignoring case.
std::int32_t SF_count(const std::string& text, const std::string& needle);
// Words separated by spaces, after SF_unSpace.
std::int32_t SF_countWords(const std::string& text);
// The n-th word (1-based) after SF_unSpace; empty when out of range.
std::string SF_getWord(const std::string& text, std::int32_t n);
// 1-based position of the last occurrence, 0 when none.
std::int32_t SF_InstrRev(const std::string& text, const std::string& needle);
bool SF_isNothing(const std::string& text);
std::string SF_remove(const std::string& text, const std::string& needle);
std::string SF_removeRev(const std::string& text, const std::string& needle);
std::string SF_removeAllOnce(const std::string& text, const std::string& needle);
std::string SF_removeAll(const std::string& text, const std::string& needle);
std::string SF_replace(const std::string& text, const std::string& needle,
                       const std::string& newNeedle);
std::string SF_replaceRev(const std::string& text, const std::string& needle,
                          const std::string& newNeedle);
std::string SF_replaceAllOnce(const std::string& text, const std::string& needle,
                              const std::string& newNeedle);
std::string SF_replaceAll(const std::string& text, const std::string& needle,
                          const std::string& newNeedle);
// Text before / after the first occurrence; the whole text when there is none.
std::string SF_splitLeft(const std::string& text, const std::string& needle);
std::string SF_splitRight(const std::string& text, const std::string& needle);
// Leading and trailing spaces removed, runs of spaces made single.
std::string SF_unSpace(const std::string& text);
// Leading and trailing spaces removed (tabs kept).
std::string TrimSpaces(const std::string& text);
// Nothing but spaces and tabs.
bool IsBlankLine(const std::string& text);

// Splits at every exact occurrence of delimiter and drops empty pieces.
std::vector<std::string> SplitTokens(const std::string& text, const std::string& delimiter);
// The tokens from index `first` on, joined with `delimiter` (the rest of a
// message after its command words); empty when there are none.
std::string JoinTokens(const std::vector<std::string>& tokens, std::size_t first,
                       const std::string& delimiter);

}  // namespace pimbley
