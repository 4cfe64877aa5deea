/*
 * Table-driven tests for the SF_ string helpers and the token split and join functions. Each test
 * fills an array of cases with inputs and the expected result, loops over it, and tags every
 * failed expectation with the row's name or inputs so the bad row can be found. The
 * text-and-needle and replacement tables hold function pointers, so many helpers share one loop.
 * The rows pin down three rules: search ignores case when splitting, removing and replacing;
 * counting and token delimiters compare exactly; and an empty or absent needle gives back the
 * input unchanged.
 */
#include "content/string_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimbley {
namespace {

using Fn2 = std::string (*)(const std::string&, const std::string&);
using Fn3 = std::string (*)(const std::string&, const std::string&, const std::string&);

// One row: a label printed on failure, the helper under test, its two arguments and the expected
// result.
struct Case2 {
    const char* name;
    Fn2 fn;
    std::string text;
    std::string needle;
    std::string expected;
};

// The single-pass helpers resume after the removed text and do not rescan the join: "aabb" loses
// "ab" at index 1 and leaves "ab". removeAll instead repeats until nothing matches, so "aaabbb"
// goes to "aabb", then "ab", then "".
TEST(StringFunctions, TextAndNeedle) {
    const Case2 cases[] = {
        {"splitLeft absent", SF_splitLeft, "abc", "x", "abc"},
        {"splitLeft empty needle", SF_splitLeft, "abc", "", "abc"},
        {"splitLeft first", SF_splitLeft, "a\\b\\c", "\\", "a"},
        {"splitLeft ignores case", SF_splitLeft, "Hello World", "WORLD", "Hello "},
        {"splitLeft whole", SF_splitLeft, "abc", "ABC", ""},
        {"splitRight absent", SF_splitRight, "abc", "x", "abc"},
        {"splitRight empty needle", SF_splitRight, "abc", "", "abc"},
        {"splitRight first", SF_splitRight, "a\\b\\c", "\\", "b\\c"},
        {"splitRight at end", SF_splitRight, "abc", "C", ""},
        {"remove ignores case", SF_remove, "Hello World", "WORLD", "Hello "},
        {"remove absent", SF_remove, "abc", "x", "abc"},
        {"remove empty needle", SF_remove, "abc", "", "abc"},
        {"remove first only", SF_remove, "abab", "b", "aab"},
        {"remove Latin-1 letter", SF_remove, "CAF\xC9 au lait", "\xE9", "CAF au lait"},
        {"removeRev last", SF_removeRev, "a\\b\\c", "\\", "a\\bc"},
        {"removeRev ignores case", SF_removeRev, "abAB", "ab", "ab"},
        {"removeRev absent", SF_removeRev, "abc", "x", "abc"},
        {"removeAllOnce join before resume kept", SF_removeAllOnce, "aabb", "ab", "ab"},
        {"removeAllOnce ignores case", SF_removeAllOnce, "xABy", "ab", "xy"},
        {"removeAllOnce neighbours", SF_removeAllOnce, "abab", "ab", ""},
        {"removeAllOnce spread", SF_removeAllOnce, "abcab", "AB", "c"},
        {"removeAllOnce empty needle", SF_removeAllOnce, "abc", "", "abc"},
        {"removeAll repeats", SF_removeAll, "aabb", "ab", ""},
        {"removeAll nested", SF_removeAll, "aaabbb", "ab", ""},
        {"removeAll first pass ignores case", SF_removeAll, "xABy", "ab", "xy"},
        // The pass removes "Ab"; the join "aB" is left because another pass
        // needs an exact occurrence.
        {"removeAll exact test for another pass", SF_removeAll, "aAbB", "ab", "aB"},
        {"removeAll empty needle", SF_removeAll, "abc", "", "abc"},
        {"removeAll absent", SF_removeAll, "abc", "x", "abc"},
    };
    // Streaming c.name makes a failure name its row rather than only the loop line.
    for (const Case2& c : cases) {
        EXPECT_EQ(c.fn(c.text, c.needle), c.expected) << c.name;
    }
}

// The same row as Case2, plus the replacement text.
struct Case3 {
    const char* name;
    Fn3 fn;
    std::string text;
    std::string needle;
    std::string newNeedle;
    std::string expected;
};

// The "only case differs" and "new holds needle" rows show that replaceAll ends after one pass
// when the replacement still matches the needle; "xx" with "x" to "xy" gives "xyxy" rather than
// growing. Otherwise it repeats: "aab" with "ab" to "b" gives "ab", then "b".
TEST(StringFunctions, TextNeedleAndReplacement) {
    const Case3 cases[] = {
        {"replace only case differs", SF_replace, "abc", "B", "b", "abc"},
        {"replace first", SF_replace, "abcb", "B", "x", "axcb"},
        {"replace with nothing", SF_replace, "abcb", "b", "", "acb"},
        {"replace empty needle", SF_replace, "abc", "", "x", "abc"},
        {"replace absent", SF_replace, "abc", "x", "y", "abc"},
        {"replaceRev last", SF_replaceRev, "abcb", "B", "x", "abcx"},
        {"replaceRev only case differs", SF_replaceRev, "abcb", "B", "b", "abcb"},
        {"replaceRev absent", SF_replaceRev, "abc", "x", "y", "abc"},
        {"replaceAllOnce inserted text not searched", SF_replaceAllOnce, "xx", "x", "xy", "xyxy"},
        {"replaceAllOnce only case differs", SF_replaceAllOnce, "aaa", "a", "A", "aaa"},
        {"replaceAllOnce ignores case", SF_replaceAllOnce, "abAB", "ab", "c", "cc"},
        {"replaceAllOnce one pass", SF_replaceAllOnce, "aabb", "ab", "", "ab"},
        {"replaceAllOnce shorter", SF_replaceAllOnce, "aab", "ab", "b", "ab"},
        {"replaceAllOnce empty needle", SF_replaceAllOnce, "abc", "", "z", "abc"},
        {"replaceAll one pass when new holds needle", SF_replaceAll, "xx", "x", "xy", "xyxy"},
        {"replaceAll one pass when new holds needle ignoring case", SF_replaceAll, "xx", "x", "XY",
         "XYXY"},
        {"replaceAll repeats", SF_replaceAll, "aabb", "ab", "", ""},
        {"replaceAll repeats shorter", SF_replaceAll, "aab", "ab", "b", "b"},
        {"replaceAll ignores case", SF_replaceAll, "X-x", "x", "y", "y-y"},
        {"replaceAll empty needle", SF_replaceAll, "abc", "", "z", "abc"},
        {"replaceAll only case differs", SF_replaceAll, "aaa", "A", "a", "aaa"},
    };
    // Each row calls its own helper with the needle and its replacement.
    for (const Case3& c : cases) {
        EXPECT_EQ(c.fn(c.text, c.needle, c.newNeedle), c.expected) << c.name;
    }
}

// SF_InstrRev answers the 1-based position of the last match, or 0 when there is none or the
// needle is empty. For "a\b\c" the backslashes sit at indices 1 and 3, giving 4, with a count of
// 2. For "aaa" and "aa" the last match starts at index 1, giving 2, and the overlapping count is
// 2.
TEST(StringFunctions, PositionsAndCounts) {
    struct Case {
        std::string text;
        std::string needle;
        std::int32_t instrRev;
        std::int32_t count;
    };
    // Counting is exact (occurrences differing in case do not count, overlapping
    // ones do); the last position is found ignoring case.
    const Case cases[] = {
        {"a\\b\\c", "\\", 4, 2}, {"abc", "ABC", 1, 0},   {"abc", "", 0, 0},   {"abc", "x", 0, 0},
        {"", "a", 0, 0},         {"ab", "abc", 0, 0},    {"aaa", "aa", 2, 2}, {"Abab", "ab", 3, 1},
        {"ABAB", "ab", 3, 0},    {"xAbxab", "AB", 5, 0},
    };
    // Both helpers are checked on every row, with the text and the needle in the failure message.
    for (const Case& c : cases) {
        EXPECT_EQ(SF_InstrRev(c.text, c.needle), c.instrRev) << c.text << " / " << c.needle;
        EXPECT_EQ(SF_count(c.text, c.needle), c.count) << c.text << " / " << c.needle;
    }
}

// SF_unSpace trims spaces at both ends and folds each run of spaces into one. SF_countWords counts
// the runs of non-space text, so tabs stay inside words.
TEST(StringFunctions, SpacesAndWords) {
    struct Case {
        std::string text;
        std::string unSpaced;
        std::int32_t words;
    };
    const Case cases[] = {
        {"  a   b  ", "a b", 2},
        {"", "", 0},
        {"   ", "", 0},
        {"one", "one", 1},
        {"a     b", "a b", 2},
        {"\ta  b\t", "\ta b\t", 2},  // only the space character is a separator
        {"a\tb", "a\tb", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SF_unSpace(c.text), c.unSpaced) << "[" << c.text << "]";
        EXPECT_EQ(SF_countWords(c.text), c.words) << "[" << c.text << "]";
    }
    // Only the empty string counts as nothing; a single space does not.
    EXPECT_TRUE(SF_isNothing(""));
    EXPECT_FALSE(SF_isNothing(" "));
}

// n is 1-based. Zero, a negative n or one past the word count gives "", and so does text made only
// of spaces.
TEST(StringFunctions, GetWord) {
    struct Case {
        std::string text;
        std::int32_t n;
        std::string expected;
    };
    const Case cases[] = {
        {"one two three", 1, "one"},
        {"one two three", 2, "two"},
        {"one two three", 3, "three"},
        {"one two three", 0, ""},
        {"one two three", 4, ""},
        {"one two three", -1, ""},
        {"  one   two ", 2, "two"},
        {"one", 1, "one"},
        {"", 1, ""},
        {"   ", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SF_getWord(c.text, c.n), c.expected) << "[" << c.text << "] " << c.n;
    }
}

// Empty tokens are dropped, so leading, trailing or repeated delimiters add nothing: "___" gives
// no tokens. A delimiter of several characters must match whole, so "a::b:c" at "::" gives "a" and
// "b:c".
TEST(StringFunctions, SplitTokens) {
    struct Case {
        std::string text;
        std::string delimiter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"  a  b ", " ", {"a", "b"}},
        {"visible_off", "_", {"visible", "off"}},
        {"", " ", {}},
        {"___", "_", {}},
        {"\\info\\objects\\ball", "\\", {"info", "objects", "ball"}},
        {"a/b", "/", {"a", "b"}},
        {"a+b++c", "+", {"a", "b", "c"}},
        {"aXbxc", "x", {"aXb", "c"}},  // the delimiter compares exactly
        {"a::b:c", "::", {"a", "b:c"}},
        {"word", " ", {"word"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTokens(c.text, c.delimiter), c.expected)
            << "[" << c.text << "] at [" << c.delimiter << "]";
    }
}

// The "__" gives no empty token, so the words are toscreen, floor1hall1, showobj and doctor.
// Joining from index 2 gives "showobj_doctor"; joining from 0 puts back single underscores only.
// An index of 4 (the size) or beyond gives "".
TEST(StringFunctions, JoinTokensRejoinsTheRestOfAMessage) {
    const std::vector<std::string> words = SplitTokens("toscreen_floor1hall1__showobj_doctor", "_");
    EXPECT_EQ(JoinTokens(words, 2, "_"), "showobj_doctor");
    EXPECT_EQ(JoinTokens(words, 0, "_"), "toscreen_floor1hall1_showobj_doctor");
    EXPECT_EQ(JoinTokens(words, 4, "_"), "");
    EXPECT_EQ(JoinTokens(words, 9, "_"), "");
}

}  // namespace
}  // namespace pimbley
