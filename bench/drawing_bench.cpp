// One frame of drawing: 50 visible objects of two 80 x 80 frames each, drawn
// into an 800 x 600 back buffer in both drawing modes and both pixel formats,
// against a plain memcpy of as many bytes as the frame writes.
//
// Window drawing copies every frame opaque (row memcpy); the full-screen mode
// skips the key colour pixel by pixel. A quarter of each picture is key colour.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/core_object.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace {

using pimbley::AnimationFrame;
using pimbley::CoreGameObject;
using pimbley::platform::PixelFormat;
using pimbley::platform::Surface;

constexpr int kObjects = 50;
constexpr int kFrameSize = 80;

struct Scene {
    std::shared_ptr<CoreGameObject> screen;
    Surface target;
    std::size_t bytesPerFrame = 0;

    explicit Scene(PixelFormat format)
        : screen(std::make_shared<CoreGameObject>()), target(800, 600, format) {
        screen->SetPictureName("nothing");
        for (int i = 0; i < kObjects; ++i) {
            // Two frames side by side in one picture; every fourth row key colour.
            auto picture = std::make_shared<Surface>(2 * kFrameSize, kFrameSize, format);
            for (int y = 0; y < kFrameSize; ++y) {
                const std::uint32_t colour =
                    y % 4 == 0 ? picture->KeyColour()
                               : picture->MapRGB(static_cast<std::uint8_t>(i * 5),
                                                 static_cast<std::uint8_t>(y * 3), 90);
                picture->FillRect(pimbley::platform::Rect{0, y, 2 * kFrameSize, 1}, colour);
            }
            auto object = std::make_shared<CoreGameObject>();
            object->SetObjectName("object" + std::to_string(i));
            object->SetPictureName("\\picture.bmp");
            object->SetPictureHandle(picture);
            pimbley::CoreObjectPeer(*object).SetDisplayPicture(picture);
            object->Setxpos(static_cast<std::int16_t>((i % 10) * 70));
            object->Setypos(static_cast<std::int16_t>((i / 10) * 100));
            for (int f = 0; f < 2; ++f) {
                auto frame = std::make_shared<AnimationFrame>();
                frame->ScreenX = f == 0 ? -1 : -20;  // the second frame 20 pixels right
                frame->ScreenY = f == 0 ? -1 : -10;
                frame->textureX = f * kFrameSize;
                frame->width = kFrameSize;
                frame->height = kFrameSize;
                pimbley::CoreObjectPeer(*object).CurrentFrames().push_back(frame);
            }
            screen->Children().Add(object->ObjectName(), object);
        }
        // Every frame lies wholly on the target, so each writes (or, keyed,
        // visits) all of its pixels.
        bytesPerFrame = static_cast<std::size_t>(kObjects) * 2 * kFrameSize * kFrameSize *
                        static_cast<std::size_t>(target.BytesPerPixel());
    }
};

PixelFormat FormatOf(const benchmark::State& state) {
    return state.range(0) == 16 ? PixelFormat::RGB565 : PixelFormat::XRGB8888;
}

void BM_DrawFrame_WindowDrawing(benchmark::State& state) {
    pimbley::ScopedProgramState program;
    Scene scene(FormatOf(state));
    for (auto _ : state) {
        scene.screen->Refresh(&scene.target, 0, 0);
        benchmark::DoNotOptimize(scene.target.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.bytesPerFrame));
}

void BM_DrawFrame_FullScreenKeyed(benchmark::State& state) {
    pimbley::ScopedProgramState program;
    Scene scene(FormatOf(state));
    for (auto _ : state) {
        scene.screen->RefreshDirectXDD(&scene.target, 0, 0);
        benchmark::DoNotOptimize(scene.target.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.bytesPerFrame));
}

// The baseline: one memcpy of as many bytes as a frame of drawing writes.
void BM_Memcpy_SameBytes(benchmark::State& state) {
    pimbley::ScopedProgramState program;
    const Scene scene(FormatOf(state));
    std::vector<char> from(scene.bytesPerFrame, 1), to(scene.bytesPerFrame);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), scene.bytesPerFrame);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.bytesPerFrame));
}

}  // namespace

BENCHMARK(BM_DrawFrame_WindowDrawing)->Arg(32)->Arg(16);
BENCHMARK(BM_DrawFrame_FullScreenKeyed)->Arg(32)->Arg(16);
BENCHMARK(BM_Memcpy_SameBytes)->Arg(32)->Arg(16);
