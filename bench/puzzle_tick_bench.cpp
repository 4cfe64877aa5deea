// One simulation tick of a full puzzle board (96 pieces, 8 of them travelling
// light and matter) against the tick's own interval, the real 100 ms timer,
// measured in the same run. A tick must cost under 1% of the interval; the
// tick benchmark measures the interval itself, reports the share as the
// counter "tick_percent_of_interval", and fails above 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/real_timer_service.h"
#include "program/program_state.h"
#include "subgames/puzzle/puzzle_objects.h"

namespace {

using pimbley::PuzzleObject;

// Every line, the last included, is followed by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A 24-bit BMP of one colour.
std::string SolidBmp(int width, int height) {
    // Row length rounded up to a multiple of four: at the 48-pixel width used here 144 + 3 = 147
    // and 147 & ~3 = 144, so no padding follows.
    const int row = (width * 3 + 3) & ~3;
    std::string out = "BM";
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(54 + row * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    // The six remaining header fields are zero.
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int y = 0; y < height; ++y) {
        // put writes the colour's three low bytes, lowest first.
        for (int x = 0; x < width; ++x) put(0x3366CC, 3);
        for (int p = width * 3; p < row; ++p) out.push_back('\0');
    }
    return out;
}

// Every kind the board uses plus lpipe and reverselpipe, which it does not; BoardTree gives each
// kind a state and an animation of the same name.
const std::vector<std::string> kKinds = {"light",     "matter",      "lpipe",      "reverselpipe",
                                         "BlueAdder", "saltfactory", "saltfilter", "BlueBlocker",
                                         "wall",      "goal"};

// Eight rows, each a traveller in the first column and eleven pieces after it.
std::string FullBoard() {
    std::vector<std::string> lines = {"bench", "1", "8", "12", "nothing", "nothing"};
    const std::vector<std::string> row = {"BlueAdder",   "saltfactory", "wall", "saltfilter",
                                          "BlueBlocker", "BlueAdder",   "wall", "saltfactory",
                                          "wall",        "BlueAdder",   "goal"};
    // Column 0 holds the traveller, matter on odd rows and light on even ones; columns 1 to 11
    // take row[c - 1], so each of row's eleven entries appears once per row, 96 pieces in all.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 12; ++c) {
            const bool traveller = c == 0;
            const std::string kind = traveller ? (r % 2 ? "matter" : "light") : row[c - 1];
            // Each piece is a block of 24 lines; a traveller differs in the fourth, 10 against 0,
            // and the fifteenth, solid or blue against nothing. It sits at x = 48 * (c + 1), y =
            // 48 * r, grid cell (c, r): row 3's traveller is matter at (48, 144), cell (0, 3).
            const std::vector<std::string> definition = {
                "piece",
                "definition",
                kind,
                traveller ? "10" : "0",
                "0",
                "0",
                "0",
                "1",
                "False",
                std::to_string(48 * (c + 1)),
                std::to_string(48 * r),
                std::to_string(c),
                std::to_string(r),
                "20",
                traveller ? (r % 2 ? "solid" : "blue") : "nothing",
                "True",
                "nothing",
                "0",
                "0",
                "tag",
                "nothing",
                "salt",
                "endlayers",
                "nothing"};
            lines.insert(lines.end(), definition.begin(), definition.end());
        }
    }
    // The piece list closes with end, then endobjectdefinitions.
    lines.push_back("end");
    lines.push_back("endobjectdefinitions");
    return Lines(lines);
}

class BoardTree {
  public:
    BoardTree() {
        std::random_device random;
        // A random number in the folder name keeps runs started together unlikely to share a tree.
        root_ = std::filesystem::temp_directory_path() /
                ("pimbley_bench_puzzle_" + std::to_string(random()));
        const std::string pieces = "Info/GlobalReferences/PuzzlePieces/";
        Write(pieces + "piecedata.txt",
              Lines({"<CurrentDirectory>\\states.txt", "<CurrentDirectory>\\anim.txt", "nothing",
                     "nothing", "nothing"}));
        std::vector<std::string> states,
            anim = {"<CurrentDirectory>\\pieces.bmp", "<CurrentDirectory>\\frames.txt"};
        // Each kind gets a six-line state and a six-line animation, both named after it and both
        // playing the tile frame.
        for (const std::string& kind : kKinds) {
            states.insert(states.end(), {kind, "nothing", kind, "nothing", "nothing", "nothing"});
            anim.insert(anim.end(), {kind, "100", "nonloop", "nothing", "tile", "statedone"});
        }
        Write(pieces + "states.txt", Lines(states));
        Write(pieces + "anim.txt", Lines(anim));
        // One 48 x 48 frame named tile at the picture's origin, the only frame any animation
        // plays.
        Write(pieces + "frames.txt",
              Lines({"tile", "nothing", "stable", "stable", "0", "0", "48", "48", "nothing"}));
        Write(pieces + "pieces.bmp", SolidBmp(48, 48));
        // The board's data file names no states, animation or sounds; its sixth line leads to
        // board.txt.
        Write("Info/Board/data.txt", Lines({"nothing", "nothing", "nothing", "nothing", "nothing",
                                            "\\Info\\Board\\board.txt"}));
        Write("Info/Board/board.txt", FullBoard());
    }
    ~BoardTree() {
        // The error_code form of remove_all does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BoardTree(const BoardTree&) = delete;
    BoardTree& operator=(const BoardTree&) = delete;
    std::string Root() const { return root_.string(); }

  private:
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root_;
};

// program is declared before tree, so it is built first and destroyed last; AppPath is set in the
// constructor body, once the tree's folder exists.
struct Board {
    pimbley::ScopedProgramState program;
    BoardTree tree;
    std::shared_ptr<PuzzleObject> puzzle = std::make_shared<PuzzleObject>();

    Board() {
        program->settings.AppPath = tree.Root();
        std::int16_t width = 0, height = 0;
        puzzle->LoadObject("puzzle", "Puzzle1", tree.Root() + "\\Info\\Board\\data.txt", 0, nullptr,
                           width, height, "nothing", puzzle.get(), "", nullptr);
        puzzle->TurnOn();
    }
    // The puzzle is released here, before the members, so the tree's folder and the program state
    // outlive it.
    ~Board() { puzzle->Release(false); }
    // Travellers back to the first column before they run off the board.
    void Rewind() { puzzle->HandleMessage("resetpuzzle", nullptr, false, false); }
};

using Clock = std::chrono::steady_clock;

// One period of a real 100 ms platform timer, as the puzzle gets it: the
// service the window's event loop runs, waited on and fired the same way. The
// mean of a few periods, since the first firing may come a little late and
// the next ones keep the phase.
double MeasureIntervalNs() {
    // The first firing sets first and each later one overwrites last, so the loop ends after five
    // firings and last - first spans four periods: firings at 101, 201, 301, 401 and 501 ms give
    // 400 / 4 = 100 ms.
    constexpr int kPeriods = 4;
    const Clock::time_point origin = Clock::now();
    // The service reads time through this clock, in milliseconds since origin.
    pimbley::platform::RealTimerService timers([origin] {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin).count());
    });
    int fired = 0;
    Clock::time_point first, last;
    timers.SetTimer(PuzzleObject::kTickMs,
                    [&](std::int32_t) { (++fired == 1 ? first : last) = Clock::now(); });
    while (fired < kPeriods + 1) {
        // Sleeps until the next timer is due, or not at all if that time has passed, then fires
        // every due timer.
        const std::int64_t wait = *timers.NextDueMs() - timers.NowMs();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        timers.FireDue();
    }
    return std::chrono::duration<double, std::nano>(last - first).count() / kPeriods;
}

void BM_Puzzle_TimerInterval(benchmark::State& state) {
    // Three iterations, each about half a second of real waiting.
    for (auto _ : state) benchmark::DoNotOptimize(MeasureIntervalNs());
}

// The failure message is built in a string that outlives the benchmark function, and SkipWithError
// is given its c_str().
std::string error_;

void BM_Puzzle_TickFullBoard(benchmark::State& state) {
    Board board;
    // Anything short of 96 pieces or any content error means the board file did not load as
    // written.
    if (board.puzzle->Pieces().size() != 96 || !board.program->diagnostics.contentErrors.empty()) {
        state.SkipWithError("the bench board did not load whole");
        return;
    }
    // tickNs comes from this hand-timed loop of 4,000 ticks, which includes the hundred rewinds at
    // i = 0, 40, 80 and on; the framework loop below only produces the reported time per
    // iteration.
    constexpr int kTicksPerRun = 40;  // the travellers cross the board, then start over
    constexpr int kMeasuredTicks = 4000;

    const double intervalNs = MeasureIntervalNs();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kMeasuredTicks; ++i) {
        if (i % kTicksPerRun == 0) board.Rewind();
        board.puzzle->UpdateGameData();
    }
    const double tickNs =
        std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kMeasuredTicks;

    int ticks = 0;
    for (auto _ : state) {
        // There the rewind before every fortieth tick runs with the timer paused.
        if (++ticks % kTicksPerRun == 0) {
            state.PauseTiming();
            board.Rewind();
            state.ResumeTiming();
        }
        board.puzzle->UpdateGameData();
    }

    // The share in percent: a 50,000 ns tick over a 100,000,000 ns interval gives 0.05; failing
    // takes a tick of a hundredth of the measured interval or more.
    const double percent = 100.0 * tickNs / intervalNs;
    state.counters["tick_us"] = tickNs / 1000.0;
    state.counters["interval_ms"] = intervalNs / 1e6;
    state.counters["tick_percent_of_interval"] = percent;
    if (percent >= 1.0) {
        error_ = "a puzzle tick costs " + std::to_string(percent) + "% of its interval";
        state.SkipWithError(error_.c_str());
    }
}

}  // namespace

// The interval benchmark runs three times, reported in milliseconds.
BENCHMARK(BM_Puzzle_TimerInterval)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Puzzle_TickFullBoard)->Unit(benchmark::kMicrosecond);
