/*
 * Checks the loading window, whose bar and label step through the percentages listed in
 * Info/TimeToLoad.txt, one line per RegisterTick.
 */
#include "shell/progress_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/shell_fixture_support.h"

namespace pimbley {
namespace {

// With 10, 50 and 100 in the file, the widths are 50, 250 and 500, so a full bar is 500 pixels.
// After the last line each tick keeps 500 and traces 100 again, and the label reads "100% loaded".
TEST(ProgressWindow, TicksWalkThePercentagesAndStopAtTheLast) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    folder.Write("Info/TimeToLoad.txt", "10\r\n50\r\n100\r\n");
    std::vector<std::string> traced;
    Program().diagnostics.trace = [&](const std::string& kind, const std::string& text) {
        if (kind == "progress") traced.push_back(text);
    };
    ProgressWindow window;
    window.TurnOnProgressBar();
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.Label(), "0% Loaded");
    std::vector<int> widths;
    for (int i = 0; i < 6; ++i) {
        window.RegisterTick();
        widths.push_back(window.BarWidth());
    }
    EXPECT_EQ(widths, (std::vector<int>{50, 250, 500, 500, 500, 500}));
    EXPECT_EQ(window.Label(), "100% loaded");
    EXPECT_EQ(traced, (std::vector<std::string>{"10", "50", "100", "100", "100", "100"}));
    window.TurnOffProgressBar();
    EXPECT_FALSE(window.Visible());
}

// Without TimeToLoad.txt, ticks leave the width at 0 and the label at 0% without stopping
// anything.
TEST(ProgressWindow, MissingFileLeavesTheBarEmptyAndLoadingGoesOn) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    ProgressWindow window;
    window.TurnOnProgressBar();
    window.RegisterTick();
    window.RegisterTick();
    EXPECT_EQ(window.BarWidth(), 0);
    EXPECT_EQ(window.Label(), "0% Loaded");
}

}  // namespace
}  // namespace pimbley
