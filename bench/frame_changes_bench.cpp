// Frames per second of CPU on the demo, headless, each tick of the 50 ms
// frame timer drawn, copied to the display's back buffer and presented, in
// two scenes: the intro screen left alone (its animations running) and a
// Breaker round with the ball moving and the paddle following the mouse.
//
// Baseline, measured in the same run on the same scene: every frame drawn and
// presented whole (/0); against it, only what changed (/1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/runtime.h"
#include "platform/video/memory_display.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"

namespace {

namespace fs = std::filesystem;
using pimbley::GameSession;
using pimbley::HeadlessCommand;

constexpr std::int64_t kFrameMs = 50;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's own playthrough up to Pip cured, then the hand on Pip's arm and
// the Breaker's PLAY button: the round is running.
std::string IntoBreakerRound() {
    const std::string all = ReadText(fs::path(PIMBLEY_DEMO) / "playthrough.txt");
    const std::size_t at = all.find("screenshot 06pipcured.png");
    if (at == std::string::npos) return {};
    return all.substr(0, at) +
           "click 35 540\nwait 300\nclick 100 540\nwait 300\nclick 525 335\nwait 3000\n"
           "click 400 465\nwait 500\n";
}

class DemoCopy {
  public:
    DemoCopy()
        : root_(fs::temp_directory_path() /
                ("pimbley_frame_changes_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(PIMBLEY_DEMO) / "Info", root_ / "Info", fs::copy_options::recursive);
    }
    ~DemoCopy() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    DemoCopy(const DemoCopy&) = delete;
    DemoCopy& operator=(const DemoCopy&) = delete;
    std::string Folder() const { return root_.string(); }

  private:
    fs::path root_;
};

pimbley::platform::Services QuietServices() {
    pimbley::RuntimeParts parts;
    parts.printMessageBoxes = false;
    return pimbley::BuildServices(parts);
}

void Frames(benchmark::State& state, const std::string& script, bool paddle) {
    const bool changedOnly = state.range(0) == 1;
    DemoCopy demo;
    pimbley::ScopedProgramState program(QuietServices());
    program->settings.AppPath = demo.Folder();
    program->random.Reseed(7);
    GameSession session(demo.Folder(), std::make_unique<pimbley::platform::MemoryDisplay>(),
                        std::make_unique<pimbley::platform::MemoryDisplay>());
    session.StartGame();
    pimbley::GameLogicLayer* layer = session.Layer();
    if (layer == nullptr) {
        state.SkipWithError("the demo did not start");
        return;
    }
    for (const HeadlessCommand& c : pimbley::ParseHeadlessScript(script).commands) {
        if (c.kind == HeadlessCommand::Kind::kWait) session.AdvanceClock(c.ms);
        if (c.kind == HeadlessCommand::Kind::kMove) session.MouseMove(c.x, c.y);
        if (c.kind == HeadlessCommand::Kind::kClick) session.MouseDown(c.x, c.y);
    }
    const std::int64_t framesBefore = layer->FramesDrawn;
    const std::int64_t partBefore = layer->Recorder.PartFrames();
    int step = 0;
    for (auto _ : state) {
        if (paddle) session.MouseMove(100 + (step * 7) % 600, 550);
        ++step;
        if (!changedOnly) layer->RedrawWholeFrame();
        session.AdvanceClock(kFrameMs);
    }
    const auto frames = static_cast<double>(layer->FramesDrawn - framesBefore);
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["part_frames"] =
        frames > 0 ? static_cast<double>(layer->Recorder.PartFrames() - partBefore) / frames : 0;
    session.ShutDownGame();
}

void BM_Frames_IdleIntro(benchmark::State& state) {
    Frames(state, "wait 7000\n", false);
}
BENCHMARK(BM_Frames_IdleIntro)->Arg(0)->Arg(1)->Iterations(400);

void BM_Frames_BreakerRound(benchmark::State& state) {
    const std::string script = IntoBreakerRound();
    if (script.empty()) {
        state.SkipWithError("the demo's playthrough has no Pip cured");
        return;
    }
    Frames(state, script, true);
}
BENCHMARK(BM_Frames_BreakerRound)->Arg(0)->Arg(1)->Iterations(400);

}  // namespace
