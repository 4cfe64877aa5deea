#include "platform/video/draw_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pimbley::platform {
namespace {

// A sprite of a little scene: a picture with key-coloured corners, shown at
// a place, one of its frames (side by side in the picture) at a time.
struct Sprite {
    std::shared_ptr<Surface> picture;
    int x = 0;
    int y = 0;
    int frame = 0;
    int size = 0;
    bool shown = true;
    bool keyed = true;
};

std::shared_ptr<Surface> MakePicture(PixelFormat format, int size, int frames, int seed) {
    auto picture = std::make_shared<Surface>(size * frames, size, format);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size * frames; ++x) {
            const int inFrame = x % size;
            const bool corner = (inFrame < size / 4 || inFrame >= size - size / 4) &&
                                (y < size / 4 || y >= size - size / 4);
            picture->SetPixel(x, y,
                              corner ? picture->KeyColour()
                                     : picture->MapRGB(static_cast<std::uint8_t>(seed * 37 + x),
                                                       static_cast<std::uint8_t>(y * 5 + x / size),
                                                       static_cast<std::uint8_t>(seed * 11)));
        }
    }
    return picture;
}

struct Scene {
    std::shared_ptr<Surface> background;
    std::vector<Sprite> sprites;

    // Adds `count` sprites at random places on a w x h screen; every
    // `plainEvery`-th is drawn without its key colour.
    void AddSprites(std::mt19937& random, PixelFormat format, int count, int w, int h,
                    int plainEvery) {
        for (int i = 0; i < count; ++i) {
            Sprite s;
            s.size = 8 + static_cast<int>(random() % 24);
            s.picture = MakePicture(format, s.size, 3, i);
            s.x = static_cast<int>(random() % (w + 20)) - 10;
            s.y = static_cast<int>(random() % (h + 20)) - 10;
            s.keyed = i % plainEvery != 0;
            sprites.push_back(s);
        }
    }

    // One change to a random sprite: a move, the next frame, shown or hidden,
    // a pixel repainted, a swap of drawing order, or a new picture.
    void ChangeOne(std::mt19937& random, PixelFormat format, int frame) {
        Sprite& s = sprites[random() % sprites.size()];
        switch (random() % 6) {
            case 0:
                s.x += static_cast<int>(random() % 9) - 4;
                s.y += static_cast<int>(random() % 9) - 4;
                break;
            case 1:
                s.frame = (s.frame + 1) % 3;
                break;
            case 2:
                s.shown = !s.shown;
                break;
            case 3:
                s.picture->SetPixel(static_cast<int>(random() % s.picture->Width()),
                                    static_cast<int>(random() % s.size),
                                    static_cast<std::uint32_t>(random()));
                break;
            case 4:
                std::swap(s, sprites[random() % sprites.size()]);
                break;
            default:
                s.picture = MakePicture(format, s.size, 3, frame);
                break;
        }
    }

    void Draw(Surface& target) const {
        if (background)
            target.Blit(*background, Rect{0, 0, background->Width(), background->Height()}, 0, 0);
        for (const Sprite& s : sprites) {
            if (!s.shown) continue;
            const Rect from{s.frame * s.size, 0, s.size, s.size};
            if (s.keyed) {
                target.BlitKeyed(*s.picture, from, s.x, s.y, s.picture->KeyColour());
            } else {
                target.Blit(*s.picture, from, s.x, s.y);
            }
        }
    }
};

::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// Every changed pixel must lie in a reported rectangle.
::testing::AssertionResult ChangesCovered(const Surface& before, const Surface& after,
                                          const FrameChanges& changes) {
    if (changes.whole) return ::testing::AssertionSuccess();
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            if (before.GetPixel(x, y) == after.GetPixel(x, y)) continue;
            bool covered = false;
            for (const Rect& r : changes.rects)
                covered = covered || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            if (!covered)
                return ::testing::AssertionFailure() << "unreported change at " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

class DrawRecorderTest : public ::testing::TestWithParam<PixelFormat> {};

// A seeded session of moves, frame changes, appearances, disappearances,
// reorderings and pictures repainted: after every frame the recorded picture
// equals the picture drawn whole, and every pixel that changed was reported.
TEST_P(DrawRecorderTest, EveryFrameEqualsTheWholeRedrawOverASeededSession) {
    const PixelFormat format = GetParam();
    constexpr int kW = 160, kH = 120;
    // Few sprites, and enough that the steps between the first and the last
    // change are many.
    for (const int count : {12, 80}) {
        SCOPED_TRACE(std::to_string(count) + " sprites");
        std::mt19937 random(20261213);
        Scene scene;
        scene.background = MakePicture(format, kH, 1, 99);
        scene.AddSprites(random, format, count, kW, kH, 5);
        Surface recorded(kW, kH, format), whole(kW, kH, format);
        DrawRecorder recorder;
        int partFrames = 0, emptyFrames = 0;
        for (int frame = 0; frame < 300; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const int changes = static_cast<int>(random() % 4);
            for (int c = 0; c < changes; ++c) {
                scene.ChangeOne(random, format, frame);
            }
            if (frame % 97 == 50) recorder.Invalidate();
            const Surface before = recorded;
            recorder.Begin(recorded);
            scene.Draw(recorded);
            const FrameChanges result = recorder.End();
            scene.Draw(whole);
            ASSERT_TRUE(SamePixels(recorded, whole));
            ASSERT_TRUE(ChangesCovered(before, recorded, result));
            if (!result.whole) ++partFrames;
            if (result.None()) ++emptyFrames;
        }
        // The session must have exercised the partial path, not only whole frames.
        EXPECT_GT(partFrames, 100);
        EXPECT_GT(emptyFrames, 10);
    }
}

// Frames left undrawn until the target is read, over a seeded session like
// the one above: whenever the target is read (its pixels, a copy, a copy
// drawn from it) or written between frames, it holds what drawing every
// frame at once gives. Without a background, what a frame hides of the
// last one decides whether that one may stay undrawn; pictures repainted or
// let go while a frame that draws them is undrawn must be drawn first.
TEST_P(DrawRecorderTest, FramesDrawnWhenNeededReadAsFramesDrawnAtOnce) {
    const PixelFormat format = GetParam();
    constexpr int kW = 160, kH = 120;
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "over a background" : "over nothing");
        std::mt19937 random(20261214);
        Scene scene;
        if (background) scene.background = MakePicture(format, kH, 2, 99);
        scene.AddSprites(random, format, 16, kW, kH, 4);
        Surface recorded(kW, kH, format), atOnce(kW, kH, format);
        DrawRecorder recorder;
        recorder.SetDrawWhenNeeded(true);
        int reads = 0;
        for (int frame = 0; frame < 400; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Most frames change nothing or little, as in play.
            const int changes = static_cast<int>(random() % 8) < 5 ? 0 : 1 + random() % 3;
            for (int c = 0; c < changes; ++c) {
                scene.ChangeOne(random, format, frame);
            }
            if (frame % 131 == 70) recorder.Invalidate();
            if (frame % 89 == 40) {
                // Written between frames, over a frame that may be undrawn.
                recorded.FillRect(Rect{10, 10, 30, 20}, 7);
                atOnce.FillRect(Rect{10, 10, 30, 20}, 7);
            }
            recorder.Begin(recorded);
            scene.Draw(recorded);
            recorder.End();
            scene.Draw(atOnce);
            switch (random() % 10) {
                case 0:
                    ++reads;
                    ASSERT_TRUE(SamePixels(recorded, atOnce));
                    break;
                case 1: {
                    ++reads;
                    const Surface copy = recorded;
                    ASSERT_TRUE(SamePixels(copy, atOnce));
                    break;
                }
                case 2: {
                    ++reads;
                    Surface drawnFrom(kW, kH, format);
                    drawnFrom.Blit(recorded, Rect{0, 0, kW, kH}, 0, 0);
                    ASSERT_TRUE(SamePixels(drawnFrom, atOnce));
                    break;
                }
                default:
                    break;
            }
        }
        ASSERT_TRUE(SamePixels(recorded, atOnce));
        EXPECT_GT(reads, 60);
        // Most frames were hidden by the next and never drawn.
        EXPECT_GT(recorder.HiddenFrames(), 150);
        EXPECT_LT(recorder.WholeFrames() + recorder.PartFrames(), 250);
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, DrawRecorderTest,
                         ::testing::Values(PixelFormat::XRGB8888, PixelFormat::RGB565),
                         [](const auto& info) {
                             return info.param == PixelFormat::RGB565 ? "RGB565" : "XRGB8888";
                         });

// Content that changes everywhere is drawn whole, and still right: a picture
// as large as the screen changing every frame, hundreds of small movers.
TEST(DrawRecorder, ContentChangingEverywhereIsDrawnWhole) {
    constexpr int kW = 200, kH = 150;
    const PixelFormat format = PixelFormat::XRGB8888;
    struct Case {
        std::string name;
        int sprites;
        int size;
        int frames;
    };
    for (const Case& c : {Case{"a screen-sized animation", 1, 150, 2},
                          Case{"hundreds of small movers", 400, 4, 1}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        Scene scene;
        scene.background = MakePicture(format, kH, 1, 3);
        for (int i = 0; i < c.sprites; ++i) {
            Sprite s;
            s.size = c.size;
            s.picture = MakePicture(format, c.size, c.frames, i);
            s.x = c.sprites == 1 ? 0 : static_cast<int>(random() % kW);
            s.y = c.sprites == 1 ? 0 : static_cast<int>(random() % kH);
            scene.sprites.push_back(s);
        }
        Surface recorded(kW, kH, format), whole(kW, kH, format);
        DrawRecorder recorder;
        for (int frame = 0; frame < 6; ++frame) {
            for (Sprite& s : scene.sprites) {
                s.frame = (s.frame + 1) % c.frames;
                if (c.frames == 1) s.x = (s.x + 3) % kW;
            }
            recorder.Begin(recorded);
            scene.Draw(recorded);
            const FrameChanges result = recorder.End();
            scene.Draw(whole);
            ASSERT_TRUE(SamePixels(recorded, whole)) << "frame " << frame;
            EXPECT_TRUE(result.whole) << "frame " << frame;
        }
        EXPECT_EQ(recorder.PartFrames(), 0);
    }
}

TEST(DrawRecorder, WritesBetweenFramesOrAroundTheRecordingForceAWholeFrame) {
    const PixelFormat format = PixelFormat::RGB565;
    Surface target(40, 30, format);
    const auto picture = MakePicture(format, 10, 1, 1);
    DrawRecorder recorder;
    enum class Extra { kNone, kRowWrite, kCopyWithin };
    auto frame = [&](Extra extra) {
        recorder.Begin(target);
        target.Fill(target.MapRGB(0, 0, 80));
        if (extra == Extra::kRowWrite) target.Row(3)[0] = 0xFF;  // written past the recorder
        target.BlitKeyed(*picture, Rect{0, 0, 10, 10}, 5, 5, picture->KeyColour());
        if (extra == Extra::kCopyWithin) target.Blit(target, Rect{0, 0, 20, 20}, 20, 10);
        return recorder.End();
    };
    EXPECT_TRUE(frame(Extra::kNone).whole);
    const Surface first = target;
    EXPECT_TRUE(frame(Extra::kNone).None());
    EXPECT_TRUE(SamePixels(first, target));
    target.SetPixel(39, 29, 1);  // between frames
    EXPECT_TRUE(frame(Extra::kNone).whole);
    EXPECT_TRUE(SamePixels(first, target));
    EXPECT_TRUE(frame(Extra::kRowWrite).whole);
    EXPECT_EQ(target.GetPixel(0, 3) & 0xFF, 0xFFu);
    EXPECT_EQ(target.GetPixel(10, 8), first.GetPixel(10, 8));
    EXPECT_TRUE(frame(Extra::kCopyWithin).whole);
    // The copy within the target saw the frame drawn so far, as drawing at once would.
    EXPECT_EQ(target.GetPixel(30, 18), first.GetPixel(10, 8));
}

// A picture drawn from and then let go within one frame is drawn before it goes.
TEST(DrawRecorder, APictureGoneBeforeTheFrameEndsIsDrawnFirst) {
    const PixelFormat format = PixelFormat::XRGB8888;
    Surface recorded(30, 20, format), whole(30, 20, format);
    const auto background = MakePicture(format, 20, 2, 4);
    DrawRecorder recorder;
    for (int frame = 0; frame < 3; ++frame) {
        auto draw = [&](Surface& target) {
            target.Blit(*background, Rect{0, 0, 30, 20}, 0, 0);
            auto passing = MakePicture(format, 8, 1, frame);
            target.BlitKeyed(*passing, Rect{0, 0, 8, 8}, 3 + frame, 4, passing->KeyColour());
        };
        recorder.Begin(recorded);
        draw(recorded);
        recorder.End();
        draw(whole);
        ASSERT_TRUE(SamePixels(recorded, whole)) << "frame " << frame;
    }
}

TEST(DrawRecorder, MergedRectanglesNeverOverlapAndCoverTheirSources) {
    std::vector<Rect> rects = {{0, 0, 10, 10}, {5, 5, 10, 10}, {30, 30, 5, 5},
                               {35, 30, 5, 5}, {100, 0, 1, 1}, {14, 14, 20, 2}};
    const std::vector<Rect> original = rects;
    ASSERT_TRUE(MergeRects(rects, 16));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h);
        }
    }
    for (const Rect& o : original) {
        bool inside = false;
        for (const Rect& r : rects)
            inside = inside ||
                     (o.x >= r.x && o.y >= r.y && o.x + o.w <= r.x + r.w && o.y + o.h <= r.y + r.h);
        EXPECT_TRUE(inside);
    }
    EXPECT_EQ(rects.size(), 3u);
    EXPECT_FALSE(MergeRects(rects, 2));
}

}  // namespace
}  // namespace pimbley::platform
