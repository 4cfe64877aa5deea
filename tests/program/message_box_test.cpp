/*
 * Tests that ShowMessageBox and Beep reach the recording service set up by ScopedProgramState,
 * that boxes carry the game title, and that both report to the diagnostics trace once a trace
 * function is set.
 */
#include "program/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

TEST(MessageBox, ShowsWithTheGameTitleAndTracesWhenAsked) {
    ScopedProgramState program;
    // The reference cast throws std::bad_cast if the program state holds a different kind of
    // service.
    auto& boxes =
        dynamic_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes);

    // Shown before the trace is set, so it is among the boxes but not among the traced entries.
    ShowMessageBox("untraced");
    std::vector<std::pair<std::string, std::string>> traced;
    program->diagnostics.trace = [&](const std::string& kind, const std::string& text) {
        traced.emplace_back(kind, text);
    };
    ShowMessageBox("Are you sure?");
    Beep();
    Beep();

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "untraced");
    EXPECT_EQ(boxes.Shown()[1].text, "Are you sure?");
    EXPECT_EQ(boxes.Shown()[1].title, "Pimbley");
    EXPECT_EQ(boxes.Beeps(), 2);
    EXPECT_EQ(traced, (std::vector<std::pair<std::string, std::string>>{
                          {"messagebox", "Are you sure?"}, {"beep", ""}, {"beep", ""}}));
}

}  // namespace
}  // namespace pimbley
