// The record of a session in the window, read back by the headless runner.
#include "app/input_recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/headless_runner.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

using Kind = HeadlessCommand::Kind;

// Waits between inputs are summed into one wait: 30 + 20 becomes "wait 50" before the move, and
// Waited(0) adds nothing. The number passed to Input is written after "#" on its line (for example
// "close  # 176"), which the parser reads as a comment.
TEST(InputRecorder, WritesAScriptTheRunnerReadsBackWithTheSeedFirst) {
    testing::TempFolder folder;
    const std::string path = (folder.path() / "record.txt").string();
    {
        InputRecorder recorder;
        std::string problem;
        // The seed becomes the first line, "# seed 4242", a comment that the runner skips.
        ASSERT_TRUE(recorder.Open(path, 4242, problem)) << problem;
        recorder.Waited(30);
        recorder.Waited(20);
        recorder.Input("move 400 300", 50);
        recorder.Input("click 400 300", 50);
        recorder.Waited(0);
        recorder.Waited(125);
        recorder.Input("key escape", 175);
        recorder.Input("deactivate", 175);
        recorder.Waited(1);
        recorder.Input("activate", 176);
        recorder.Input("close", 176);
        // Each line is out before the recorder goes: a killed game keeps its record.
        EXPECT_NE(folder.Read("record.txt").find("close  # 176\n"), std::string::npos);
    }
    const std::string text = folder.Read("record.txt");
    // rfind with position 0 matches only at the very start, so this checks that the seed line
    // comes first.
    EXPECT_EQ(text.rfind("# seed 4242\n", 0), 0u) << text;

    const HeadlessScript script = ParseHeadlessScript(text);
    EXPECT_TRUE(script.errors.empty());
    struct Expected {
        Kind kind;
        std::int64_t ms;
        int x, y;
    };
    const Expected expected[] = {
        {Kind::kWait, 50, 0, 0},  {Kind::kMove, 0, 400, 300}, {Kind::kClick, 0, 400, 300},
        {Kind::kWait, 125, 0, 0}, {Kind::kKey, 0, 0, 0},      {Kind::kDeactivate, 0, 0, 0},
        {Kind::kWait, 1, 0, 0},   {Kind::kActivate, 0, 0, 0}, {Kind::kClose, 0, 0, 0},
    };
    ASSERT_EQ(script.commands.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.commands[i].kind, expected[i].kind);
        EXPECT_EQ(script.commands[i].ms, expected[i].ms);
        EXPECT_EQ(script.commands[i].x, expected[i].x);
        EXPECT_EQ(script.commands[i].y, expected[i].y);
    }
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsSaid) {
    testing::TempFolder folder;
    InputRecorder recorder;
    std::string problem;
    // Open fails when the folder does not exist, and the problem it reports names the file.
    EXPECT_FALSE(recorder.Open((folder.path() / "no/such/folder/r.txt").string(), 1, problem));
    EXPECT_NE(problem.find("r.txt"), std::string::npos) << problem;
    recorder.Input("close", 0);  // nothing to write to: nothing happens
}

}  // namespace
}  // namespace pimbley
