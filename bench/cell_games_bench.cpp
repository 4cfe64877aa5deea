// One tick of each cell game with its full cell count, against the game's tick
// interval on "Hard" (the baseline: the time the tick has). The Bobbler has 42
// cells, the Breaker 32 bricks with the ball and the paddle, the Shooter twelve
// enemies (the largest demo level) with all ten shots in flight. Each
// benchmark reports "tick_share_of_interval" (tick time / interval) and fails
// when a tick takes 1% of its interval or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "subgames/cellgames/play_areas.h"

namespace {

using namespace pimbley;

// The parent each play area is loaded under: its constructor names it "cellbench" and its
// HandleMessage ignores every message sent up to it, so nothing the game reports reaches the
// benchmark.
class Screen : public ForwardingGameObject {
  public:
    Screen() { core().SetObjectName("cellbench"); }
    void HandleMessage(const std::string&, GameObject*, bool, bool) override {}
};

// A 24-bit BMP of one colour.
std::string Bmp(int w, int h) {
    // Each row holds 3 bytes per pixel, rounded up to a multiple of four as BMP rows require: for
    // the 10-pixel ball 30 + 3 = 33 and 33 & ~3 = 32, so two padding bytes follow the pixels; for
    // 20 and 100 pixels the row is already a multiple of four.
    const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t size = row * static_cast<std::uint32_t>(h);
    std::string out = "BM";
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // put writes each header field little-endian, lowest byte first; the file size is the 54-byte
    // header plus row times h bytes of pixels.
    put(54 + size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(w), 4);
    put(static_cast<std::uint32_t>(h), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(size, 4);
    // The two resolution fields; the colour-count fields after them are zero.
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Every pixel gets the same three bytes, then each row is zero-padded from w * 3 up to row.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out += "\x30\x30\xC0";
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < row; ++pad)
            out.push_back('\0');
    }
    return out;
}

// The cell games' content in a temporary program folder.
class CellTree {
  public:
    // The folder name carries a random number, so runs started side by side are unlikely to write
    // into the same tree.
    CellTree() {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("pimbley_cellbench_" + std::to_string(random()));
        const std::string dir = "Info/cellbench/";
        // The sounds the games play, all one short tone from the test fixtures.
        const std::string tone =
            ReadNative(std::filesystem::path(PIMBLEY_FIXTURES) / "sounds" / "tone_500ms.wma");
        std::string sounds;
        // Each sound is written as a copy of the fixture tone and listed in sounds.txt as four
        // lines: its name, its path under Info\cellbench, noloop and nothing.
        for (const char* name : {"hit", "owww", "bounce", "fire"}) {
            Write(dir + name + ".wma", tone);
            sounds += std::string(name) + "\r\n\\Info\\cellbench\\" + name +
                      ".wav\r\nnoloop\r\nnothing\r\n";
        }
        Write(dir + "sounds.txt", sounds);
        // Two states, default and bad, six lines each; every animation file below gives both of
        // them frame f.
        Write(dir + "states.txt",
              "default\r\nnothing\r\ndefault\r\nnothing\r\n-\r\n-\r\n"
              "bad\r\nnothing\r\nbad\r\nnothing\r\n-\r\n-\r\n");
        // Each of the three pictures gets a bitmap, a one-frame frames file sized to the picture,
        // an animation file and a <name>data.txt tying the states, animation and sounds together.
        for (const auto& [name, w, h] : {std::tuple{"cell", 20, 20}, std::tuple{"ball", 10, 10},
                                         std::tuple{"paddle", 100, 20}}) {
            const std::string n = name;
            Write(dir + n + ".bmp", Bmp(w, h));
            Write(dir + n + "frames.txt", "f\r\nnothing\r\nstable\r\nstable\r\n0\r\n0\r\n" +
                                              std::to_string(w) + "\r\n" + std::to_string(h) +
                                              "\r\n-\r\n");
            Write(dir + n + "anim.txt", "\\Info\\cellbench\\" + n + ".bmp\r\n\\Info\\cellbench\\" +
                                            n +
                                            "frames.txt\r\ndefault\r\n100\r\nnonloop\r\n"
                                            "nothing\r\nf\r\nstatedone\r\nbad\r\n100\r\nnonloop\r\n"
                                            "nothing\r\nf\r\nstatedone\r\n");
            Write(dir + n + "data.txt",
                  "\\Info\\cellbench\\states.txt\r\n\\Info\\cellbench\\" + n +
                      "anim.txt\r\n\\Info\\cellbench\\sounds.txt\r\nnothing\r\nnothing\r\n");
        }
        // celldata.txt exists only after the loop above has run for "cell", so this read depends
        // on that order; gooddata.txt and the six numbered cell files are byte copies of it.
        const std::string cell = Read(dir + "celldata.txt");
        for (const char* file : {"gooddata.txt", "cell1data.txt", "cell2data.txt", "cell3data.txt",
                                 "cell4data.txt", "cell5data.txt", "cell6data.txt"})
            Write(dir + file, cell);
        // Shots load the 10 x 10 ball's data.
        Write(dir + "shotdata.txt", Read(dir + "balldata.txt"));
        // playarea.txt's sixth line leads to settings.txt, whose fourth line leads to cells.txt,
        // which lists the four data files: the cell, two numbered cells and the shot.
        Write(dir + "playarea.txt",
              "nothing\r\nnothing\r\nnothing\r\nnothing\r\nnothing\r\n<CurrentDirectory>\\settings."
              "txt\r\n");
        Write(dir + "settings.txt", "x\r\n0\r\n0\r\n<CurrentDirectory>\\cells.txt\r\n-\r\n-\r\n");
        Write(dir + "cells.txt",
              "<CurrentDirectory>\\celldata.txt\r\n<CurrentDirectory>\\cell1data.txt\r\n"
              "<CurrentDirectory>\\cell2data.txt\r\n<CurrentDirectory>\\shotdata.txt\r\n");
        // Twelve enemy positions in two rows of six: x = 60 + 50 * (i % 6), y = 60 + 60 * (i / 6),
        // so i = 7 lands at (110, 120); the list ends with "*" and is written under Info, outside
        // the cellbench folder.
        std::string level;
        for (int i = 0; i < 12; ++i)
            level +=
                std::to_string(60 + 50 * (i % 6)) + " " + std::to_string(60 + 60 * (i / 6)) + " ";
        Write("Info/shooterdata.txt", level + "*\r\n");
    }
    // The error_code form of remove_all does not throw, so a failed cleanup cannot escape the
    // destructor.
    ~CellTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    CellTree(const CellTree&) = delete;
    CellTree& operator=(const CellTree&) = delete;
    std::string str() const { return root_.string(); }

  private:
    void Write(const std::string& relative, const std::string& bytes) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& relative) { return ReadNative(root_ / relative); }
    static std::string ReadNative(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path root_;
};

// Members are built in declaration order, tree first, and destroyed in reverse, so the content
// folder is removed only after the program state and the screen are gone.
struct World {
    World() {
        program->settings.AppPath = tree.str();
        // Hard is the difficulty whose tick interval RunTicks compares against; reseeding with 1
        // gives every run the same random sequence.
        program->settings.DifficultyLevel = "Hard";
        program->random.Reseed(1);
    }
    template <class Area>
    std::shared_ptr<Area> Start() {
        auto area = std::make_shared<Area>();
        std::int16_t w = 800, h = 600;
        // The area is loaded from playarea.txt with the screen as parent at 800 x 600, then turned
        // on and sent startgame, so a round is running before the first measured tick.
        area->LoadObject("playarea", "playarea", tree.str() + "\\Info\\cellbench\\playarea.txt", 1,
                         &screen, w, h, "nothing", area.get(), "", nullptr);
        area->TurnOn();
        area->HandleMessage("startgame", nullptr, false, false);
        return area;
    }
    CellTree tree;
    ScopedProgramState program;
    Screen screen;
};

void Report(benchmark::State& state, double intervalMs, std::chrono::nanoseconds spent,
            std::int64_t ticks) {
    // Mean tick against the interval in ns: a 50,000 ns tick on a 40 ms interval gives 50,000 /
    // 40,000,000 = 0.00125 and passes, while 400,000 ns gives exactly 0.01 and fails.
    const double tickNs = static_cast<double>(spent.count()) / static_cast<double>(ticks);
    const double share = tickNs / (intervalMs * 1e6);
    state.counters["tick_share_of_interval"] = share;
    state.counters["interval_ms"] = intervalMs;
    if (share >= 0.01) state.SkipWithError("a tick takes 1% of its interval or more");
}

// A round that ended starts again, so that every measured tick plays.
void Restart(CellPlayArea& area) {
    // A running round is left alone; a stopped one is turned off and on and sent startgame, the
    // same order World::Start uses.
    if (!area.Stopped()) return;
    area.TurnOff();
    area.TurnOn();
    area.HandleMessage("startgame", nullptr, false, false);
}

// Times only UpdateGameData, with steady_clock, adding each tick to spent; keep() runs between
// ticks with the framework's timer paused, so neither measure includes it.
template <class Area, class Keep>
void RunTicks(benchmark::State& state, Area& area, Keep keep) {
    std::chrono::nanoseconds spent{0};
    std::int64_t ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        area.UpdateGameData();
        spent += std::chrono::steady_clock::now() - start;
        ++ticks;
        state.PauseTiming();
        keep();
        state.ResumeTiming();
    }
    Report(state, area.TickIntervalMs("Hard"), spent, ticks);
}

void BM_BobblerTick(benchmark::State& state) {
    World world;
    auto area = world.Start<PlayAreaObject_Bob>();
    // Four misses on a good cell bring the count to 42.
    for (int miss = 0; miss < 4; ++miss) {
        // Each pass moves the first cell to (700, 500) and sends every other cell past (650, 450)
        // up to y = 10, so the click at (710, 510) can reach only that cell.
        const auto good = area->Cells()[0];
        good->Setxpos(700);
        good->Setypos(500);
        for (const auto& cell : area->Cells())
            if (cell != good && cell->xpos() > 650 && cell->ypos() > 450) cell->Setypos(10);
        area->UpdateGameObject(710, 510, "mouseclick");
    }
    if (area->Cells().size() != 42) state.SkipWithError("the Bobbler did not reach 42 cells");
    RunTicks(state, *area, [] {});
    // The area is turned off before World, and with it the content folder, goes away.
    area->TurnOff();
}
BENCHMARK(BM_BobblerTick);

void BM_BreakerTick(benchmark::State& state) {
    World world;
    auto area = world.Start<PlayAreaObject_Bkr>();
    PlayAreaObject_Bkr* bkr = area.get();
    RunTicks(state, *area, [bkr] {
        // Keep all 32 bricks in play and the ball in the field.
        Restart(*bkr);
        // restartgame is sent after every tick, whether or not Restart found the round stopped.
        bkr->HandleMessage("restartgame", nullptr, false, false);
        for (const auto& brick : bkr->Cells()) {
            // A brick in the bad state whose ExpiredTicks count has passed 40 goes back to
            // default, visible, with the count at zero.
            if (brick->CurrentState() == "bad" && brick->ExpiredTicks() > 40) {
                brick->ChangeState("default");
                brick->SetExpiredTicks(0);
                brick->SetVisible(true);
            }
        }
    });
    area->TurnOff();
}
BENCHMARK(BM_BreakerTick);

void BM_ShooterTick(benchmark::State& state) {
    World world;
    auto area = world.Start<PlayAreaObject_Shtr>();
    PlayAreaObject_Shtr* shtr = area.get();
    if (area->Enemies().size() != 12) state.SkipWithError("the Shooter did not make 12 enemies");
    RunTicks(state, *area, [shtr] {
        // Ten shots always in flight, half of them the enemies'.
        Restart(*shtr);
        // k counts every shot, shown or hidden, so each keeps its own slot: shot k aims at x = 60
        // + 50 * k, even k toward y = 535 as a good cell, odd k toward y = 100; a hidden shot 3
        // goes to (210, 100) as an enemy's.
        int k = 0;
        for (const auto& shot : shtr->Shots()) {
            if (!shot->Visible()) {
                shot->SetVisible(true);
                shot->SetGoal(static_cast<std::int16_t>(60 + 50 * k), k % 2 ? 100 : 535);
                shot->Reset();
                shot->SetGoodCell(k % 2 == 0);
            }
            ++k;
        }
        // Enemies hidden during the tick are shown again, so all twelve stay in play.
        for (const auto& enemy : shtr->Enemies()) enemy->SetVisible(true);
    });
    area->TurnOff();
}
BENCHMARK(BM_ShooterTick);

}  // namespace
