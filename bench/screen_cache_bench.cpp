// Asking the screen keeper for a screen it holds in its cache, against
// building the same screen from its files (the baseline, measured in the same
// run). A cached screen must come back in under 1/100 of a build; the cached
// benchmark measures a few builds itself and reports the ratio as the counter
// "build_over_cached", and fails when the ratio is below 100.
//
// The screen is a ward of 24 objects, each with its own object, data, state,
// script list and script file; the keeper holds a stored state for it, which a
// cached screen gets applied on every ask, as in the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/memento.h"
#include "engine/object_factory.h"
#include "program/program_state.h"
#include "screens/screen_keeper.h"

namespace {

using pimbley::GameObjectRef;
using pimbley::MessageReceiver;
using pimbley::ScreenKeeper;

constexpr int kObjects = 24;

class LayerStub : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, pimbley::GameObject*, bool, bool) override {}
};

// A content tree in a fresh temporary folder, removed afterwards.
class WardTree {
  public:
    WardTree() {
        std::random_device random;
        root_ =
            std::filesystem::temp_directory_path() / ("pimbley_bench_" + std::to_string(random()));
        std::filesystem::create_directories(root_);
        Write("Info/screens.txt", "\\Info\\Ward\\ward.txt\r\n");
        Write("Info/Ward/ward.txt",
              "hall\r\nward\r\n0\r\n0\r\n800\r\n600\r\n<CurrentDirectory>\\warddata.txt\r\n"
              "<CurrentDirectory>\\wardchildren.txt\r\nstate_default\r\n");
        Write("Info/Ward/warddata.txt",
              "\\Info\\Ward\\wardstates.txt\r\nnothing\r\nnothing\r\nnothing\r\nunused\r\n");
        Write("Info/Ward/wardstates.txt", States());
        std::string children;
        for (int i = 0; i < kObjects; ++i) {
            const std::string name = "bed" + std::to_string(i);
            const std::string folder = "\\Info\\Ward\\" + name + "\\";
            children += folder + name + ".txt xpos_" + std::to_string(i * 30) +
                        " ypos_100 state_default\r\n";
            Write("Info/Ward/" + name + "/" + name + ".txt",
                  "patient\r\n" + name +
                      "\r\n0\r\n0\r\n30\r\n30\r\n<CurrentDirectory>\\data.txt\r\nnothing\r\n\r\n");
            Write("Info/Ward/" + name + "/data.txt", folder +
                                                         "states.txt\r\nnothing\r\nnothing\r\n" +
                                                         folder + "scripts.txt\r\nunused\r\n");
            Write("Info/Ward/" + name + "/states.txt", States());
            Write("Info/Ward/" + name + "/scripts.txt",
                  "bedscript\r\n" + folder + "bed.scr\r\n-\r\n");
            Write("Info/Ward/" + name + "/bed.scr",
                  "begin\r\nif action = mouseclickhand\r\nchange better1\r\nelseif action = "
                  "gamewon\r\n"
                  "change better2\r\nelse\r\nmtp toobj_doctor_runstate_helpme\r\nendif\r\nend\r\n");
        }
        Write("Info/Ward/wardchildren.txt", children);
    }
    ~WardTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    WardTree(const WardTree&) = delete;
    WardTree& operator=(const WardTree&) = delete;

    std::string Root() const { return root_.string(); }

  private:
    static std::string States() {
        std::string text;
        for (const char* state : {"default", "better1", "better2", "sleeping"}) {
            text += std::string(state) + "\r\nnothing\r\nnothing\r\nbedscript\r\n-\r\n-\r\n";
        }
        return text;
    }
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

// The keeper with the ward cached and a stored state for it.
struct Game {
    pimbley::ScopedProgramState program;
    WardTree tree;
    LayerStub layer;
    ScreenKeeper keeper;
    std::string wardFile;

    Game() {
        program->settings.AppPath = tree.Root();
        wardFile = tree.Root() + "\\Info\\Ward\\ward.txt";
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &layer, nullptr);
        GameObjectRef ward = keeper.GetScreen("ward");
        keeper.SaveScreen(ward.get());
    }

    // What GetScreen does for a screen that is not cached: build it from its
    // files, then apply its stored state.
    GameObjectRef Build() {
        GameObjectRef ward = pimbley::CreateGameObject(wardFile, nullptr, &layer);
        ward->LoadMemento(**keeper.SavedStates().Find("ward"));
        return ward;
    }
};

void BM_Screen_BuiltFromFiles(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        GameObjectRef ward = game.Build();
        benchmark::DoNotOptimize(ward.get());
        state.PauseTiming();
        ward->Release(false);
        ward.reset();
        state.ResumeTiming();
    }
}

// SkipWithError keeps the pointer, not the text.
std::string error_;

void BM_Screen_GetScreenCached(benchmark::State& state) {
    Game game;
    using Clock = std::chrono::steady_clock;
    auto nanoseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count();
    };

    // The ratio, from enough calls of each kind in this run that neither a
    // cold first call nor the benchmark's own short trial runs decide it.
    constexpr int kBuilds = 20;
    constexpr int kAsks = 2000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBuilds; ++i) {
        GameObjectRef ward = game.Build();
        ward->Release(false);
    }
    const double buildNs = nanoseconds(Clock::now() - start) / kBuilds;
    start = Clock::now();
    for (int i = 0; i < kAsks; ++i) benchmark::DoNotOptimize(game.keeper.GetScreen("ward").get());
    const double cachedNs = nanoseconds(Clock::now() - start) / kAsks;

    for (auto _ : state) {
        GameObjectRef ward = game.keeper.GetScreen("ward");
        benchmark::DoNotOptimize(ward.get());
    }

    const double ratio = buildNs / cachedNs;
    state.counters["build_us"] = buildNs / 1000.0;
    state.counters["cached_us"] = cachedNs / 1000.0;
    state.counters["build_over_cached"] = ratio;
    if (ratio < 100.0) {
        error_ = "a cached screen costs more than 1/100 of a build: " +
                 std::to_string(cachedNs / 1000.0) + " us against " +
                 std::to_string(buildNs / 1000.0) + " us";
        state.SkipWithError(error_.c_str());
    }
}

}  // namespace

BENCHMARK(BM_Screen_BuiltFromFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Screen_GetScreenCached)->Unit(benchmark::kMicrosecond);
