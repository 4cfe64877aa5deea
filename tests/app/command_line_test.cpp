/*
 * Checks ParseCommandLine on lists of words: each option read in both "--name value" and
 * "--name=value" forms, the seed's exact range, what is rejected and with which message, and which
 * options belong to a windowed or a headless run. A result is good when ok(); otherwise its error
 * holds the one message compared here. HelpText must mention each window option, key and file
 * pattern a player needs.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pimbley {
namespace {

TEST(CommandLine, ReadsEveryOptionInEitherForm) {
    // Mixes the two forms; "-" is taken as the value of --trace, not as an option.
    const CommandLineResult r =
        ParseCommandLine({"--headless", "--program-folder", "/games/pimbley", "--input=play.txt",
                          "--trace", "-", "--output=shots"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_FALSE(r.options.help);
    EXPECT_EQ(r.options.programFolder, "/games/pimbley");
    EXPECT_EQ(r.options.input, "play.txt");
    EXPECT_EQ(r.options.trace, "-");
    EXPECT_EQ(r.options.output, "shots");
}

TEST(CommandLine, SeedIsAWholeNumberFrom0To4294967295) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seed;  // none: rejected
    };
    // 4294967295 is the largest 32-bit value and one more is rejected; a sign, trailing text, a
    // fraction or a leading space each make the text no whole number.
    const Case cases[] = {
        {"0", 0u},          {"7", 7u},   {"4294967295", 4294967295u},
        {"4294967296", {}}, {"-1", {}},  {"+3", {}},
        {"12x", {}},        {"1.5", {}}, {" 5", {}},
    };
    for (const Case& c : cases) {
        const CommandLineResult r =
            ParseCommandLine({"--headless", std::string("--seed=") + c.text});
        if (c.seed) {
            ASSERT_TRUE(r.ok()) << c.text << ": " << r.error;
            EXPECT_EQ(r.options.seed, c.seed) << c.text;
        } else {
            // Every rejected seed gets the same message, whatever made it wrong.
            EXPECT_EQ(r.error, "--seed needs a whole number from 0 to 4294967295") << c.text;
        }
    }
    // Without it the source keeps its clock seed; the window takes it too.
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.seed);
    // The separate-word form works with --windowed too; a second --seed is rejected even when both
    // values are valid.
    EXPECT_EQ(ParseCommandLine({"--windowed", "--seed", "9"}).options.seed, 9u);
    EXPECT_EQ(ParseCommandLine({"--seed", "1", "--seed", "2"}).error, "--seed is given twice");
}

TEST(CommandLine, NothingGivenMeansTheGameWithDefaults) {
    // No words at all is a good result: the plain game, with every optional setting left empty.
    const CommandLineResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.programFolder);
    EXPECT_FALSE(r.options.input);
    // -h is the short form, and help is still read alongside --headless.
    EXPECT_TRUE(ParseCommandLine({"-h"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--headless", "--help"}).options.help);
}

TEST(CommandLine, RejectsWhatItDoesNotUnderstand) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A word without "--" is no file name but an unknown argument; a value missing at the end or
    // left empty after "=" is rejected; "--input-file=x" is not taken for --input.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown argument '--fullscreen'"},
        {{"play.txt"}, "unknown argument 'play.txt'"},
        {{"--headless", "--input"}, "--input needs a value"},
        {{"--trace="}, "--trace needs a value"},
        {{"--output", "a", "--output", "b"}, "--output is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--input-file=x"}, "unknown argument '--input-file=x'"},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.error, c.error) << c.args.front();
    }
}

TEST(CommandLine, WindowOptionsAndAudioBelongToTheirKindOfRun) {
    EXPECT_FALSE(ParseCommandLine({}).options.integerScale);
    const CommandLineResult window =
        ParseCommandLine({"--windowed", "--software", "--integer-scale"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_TRUE(window.options.windowed);
    EXPECT_TRUE(window.options.software);
    EXPECT_TRUE(window.options.integerScale);
    // Audio stays off unless asked for; the windowed game plays sound without it.
    EXPECT_FALSE(window.options.audio);
    const CommandLineResult recorded = ParseCommandLine({"--record=play.txt", "--trace", "t.txt"});
    ASSERT_TRUE(recorded.ok()) << recorded.error;
    EXPECT_EQ(recorded.options.record, "play.txt");
    EXPECT_EQ(recorded.options.trace, "t.txt");
    const CommandLineResult headless = ParseCommandLine({"--audio", "--headless"});
    ASSERT_TRUE(headless.ok()) << headless.error;
    EXPECT_TRUE(headless.options.audio);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--headless", "--windowed"},
         "--windowed is for the game in a window (not with --headless)"},
        {{"--software", "--headless"},
         "--software is for the game in a window (not with --headless)"},
        {{"--headless", "--integer-scale"},
         "--integer-scale is for the game in a window (not with --headless)"},
        {{"--audio"}, "--audio is for --headless runs (the game in a window always plays sound)"},
        {{"--headless", "--record", "play.txt"},
         "--record is for the game in a window (a headless run is its own record)"},
        {{"--windowed", "--windowed"}, "--windowed is given twice"},
        {{"--windowed=yes"}, "unknown argument '--windowed=yes'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.front();

    for (const char* text :
         {"--windowed", "--software", "--integer-scale", "--audio", "F11", "Alt+Enter", "F12",
          "screenshots/screenshot-NNNN.png", "SIGTERM", "--record FILE", "# seed N", "Not exact"}) {
        EXPECT_NE(HelpText().find(text), std::string::npos) << text;
    }
}

TEST(CommandLine, AValueMayLookLikeAnOption) {
    // The word after an option is its value, whatever it looks like.
    const CommandLineResult r = ParseCommandLine({"--trace", "--headless"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.trace, "--headless");
    // The word consumed as a value sets nothing by itself.
    EXPECT_FALSE(r.options.headless);
}

}  // namespace
}  // namespace pimbley
