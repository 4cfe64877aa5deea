#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "engine/region.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley {
namespace {

using testing::MakeFrame;

// An object at (100, 50), 40 x 30, showing one frame that covers its whole
// 40 x 30 picture: red, except the key colour at picture pixel (5, 5) and in
// picture column 30. The frame's regions are 'arm' (10,10)-(20,20) and 'leg'
// (15,15)-(30,25), overlapping.
class HitTestingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto picture = std::make_shared<platform::Surface>(40, 30, platform::PixelFormat::XRGB8888);
        picture->Fill(picture->MapRGB(255, 0, 0));
        picture->SetPixel(5, 5, picture->KeyColour());
        picture->FillRect(platform::Rect{30, 0, 1, 30}, picture->KeyColour());
        object.SetPictureHandle(picture);
        CoreObjectPeer(object).SetDisplayPicture(picture);
        object.Setxpos(100);
        object.Setypos(50);
        object.Setwidth(40);
        object.Setheight(30);
        object.SetPictureName("\\pic.bmp");
        CoreObjectPeer(object).CurrentFrames().push_back(
            MakeFrame({.name = "body", .width = 40, .height = 30, .regionName = "body"}));
        object.RegionLists().Add("body",
                                 {Region{"arm", 10, 10, 20, 20}, Region{"leg", 15, 15, 30, 25}});
    }
    ScopedProgramState program;
    CoreGameObject object;
};

TEST_F(HitTestingTest, PointsOnTheObjectInBothDrawingModes) {
    struct Case {
        const char* what;
        std::int16_t x, y;
        bool windowDrawing, fullScreen;
    } cases[] = {
        {"inside, opaque", 110, 60, true, true},
        {"left frame edge (strict)", 100, 60, false, false},
        {"top frame edge (strict)", 110, 50, false, false},
        {"last pixel inside", 139, 79, true, true},
        {"right edge: passes the size test, not the frame test", 140, 60, false, false},
        {"left of the object", 99, 60, false, false},
        {"below the object", 110, 81, false, false},
        {"key-coloured pixel", 105, 55, false, true},
        {"key-coloured column", 130, 70, false, true},
        {"y -1 tests x alone: left edge", 100, -1, true, true},
        {"y -1 tests x alone: key column", 130, -1, true, true},
        {"y -1 tests x alone: right edge", 140, -1, false, false},
        {"far away (no 16-bit wrap)", -32000, 60, false, false},
    };
    for (const bool useDirectX : {false, true}) {
        program->settings.UseDirectX = useDirectX;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (useDirectX ? " (full screen)" : " (window drawing)"));
            EXPECT_EQ(object.AreWeOnTheObject(c.x, c.y),
                      useDirectX ? c.fullScreen : c.windowDrawing);
        }
    }
}

TEST_F(HitTestingTest, WithoutThePictureOfTheModeNothingIsHit) {
    CoreObjectPeer(object).SetDisplayPicture(nullptr);
    program->settings.UseDirectX = true;
    EXPECT_FALSE(object.AreWeOnTheObject(110, 60));
    EXPECT_FALSE(object.AreWeOnTheObject(110, -1));
    program->settings.UseDirectX = false;
    EXPECT_TRUE(object.AreWeOnTheObject(110, 60));
    object.SetPictureHandle(nullptr);
    EXPECT_FALSE(object.AreWeOnTheObject(110, 60));
}

TEST_F(HitTestingTest, TheFirstFrameUnderThePointDecidesANegativePicturePosition) {
    CoreObjectPeer(object).CurrentFrames().insert(
        CoreObjectPeer(object).CurrentFrames().begin(),
        MakeFrame({.name = "shadow", .width = 10, .height = 10, .textureX = -5}));
    EXPECT_FALSE(object.AreWeOnTheObject(105, 57));  // under both frames: the first is negative
    EXPECT_TRUE(object.AreWeOnTheObject(120, 70));   // under the body frame alone
}

TEST_F(HitTestingTest, OverlappingFramesAnyOpaqueOneHits) {
    // A second frame whose picture rectangle is opaque over the first one's key pixel.
    CoreObjectPeer(object).CurrentFrames().push_back(
        MakeFrame({.name = "patch", .width = 10, .height = 10, .textureX = 10, .textureY = 10}));
    EXPECT_TRUE(object.AreWeOnTheObject(105, 55));
}

TEST_F(HitTestingTest, RegionLookupIncludesEdgesAndLaterEntriesWin) {
    struct Case {
        std::int16_t x, y;
        const char* result;
        const char* currentRegion;  // CurrentRegion() afterwards; it was "before"
    } cases[] = {
        {110, 60, "arm", "arm"},  // (10, 10): the top-left corner
        {110, 70, "arm", "arm"},  // (10, 20): the bottom edge, included here
        {120, 70, "leg", "leg"},  // (20, 20): in both, the later region wins
        {129, 75, "leg", "leg"},  // (29, 25)
        {100, 50, "", "before"},  // the frame's own corner (edges count): no region there
        {135, 55, "", "before"}, {130, 75, "", ""},  // on the key column: no opaque frame, cleared
        {141, 60, "", ""},                           // beyond the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CoreObjectPeer(object).SetCurrentRegion("before");
        EXPECT_EQ(object.FoundAssociatedRegion(c.x, c.y), c.result);
        EXPECT_EQ(CoreObjectPeer(object).CurrentRegion(), c.currentRegion);
    }
    // The region record itself excludes the right and bottom edges.
    const Region arm{"arm", 10, 10, 20, 20};
    EXPECT_TRUE(arm.AreWeInRegion(10, 10));
    EXPECT_TRUE(arm.AreWeInRegion(19, 19));
    EXPECT_FALSE(arm.AreWeInRegion(20, 20));
}

TEST_F(HitTestingTest, TheLaterOfOverlappingFramesGivesTheRegion) {
    CoreObjectPeer(object).CurrentFrames().push_back(
        MakeFrame({.name = "head", .width = 40, .height = 30, .regionName = "head"}));
    object.RegionLists().Add("head", {Region{"hat", 0, 0, 40, 30}});
    EXPECT_EQ(object.FoundAssociatedRegion(112, 62), "hat");
    // A later frame without regions clears the result.
    CoreObjectPeer(object).CurrentFrames().push_back(
        MakeFrame({.name = "plain", .width = 40, .height = 30}));
    CoreObjectPeer(object).SetCurrentRegion("before");
    EXPECT_EQ(object.FoundAssociatedRegion(112, 62), "");
    EXPECT_EQ(CoreObjectPeer(object).CurrentRegion(), "");
}

TEST_F(HitTestingTest, PeekCurrentStateAndTheActionOfUpdateGameObject) {
    EXPECT_EQ(object.PeekCurrentState(112, 62, "mouseclick"), "armmouseclick");
    EXPECT_EQ(object.PeekCurrentState(135, 55, "mouseclick"), "mouseclick");
    EXPECT_EQ(object.PeekCurrentState(10, 10, "mouseclick"), "nothing");
    object.RegionLists().Clear();
    EXPECT_EQ(object.PeekCurrentState(112, 62, "mouseclick"), "mouseclick");

    // Hit testing does not look at Visible; the action an invisible object
    // composes does.
    object.RegionLists().Add("body", {Region{"arm", 10, 10, 20, 20}});
    object.SetVisible(false);
    EXPECT_TRUE(object.AreWeOnTheObject(112, 62));
    object.UpdateGameObject(112, 62, "mouseclick");
    EXPECT_EQ(CoreObjectPeer(object).CurrentAction(), "notmouseclick");
    object.SetVisible(true);
    object.UpdateGameObject(112, 62, "mouseclick");
    EXPECT_EQ(CoreObjectPeer(object).CurrentAction(), "armmouseclick");
}

}  // namespace
}  // namespace pimbley
