/*
 * Checks that ReportContentError builds "path, line N: expected X" and sends it to the diagnostics
 * list, the log hook and a message box titled with the program's name. It also checks that a given
 * file and line is reported once per program state.
 */
#include "content/content_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

// The cast throws std::bad_cast if the program's message box service is not the recording one.
platform::RecordingMessageBoxService& Boxes() {
    return dynamic_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes);
}

TEST(ContentError, ReportsOnceWithFileLineAndWhatWasExpected) {
    ScopedProgramState program;
    std::vector<std::string> logged;
    program->diagnostics.logEvent = [&](const std::string& text) { logged.push_back(text); };

    ReportContentError("/game/Info/ball/states.txt", 7, "a number");
    ReportContentError("/game/Info/ball/states.txt", 7, "a number");  // the same again
    // Another line of the same file counts as a new error, so three calls give two messages.
    ReportContentError("/game/Info/ball/states.txt", 8, "a number");  // another line

    const std::vector<std::string> expected = {
        "/game/Info/ball/states.txt, line 7: expected a number",
        "/game/Info/ball/states.txt, line 8: expected a number"};
    EXPECT_EQ(program->diagnostics.contentErrors, expected);
    EXPECT_EQ(logged, expected);
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Boxes().Shown()[0].text, expected[0]);
    EXPECT_EQ(Boxes().Shown()[0].title, "Pimbley");
}

// Leaving a ScopedProgramState forgets what was reported, so the same file and line is reported
// again in the next state, whose box count starts from zero.
TEST(ContentError, EachProgramStateReportsAfresh) {
    {
        ScopedProgramState first;
        ReportContentError("a.txt", 1, "a state name");
        EXPECT_EQ(first->diagnostics.contentErrors.size(), 1u);
    }
    ScopedProgramState second;
    ReportContentError("a.txt", 1, "a state name");
    EXPECT_EQ(second->diagnostics.contentErrors,
              std::vector<std::string>{"a.txt, line 1: expected a state name"});
    EXPECT_EQ(Boxes().Shown().size(), 1u);
}

}  // namespace
}  // namespace pimbley
