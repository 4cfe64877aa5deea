/*
 * Tests how a game object and its children are drawn onto a surface in two modes, window drawing
 * through Refresh and full screen through RefreshDirectXDD, once for each of two pixel formats.
 * Pictures and expected screens are written as letter grids. Picture turns text into a surface,
 * AsText reads a surface back into letters, Object builds a CoreGameObject carrying that picture,
 * and Draw picks the mode. Each test sets an object's current frames through CoreObjectPeer, draws
 * onto a target pre-filled with the '.' colour, and compares the result as text.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley {
namespace {

using testing::MakeFrame;

using platform::PixelFormat;
using platform::Surface;

// Pictures and expected screens are drawn as text, one letter a colour.
const std::map<char, std::array<std::uint8_t, 3>> kPalette{{'.', {10, 10, 10}},
                                                           {'a', {255, 0, 0}},
                                                           {'b', {0, 255, 0}},
                                                           {'c', {0, 0, 255}},
                                                           {'k', {200, 200, 200}}};

// Width is the length of the first row and height is the number of rows, so there must be at least
// one row and every row must be as long as the first. Every letter must be a palette key, because
// kPalette.at throws std::out_of_range for any other letter.
std::shared_ptr<Surface> Picture(const std::vector<std::string>& rows, PixelFormat format) {
    auto s = std::make_shared<Surface>(static_cast<int>(rows[0].size()),
                                       static_cast<int>(rows.size()), format);
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x) {
            const auto& rgb =
                kPalette.at(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            // Colours are mapped through the surface's own format, so the same text gives a valid
            // picture in both XRGB8888 and RGB565.
            s->SetPixel(x, y, s->MapRGB(rgb[0], rgb[1], rgb[2]));
        }
    return s;
}

// Each pixel is compared with every palette colour, mapped in the surface's format, so any RGB565
// rounding affects both sides alike; if more than one letter matches, the last one in key order
// wins.
std::vector<std::string> AsText(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            // A pixel that matches no palette colour stays '?', so a stray colour shows up in the
            // failure output instead of passing as some letter.
            char letter = '?';
            for (const auto& [c, rgb] : kPalette)
                if (s.GetPixel(x, y) == s.MapRGB(rgb[0], rgb[1], rgb[2])) letter = c;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// An object with its picture in both drawing fields, as either mode would load it.
std::shared_ptr<CoreGameObject> Object(const std::string& name, std::int16_t x, std::int16_t y,
                                       std::shared_ptr<Surface> picture) {
    auto o = std::make_shared<CoreGameObject>();
    o->SetObjectName(name);
    o->Setxpos(x);
    o->Setypos(y);
    // The name must not be "Nothing": the invisibility test uses that name to mark an object that
    // has no picture.
    o->SetPictureName("\\" + name + ".bmp");
    o->SetPictureHandle(picture);
    CoreObjectPeer(*o).SetPictureBitmap(picture);
    CoreObjectPeer(*o).SetDisplayPicture(picture);
    return o;
}

// The offsets are passed unchanged to whichever mode is chosen; the tests below show that children
// get their parent's position instead.
void Draw(CoreGameObject& o, Surface& target, bool fullScreen, std::int16_t offsetX,
          std::int16_t offsetY) {
    if (fullScreen) {
        o.RefreshDirectXDD(&target, offsetX, offsetY);
    } else {
        o.Refresh(&target, offsetX, offsetY);
    }
}

// Each TEST_P runs once for every PixelFormat listed at the end of the file, and GetParam()
// supplies the format for both the pictures and the targets.
class ObjectDrawing : public ::testing::TestWithParam<PixelFormat> {
  protected:
    // Pre-filling with the '.' colour makes every pixel that nothing draws on read back as '.'.
    std::unique_ptr<Surface> Target(int w, int h) {
        auto s = std::make_unique<Surface>(w, h, GetParam());
        s->Fill(s->MapRGB(10, 10, 10));
        return s;
    }
    ScopedProgramState program;
};

// A screen at (2, 1) with two frames and a child at (5, 2) with one, drawn at
// offset (1, 1). The child is placed at its own position plus its parent's
// position. Window drawing copies the key colour; the full-screen mode leaves
// it out.
TEST_P(ObjectDrawing, TwoObjectsPixelForPixelInBothModes) {
    // Worked numbers: the first frame lands at 2 + 1 = 3 across and 1 + 1 = 2 down. The child
    // lands at (5 + 2, 2 + 1) = (7, 3), because it receives the parent's position and not the (1,
    // 1) offset. The second frame shows picture columns 2 and 3 of the top row.
    auto screen = Object("screen", 2, 1, Picture({"aaaa", "akaa", "aaaa"}, GetParam()));
    CoreObjectPeer(*screen).CurrentFrames() = {
        MakeFrame({.width = 4, .height = 3}),
        MakeFrame({.screenX = 12, .screenY = -3, .width = 2, .height = 1, .textureX = 2})};
    auto child = Object("child", 5, 2, Picture({"kbb", "bbb"}, GetParam()));
    CoreObjectPeer(*child).CurrentFrames() = {MakeFrame({.width = 3, .height = 2})};
    screen->Children().Add("child", child);

    const std::vector<std::string> window{
        "................",  //
        "................",  //
        "...aaaa.........",  //
        "...akaakbb......",  //
        "...aaaabbb......",  //
        ".............aa.",  // second frame: x absolute 12, y = 1 + 3, plus the offset
    };
    const std::vector<std::string> fullScreen{
        "................",  //
        "................",  //
        "...aaaa.........",  //
        "...a.aa.bb......",  //
        "...aaaabbb......",  //
        ".............aa.",  //
    };
    // The same object tree is drawn afresh onto a new target in each mode, so neither drawing can
    // leak into the other's result.
    for (const bool dd : {false, true}) {
        SCOPED_TRACE(dd ? "full screen" : "window drawing");
        auto target = Target(16, 6);
        Draw(*screen, *target, dd, 1, 1);
        EXPECT_EQ(AsText(*target), dd ? fullScreen : window);
    }
}

TEST_P(ObjectDrawing, FramesOverTheEdgesAreClippedAndFramesOffTheTargetAreSkipped) {
    // Picture columns are told apart by colour.
    auto o = Object("strip", 0, 0, Picture({"abcab", "cabca"}, GetParam()));
    // A negative screenX or screenY is added to the object's position by its size, while a
    // positive one is an absolute coordinate; the offset is added in both cases.
    CoreObjectPeer(*o).CurrentFrames() = {
        // x = 0 + 3, minus 5 of offset: over the left edge by 2
        MakeFrame({.screenX = -3, .screenY = 0, .width = 5, .height = 2}),
        // x 8: over the right edge
        MakeFrame({.screenX = 13, .screenY = 0, .width = 5, .height = 2}),
        // x 15: wholly off, skipped; the rest is still drawn
        MakeFrame({.screenX = 20, .screenY = 0, .width = 5, .height = 2}),
        // x 4, y 3: over the bottom edge
        MakeFrame({.screenX = 9, .screenY = 3, .width = 5, .height = 2}),
    };
    // First frame at x -2: picture columns 2 to 4 show at x 0 to 2. Second frame at x 8: columns 0
    // and 1 show. Fourth frame at y 3: only the first picture row fits.
    const std::vector<std::string> expected{
        "cab.....ab",  //
        "bca.....ca",  //
        "..........",  //
        "....abcab.",  //
    };
    for (const bool dd : {false, true}) {
        SCOPED_TRACE(dd ? "full screen" : "window drawing");
        auto target = Target(10, 4);
        // The negative offset pushes frames leftward, which is what exercises left-edge clipping;
        // the expected text is the same for both modes.
        Draw(*o, *target, dd, -5, 0);
        EXPECT_EQ(AsText(*target), expected);
    }
}

TEST_P(ObjectDrawing, AFrameReachingBeyondItsPictureIsCutInWindowDrawingAndFailsFullScreen) {
    // The frame starts at picture column 3 and is 5 wide, so it asks for columns 3 to 7 of a
    // picture that has only columns 0 to 4.
    auto o = Object("strip", 0, 0, Picture({"abcab"}, GetParam()));
    CoreObjectPeer(*o).CurrentFrames() = {
        MakeFrame({.screenX = 0, .screenY = 0, .width = 5, .height = 1, .textureX = 3})};
    auto window = Target(6, 1);
    Draw(*o, *window, false, 0, 0);
    EXPECT_EQ(AsText(*window), std::vector<std::string>{"ab...."});
    auto fullScreen = Target(6, 1);
    Draw(*o, *fullScreen, true, 0, 0);
    EXPECT_EQ(AsText(*fullScreen), std::vector<std::string>{"......"});
}

TEST_P(ObjectDrawing, OffsetsComeFromTheParentOnlyAndFramesResolveAgainstThePosition) {
    // A grandchild at 10 under a child at 100 under a screen at 50 lands at
    // 110; the screen's own position is not passed down twice.
    auto screen = Object("screen", 50, 0, Picture({"a"}, GetParam()));
    CoreObjectPeer(*screen).CurrentFrames() = {MakeFrame({.width = 1, .height = 1})};
    auto child = Object("child", 100, 1, Picture({"b"}, GetParam()));
    CoreObjectPeer(*child).CurrentFrames() = {
        MakeFrame({.width = 1, .height = 1}), MakeFrame({.screenX = -5, .width = 1, .height = 1}),
        MakeFrame({.screenX = 120, .screenY = 0, .width = 1, .height = 1})};
    auto grandchild = Object("grandchild", 10, 1, Picture({"c"}, GetParam()));
    CoreObjectPeer(*grandchild).CurrentFrames() = {MakeFrame({.width = 1, .height = 1})};
    screen->Children().Add("child", child);
    child->Children().Add("grandchild", grandchild);
    for (const bool dd : {false, true}) {
        SCOPED_TRACE(dd ? "full screen" : "window drawing");
        // The target is 200 wide so that the absolute frame at 120, moved right by the screen's
        // 50, still fits at 170.
        auto target = Target(200, 3);
        Draw(*screen, *target, dd, 3, 0);
        const auto rows = AsText(*target);
        EXPECT_EQ(rows[0].find_first_not_of('.'), 53u);   // 50 + offset 3
        EXPECT_EQ(rows[1].find('b'), 150u);               // 100 + the screen's 50
        EXPECT_EQ(rows[1].find('b', 151), 155u);          // -5: 100 + 5, + 50
        EXPECT_EQ(rows[0].find('b'), 170u);               // 120 absolute, + 50
        EXPECT_EQ(rows[2].find_first_not_of('.'), 110u);  // 10 + the child's 100
        EXPECT_EQ(rows[2][110], 'c');
    }
}

TEST_P(ObjectDrawing, InvisibilityHidesAWholeSubtreeAndNoPictureDrawsOnlyChildren) {
    // The objects are laid out one per column: the screen at x 0, the hidden object at 1, its
    // child at 2, the bare object at 3 and the bare object's child at 4.
    auto screen = Object("screen", 0, 0, Picture({"a"}, GetParam()));
    CoreObjectPeer(*screen).CurrentFrames() = {
        MakeFrame({.screenX = 0, .screenY = 0, .width = 1, .height = 1})};
    auto hidden = Object("hidden", 0, 0, Picture({"b"}, GetParam()));
    CoreObjectPeer(*hidden).CurrentFrames() = {
        MakeFrame({.screenX = 1, .screenY = 0, .width = 1, .height = 1})};
    hidden->SetVisible(false);
    auto underHidden = Object("underhidden", 0, 0, Picture({"b"}, GetParam()));
    CoreObjectPeer(*underHidden).CurrentFrames() = {
        MakeFrame({.screenX = 2, .screenY = 0, .width = 1, .height = 1})};
    hidden->Children().Add("underhidden", underHidden);
    auto bare = Object("bare", 0, 0, Picture({"c"}, GetParam()));
    // With its picture name set to "Nothing", this object's own frame at x 3 is not drawn, but its
    // child's frame at x 4 still is.
    bare->SetPictureName("Nothing");
    CoreObjectPeer(*bare).CurrentFrames() = {
        MakeFrame({.screenX = 3, .screenY = 0, .width = 1, .height = 1})};
    auto underBare = Object("underbare", 0, 0, Picture({"c"}, GetParam()));
    CoreObjectPeer(*underBare).CurrentFrames() = {
        MakeFrame({.screenX = 4, .screenY = 0, .width = 1, .height = 1})};
    bare->Children().Add("underbare", underBare);
    screen->Children().Add("hidden", hidden);
    screen->Children().Add("bare", bare);
    for (const bool dd : {false, true}) {
        SCOPED_TRACE(dd ? "full screen" : "window drawing");
        auto target = Target(5, 1);
        Draw(*screen, *target, dd, 0, 0);
        EXPECT_EQ(AsText(*target), std::vector<std::string>{"a...c"});
        // Calling an invisible object directly draws nothing either.
        auto direct = Target(5, 1);
        Draw(*hidden, *direct, dd, 0, 0);
        EXPECT_EQ(AsText(*direct), std::vector<std::string>{"....."});
    }
}

TEST_P(ObjectDrawing, GetFrameAsObjectCopiesOneFrameAndRefreshDirectXDrawsNothing) {
    auto o = Object("strip", 0, 0, Picture({"abc", "cab"}, GetParam()));
    auto frame = MakeFrame({.screenX = 0, .screenY = 0, .width = 2, .height = 2, .textureX = 1});
    o->Frames().Add("two", frame);
    CoreObjectPeer(*o).CurrentFrames() = {frame};
    // The frame was added as "two" and is looked up as "TWO", so this lookup does not depend on
    // case.
    const SurfaceRef copy = o->GetFrameAsObject("TWO");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, o->PictureHandle());
    EXPECT_EQ(copy->Format(), GetParam());
    // The copy is 2 by 2 because it takes the frame's size and starts at texture column 1: "bc"
    // from "abc" and "ab" from "cab".
    EXPECT_EQ(AsText(*copy), (std::vector<std::string>{"bc", "ab"}));
    EXPECT_EQ(o->GetFrameAsObject("none"), nullptr);

    auto target = Target(3, 2);
    o->RefreshDirectX(target.get(), 0, 0);
    // RefreshDirectX leaves the target exactly as it was filled, even though the object has a
    // current frame and a picture.
    EXPECT_EQ(AsText(*target), (std::vector<std::string>{"...", "..."}));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ObjectDrawing,
                         ::testing::Values(PixelFormat::XRGB8888, PixelFormat::RGB565),
                         [](const auto& info) {
                             // Names each instantiation after its format, so a failure report says
                             // which format failed.
                             return info.param == PixelFormat::RGB565 ? "RGB565" : "XRGB8888";
                         });

}  // namespace
}  // namespace pimbley
