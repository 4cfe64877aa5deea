// An object switching its sound: the first time a file is heard it is decoded
// (WMA to 48 kHz stereo PCM, or just its length for the silent player);
// switching back to a file heard before takes it from the decode cache. Both go
// through DShowObj::Initialize, as a state change does, and ask the length, as
// a running state does, so the switch includes making the player and finding
// the file. The cold decode is the baseline; the switch must cost under a
// hundredth of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/media_player.h"
#include "program/program_state.h"
#include "sound/dshow_obj.h"

namespace {

using pimbley::DShowObj;
using pimbley::ScopedProgramState;
using pimbley::platform::AudioCache;

// The test fixtures beside this source.
std::string Sound(const char* name) {
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" /
                        "fixtures" / "sounds";
    return (folder / name).string();
}

// Baseline: the first time the sound is heard.
void BM_FirstPlayDecodes(benchmark::State& state) {
    ScopedProgramState program;
    DShowObj obj;
    const std::string file = Sound("tone_2s.wma");
    for (auto _ : state) {
        state.PauseTiming();
        pimbley::Program().services.decodeCache->Clear();
        obj.Remove();
        state.ResumeTiming();
        obj.Initialize(file);
        benchmark::DoNotOptimize(obj.Player()->DurationMs());
    }
}
BENCHMARK(BM_FirstPlayDecodes)->Unit(benchmark::kMicrosecond);

// Switching back to a sound heard before (one switch per iteration).
void BM_SwitchBackFromCache(benchmark::State& state) {
    ScopedProgramState program;
    DShowObj obj;
    const std::string files[2] = {Sound("tone_2s.wma"), Sound("tone_500ms.wma")};
    obj.Initialize(files[0]);
    obj.Initialize(files[1]);
    int next = 0;
    for (auto _ : state) {
        obj.Initialize(files[next]);
        next ^= 1;
        benchmark::DoNotOptimize(obj.Player()->DurationMs());
    }
}
BENCHMARK(BM_SwitchBackFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
