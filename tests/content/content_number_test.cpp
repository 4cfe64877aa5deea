/*
 * Checks ParseContentNumber against a table of texts, rounding modes and ranges. It then checks
 * ReadContentNumber, which reads a file line by line and reports each failure as a content error
 * naming its line.
 */
#include "content/content_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/text_file.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

TEST(ContentNumber, ParsesRoundsAndChecksTheRange) {
    constexpr auto Down = RoundMode::Down;
    constexpr auto Even = RoundMode::HalfEven;
    constexpr auto I16 = NumberRange::Int16;
    constexpr auto I32 = NumberRange::Int32;
    struct Case {
        const char* text;
        RoundMode mode;
        NumberRange range;
        std::optional<std::int32_t> expected;
    };
    // Spaces and tabs around the number are trimmed. A sign, a point with digits on at least one
    // side and an exponent are accepted; hex, inf, nan, inner blanks and stray letters are not.
    // Down rounds toward the lower number, so -0.1 gives -1. The range is checked after rounding:
    // 32767.5 half-even becomes 32768 and fails Int16, while -32768.5 half-even becomes -32768 and
    // passes. 1e-400 underflows to 0; 1e400 fails.
    const Case cases[] = {
        {"12", Down, I16, 12},
        {" 12 ", Down, I16, 12},
        {"\t4\t", Even, I16, 4},
        {"-3", Down, I16, -3},
        {"+7", Down, I16, 7},
        {"2.7", Down, I16, 2},
        {"-2.5", Down, I16, -3},  // down is toward the lower number
        {"-0.1", Down, I16, -1},
        {"2.5", Even, I16, 2},  // halves go to the even neighbour
        {"3.5", Even, I16, 4},
        {"-2.5", Even, I16, -2},
        {"2.51", Even, I16, 3},
        {".5", Even, I16, 0},
        {"5.", Down, I16, 5},
        {"1e3", Down, I16, 1000},
        {"2.5E-1", Even, I16, 0},
        {"15E+1", Down, I16, 150},
        {"1e-400", Down, I16, 0},
        {"32767", Down, I16, 32767},
        {"32768", Down, I16, std::nullopt},
        {"-32768", Down, I16, -32768},
        {"-32769", Down, I16, std::nullopt},
        {"32767.5", Even, I16, std::nullopt},  // rounds to 32768
        {"32767.9", Down, I16, 32767},
        {"-32768.5", Even, I16, -32768},
        {"-32768.5", Down, I16, std::nullopt},
        {"2147483647", Down, I32, 2147483647},
        {"-2147483648", Down, I32, -2147483647 - 1},
        {"2147483648", Down, I32, std::nullopt},
        {"1e400", Down, I32, std::nullopt},
        {"", Down, I32, std::nullopt},
        {"   ", Down, I32, std::nullopt},
        {"abc", Down, I32, std::nullopt},
        {"12a", Down, I32, std::nullopt},
        {"1 2", Down, I32, std::nullopt},
        {".", Down, I32, std::nullopt},
        {"-", Down, I32, std::nullopt},
        {"--1", Down, I32, std::nullopt},
        {"1e", Down, I32, std::nullopt},
        {"e3", Down, I32, std::nullopt},
        {"0x10", Down, I32, std::nullopt},
        {"inf", Down, I32, std::nullopt},
        {"nan", Down, I32, std::nullopt},
    };
    for (const Case& c : cases) {
        // The text is printed in brackets on failure so leading or trailing blanks stay visible.
        EXPECT_EQ(ParseContentNumber(c.text, c.mode, c.range), c.expected) << "[" << c.text << "]";
    }
}

TEST(ContentNumber, ReadingFromAStreamReportsBadAndMissingNumbers) {
    ScopedProgramState program;
    pimbley::testing::TempFolder root;
    root.Write("frame.txt", "5\r\n40000\r\n");
    auto stream = OpenTextFile(root.str() + "\\frame.txt", 1, false);
    ASSERT_NE(stream, nullptr);
    // The expected messages use the path as the stream reports it, which need not match the string
    // passed to OpenTextFile.
    const std::string path = stream->Path();

    EXPECT_EQ(ReadContentNumber(*stream, RoundMode::HalfEven, NumberRange::Int16), 5);
    EXPECT_EQ(ReadContentNumber(*stream, RoundMode::HalfEven, NumberRange::Int16), std::nullopt);
    // Running past the end is reported the same way whatever the range.
    EXPECT_EQ(ReadContentNumber(*stream, RoundMode::HalfEven, NumberRange::Int32), std::nullopt);

    EXPECT_EQ(program->diagnostics.contentErrors,
              (std::vector<std::string>{
                  path + ", line 2: expected a whole number from -32768 to 32767",
                  path + ", line 3: expected a number, but the file ends",
              }));
}

}  // namespace
}  // namespace pimbley
