/*
 * Tests the scripted display that other tests drive. A failure can be set for one step at one
 * depth, or for a step at every depth. Each call is logged by name, with its depth for mode steps,
 * whether it succeeds or not. Lost surfaces keep Present reporting loss after only the primary is
 * restored, and it presents again once the back buffer is restored too.
 */
#include "support/fake_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimbley::platform {
namespace {

using Calls = std::vector<std::string>;

TEST(FakeDisplayTest, FailsAStepOnlyAtItsDepth) {
    FakeDisplay d;
    d.Fail(DisplayStep::kSetMode, 32);
    d.Fail(DisplayStep::kCreatePrimary, 16);  // the depth of the mode set at the time
    d.Fail(DisplayStep::kTestMode);           // at every depth
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(d.SetMode(800, 600, 32));
    EXPECT_FALSE(d.TestMode(800, 600, 32));
    EXPECT_FALSE(d.TestMode(800, 600, 16));
    EXPECT_TRUE(d.SetMode(800, 600, 16));
    EXPECT_FALSE(d.CreatePrimary());
    // The back buffer is still tried and logged, and it fails because the primary it depends on
    // was never made.
    EXPECT_FALSE(d.CreateBackBuffer()) << "still needs its primary";
    // Failed calls appear in the log as well as successful ones, so the log is the exact order of
    // calls made.
    EXPECT_EQ(d.Calls(), (Calls{"Create", "SetMode 32", "TestMode 32", "TestMode 16", "SetMode 16",
                                "CreatePrimary", "CreateBackBuffer"}));
}

TEST(FakeDisplayTest, LostSurfacesStayLostUntilTheBackBufferIsRestored) {
    FakeDisplay d;
    ASSERT_TRUE(d.Create());
    ASSERT_TRUE(d.SetMode(800, 600, 32));
    ASSERT_TRUE(d.CreatePrimary());
    ASSERT_TRUE(d.CreateBackBuffer());
    d.LoseSurfaces();
    EXPECT_TRUE(d.IsLost());
    EXPECT_EQ(d.Present(), PresentResult::kSurfaceLost);
    EXPECT_TRUE(d.RestorePrimary());
    EXPECT_EQ(d.Present(), PresentResult::kSurfaceLost);
    EXPECT_TRUE(d.RestoreBackBuffer());
    EXPECT_EQ(d.Present(), PresentResult::kPresented);
    EXPECT_EQ(d.FramesPresented(), 1);

    // The mode is 32 bits, so a failure set for Present at 32 applies now; a failed Present is not
    // counted as a frame.
    d.Fail(DisplayStep::kPresent, 32);
    EXPECT_EQ(d.Present(), PresentResult::kFailed);
    EXPECT_EQ(d.FramesPresented(), 1);
}

}  // namespace
}  // namespace pimbley::platform
