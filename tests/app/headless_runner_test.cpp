/*
 * Each test feeds text to ParseHeadlessScript and checks the HeadlessScript it returns: a list of
 * commands, each holding its kind, whichever arguments that kind takes (ms, x, y, text, overlay)
 * and the script line it came from, plus a list of errors, each with its line and message. A bad
 * line becomes one error and no command, while the lines around it still parse.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace pimbley {
namespace {

using Kind = HeadlessCommand::Kind;

// The script mixes CRLF and LF endings and has a full-line comment, a blank line, leading spaces,
// a trailing comment and an upper-case command name; its last line has no newline. All ten
// commands must still be read.
TEST(HeadlessScript, ReadsEveryCommand) {
    const HeadlessScript script = ParseHeadlessScript(
        "# a session\r\n"
        "wait 250\r\n"
        "\r\n"
        "  move 10 -20   # pointer\r\n"
        "CLICK 799 599\n"
        "key Escape\n"
        "deactivate\n"
        "activate\n"
        "message   toscreen_tools_inctoolcounter  \n"
        "screenshot hall-1_a.png\n"
        "close\n"
        "Tree");
    ASSERT_TRUE(script.errors.empty()) << script.errors.front().text;
    ASSERT_EQ(script.commands.size(), 10u);
    const HeadlessCommand& wait = script.commands[0];
    EXPECT_EQ(wait.kind, Kind::kWait);
    EXPECT_EQ(wait.ms, 250);
    EXPECT_EQ(wait.line, 2);
    EXPECT_EQ(script.commands[1].kind, Kind::kMove);
    EXPECT_EQ(script.commands[1].x, 10);
    EXPECT_EQ(script.commands[1].y, -20);
    EXPECT_EQ(script.commands[1].line, 4);
    EXPECT_EQ(script.commands[2].kind, Kind::kClick);
    EXPECT_EQ(script.commands[2].x, 799);
    EXPECT_EQ(script.commands[3].kind, Kind::kKey);
    EXPECT_EQ(script.commands[4].kind, Kind::kDeactivate);
    EXPECT_EQ(script.commands[5].kind, Kind::kActivate);
    EXPECT_EQ(script.commands[6].kind, Kind::kMessage);
    // The spaces around the message text are trimmed and do not become part of it.
    EXPECT_EQ(script.commands[6].text, "toscreen_tools_inctoolcounter");
    EXPECT_EQ(script.commands[7].kind, Kind::kScreenshot);
    EXPECT_EQ(script.commands[7].text, "hall-1_a.png");
    EXPECT_EQ(script.commands[8].kind, Kind::kClose);
    EXPECT_EQ(script.commands[8].line, 11);
    EXPECT_EQ(script.commands[9].kind, Kind::kTree);
}

TEST(HeadlessScript, ScreenshotWithTheLookInside) {
    const HeadlessScript script =
        ParseHeadlessScript("screenshot a.png overlay\nscreenshot b.png\nscreenshot c.png extra\n");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_TRUE(script.commands[0].overlay);
    EXPECT_EQ(script.commands[0].text, "a.png");
    EXPECT_FALSE(script.commands[1].overlay);
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0].line, 3);
}

TEST(HeadlessScript, ReportsEveryBadLineWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "wait needs one whole number of milliseconds"},
        {"wait -5", "wait needs one whole number of milliseconds"},
        {"wait 1.5", "wait needs one whole number of milliseconds"},
        {"wait 2000000000000", "wait needs one whole number of milliseconds"},
        {"move 1", "move needs two whole numbers X Y"},
        {"click 1 2 3", "click needs two whole numbers X Y"},
        {"click 40000 2", "click needs two whole numbers X Y"},
        {"click a b", "click needs two whole numbers X Y"},
        {"key enter", "key needs the key name 'escape'"},
        {"message", "message needs a text"},
        {"message # only a comment", "message needs a text"},
        {"close now", "close takes no arguments"},
        {"activate 1", "activate takes no arguments"},
        {"tree all", "tree takes no arguments"},
        {"screenshot", "screenshot needs one plain file name"},
        {"screenshot ../up.png", "screenshot needs one plain file name"},
        {"screenshot /tmp/x.png", "screenshot needs one plain file name"},
        {"screenshot .hidden", "screenshot needs one plain file name"},
    };
    for (const Case& c : cases) {
        const HeadlessScript script =
            ParseHeadlessScript(std::string("wait 1\n\n") + c.line + "\nwait 2\n");
        ASSERT_EQ(script.errors.size(), 1u) << c.line;
        EXPECT_EQ(script.errors[0].line, 3) << c.line;
        // Only the start of the message is compared, so the error text may carry more after it.
        EXPECT_TRUE(script.errors[0].text.starts_with(c.error))
            << c.line << ": " << script.errors[0].text;
        EXPECT_EQ(script.commands.size(), 2u) << c.line;
    }
}

// Blank lines, lines of spaces and comment lines give neither commands nor errors.
TEST(HeadlessScript, AnEmptyScriptHasNoCommands) {
    const HeadlessScript script = ParseHeadlessScript("\n   \n# nothing\n");
    EXPECT_TRUE(script.commands.empty());
    EXPECT_TRUE(script.errors.empty());
}

}  // namespace
}  // namespace pimbley
