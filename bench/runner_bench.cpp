// An hour of headless play: the whole game started from a small content tree
// (one screen with 20 objects animating four frames at 100 ms, the tool bar
// and the cursor layer), the 50 ms frame timer drawing every frame, and the
// virtual clock run forward by 3,600,000 ms. The speed-up is the virtual time
// over the wall time it took (the headless runner must manage 1000 times).
//
// Baseline, measured in the same run: the virtual clock alone with the same 21
// timers doing nothing, which is what the clock itself costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "app/runtime.h"
#include "engine/registries.h"
#include "platform/system/services.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/memory_display.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "shell/script_variants.h"

namespace {

namespace fs = std::filesystem;
using pimbley::GameSession;

constexpr std::int64_t kHourMs = 3'600'000;
constexpr int kAnimatedObjects = 20;
constexpr int kFrames = 4;
constexpr int kFrameSize = 20;

// Creates the parent folders first so that nested paths under Info can be written in one call;
// binary mode keeps the CRLF endings from WriteLines exactly as written.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every line, the last included, gets a CRLF ending, so an empty list writes an empty file.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteFile(file, text);
}

// Appends the low `bytes` bytes of `value`, least significant first, which is the byte order of
// the BMP and WAV header fields built below.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit BMP of `frames` squares side by side, each of its own colour.
std::string Picture(int frames) {
    const int width = frames * kFrameSize;
    // Each pixel row is padded to a multiple of four bytes; with four frames the width is 80, so
    // 80 * 3 = 240 and (240 + 3) & ~3 stays 240, adding no padding.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * kFrameSize;
    // A 14-byte file header and a 40-byte info header, which is why the pixel data offset and the
    // size base are 54; with four frames the file is 54 + 240 * 20 = 4854 bytes.
    std::string out = "BM";
    Put(out, 54 + imageBytes, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    // A positive height stores rows bottom-up; every row here is the same, so the order does not
    // change the picture.
    Put(out, kFrameSize, 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, imageBytes, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    // The two colour-count fields, both zero.
    Put(out, 0, 8);
    for (int y = 0; y < kFrameSize; ++y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            // The frame is picked by column, and the bytes go in blue, green, red order, so frame
            // 0 is (0, 200, 90) and frame 3 is (180, 80, 90), each square a different colour.
            const int frame = x / kFrameSize;
            out.push_back(static_cast<char>(60 * frame));
            out.push_back(static_cast<char>(200 - 40 * frame));
            out.push_back(static_cast<char>(90));
        }
        // Fills the row up to rowBytes.
        for (; written < rowBytes; ++written) out.push_back('\0');
    }
    return out;
}

// A second of 8 kHz silence as a WAV file; the decoder reads it by its content
// whatever its name says.
std::string Silence() {
    // 8000 mono 16-bit samples make 16000 data bytes, so the RIFF size field is 36 + 16000 =
    // 16036.
    const std::uint32_t samples = 8000;
    std::string out = "RIFF";
    Put(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    // PCM format, one channel, 8000 Hz, byte rate 8000 * 2 = 16000, block align 2 and 16 bits per
    // sample follow in that order.
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, 8000, 4);
    Put(out, 16000, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, samples * 2, 4);
    out.append(samples * 2, '\0');
    return out;
}

// The content tree of the benchmark, in a temporary program folder.
class BenchGame {
  public:
    BenchGame() {
        std::random_device random;
        // A random suffix keeps separate runs from sharing a folder; the destructor removes the
        // whole tree.
        root_ = fs::temp_directory_path() / ("pimbley_runner_bench_" + std::to_string(random()));
        const fs::path info = root_ / "Info";
        WriteLines(info / "screens.txt",
                   {"\\Info\\Screens\\introscreen.txt", "\\Info\\Screens\\tools.txt",
                    "\\Info\\Screens\\cursors.txt"});
        for (const char* list :
             {"globalsoundstates.txt", "globalscriptstates.txt", "globalpictures.txt",
              "globalgameobjects.txt", "globalHotspotobjects.txt"}) {
            WriteLines(info / list, {});
        }
        WriteFile(info / "doodle.wma", Silence());
        // Every illness script variant a start copies, so that none is reported missing.
        for (std::string_view base : pimbley::kIllnessScriptBaseNames) {
            WriteLines(
                info / "GlobalReferences" / "scripts" / (std::string(base) + "normalmode.txt"),
                {"begin", "runsound nothing", "end"});
        }
        WriteLines(info / "Shared" / "plainstates.txt",
                   {"default", "nothing", "nothing", "nothing", "-", "-"});
        WriteLines(info / "Shared" / "screendata.txt",
                   {"\\Info\\Shared\\plainstates.txt", "nothing", "nothing", "nothing", "-"});
        for (const char* screen : {"introscreen", "tools", "cursors"}) {
            // All three screens share screendata.txt and find their children list through
            // <CurrentDirectory>; only the intro screen's list gets objects, since the tools and
            // cursors lists are written empty below.
            WriteLines(info / "Screens" / (std::string(screen) + ".txt"),
                       {"hall", screen, "0", "0", "0", "0", "\\Info\\Shared\\screendata.txt",
                        "<CurrentDirectory>\\" + std::string(screen) + "children.txt", ""});
        }
        WriteLines(info / "Screens" / "toolschildren.txt", {});
        WriteLines(info / "Screens" / "cursorschildren.txt", {});

        const fs::path spinner = info / "Objects" / "spinner";
        std::vector<std::string> children;
        for (int i = 0; i < kAnimatedObjects; ++i) {
            std::string name = "spinner";
            name += std::to_string(i);
            WriteLines(spinner / (name + ".txt"),
                       {"button", name, "0", "0", "0", "0", "<CurrentDirectory>\\spinnerdata.txt",
                        "nothing", ""});
            // Child lines place spinner i at x = 30 + 35 * i, from 30 for spinner0 to 695 for
            // spinner19, and at y = 100 + 20 * (i % 5), cycling through 100, 120, 140, 160 and
            // 180.
            children.push_back("\\Info\\Objects\\spinner\\" + name + ".txt xpos_" +
                               std::to_string(30 + 35 * i) + " ypos_" +
                               std::to_string(100 + 20 * (i % 5)));
        }
        WriteLines(info / "Screens" / "introscreenchildren.txt", children);
        WriteLines(spinner / "spinnerdata.txt",
                   {"<CurrentDirectory>\\spinnerstates.txt", "<CurrentDirectory>\\spinneranim.txt",
                    "nothing", "nothing", "-"});
        WriteLines(spinner / "spinnerstates.txt",
                   {"default", "nothing", "spin", "nothing", "-", "-"});
        std::vector<std::string> frames;
        std::string frameSet;
        for (int f = 0; f < kFrames; ++f) {
            std::string name = "f";
            name += std::to_string(f);
            // Each frame record cuts a 20 by 20 square at x = f * 20 and y = 0 from the picture,
            // so f2 takes columns 40 to 59, the third coloured square.
            frames.insert(frames.end(),
                          {name, "nothing", "stable", "stable", std::to_string(f * kFrameSize), "0",
                           std::to_string(kFrameSize), std::to_string(kFrameSize), "-"});
            // Space-separated frame names, giving "f0 f1 f2 f3".
            if (f > 0) frameSet += ' ';
            frameSet += name;
        }
        WriteLines(spinner / "spinnerframes.txt", frames);
        WriteLines(spinner / "spinneranim.txt",
                   {"<CurrentDirectory>\\spinner.bmp", "<CurrentDirectory>\\spinnerframes.txt",
                    "spin", "100", "loop", "nothing", frameSet, "statedone"});
        WriteFile(spinner / "spinner.bmp", Picture(kFrames));
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~BenchGame() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Copying is deleted so that only one object ever removes the folder.
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    std::string Folder() const { return root_.string(); }

  private:
    fs::path root_;
};

// Message boxes are recorded without being printed, so content complaints do not mix into the
// benchmark's output.
pimbley::platform::Services QuietServices() {
    pimbley::RuntimeParts parts;
    parts.printMessageBoxes = false;
    return pimbley::BuildServices(parts);
}

void BM_HeadlessHourOfPlay(benchmark::State& state) {
    BenchGame game;
    double wallMs = 0;
    double cpuMs = 0;
    std::int64_t frames = 0;
    std::size_t animated = 0;
    // Program state, session and game start are rebuilt inside each iteration but before the timed
    // span, so only the hour of play is measured.
    for (auto _ : state) {
        pimbley::ScopedProgramState program(QuietServices());
        program->settings.AppPath = game.Folder();
        GameSession::Options options;
        options.copyFramesToDisplay = false;
        GameSession session(game.Folder(), std::make_unique<pimbley::platform::MemoryDisplay>(),
                            std::make_unique<pimbley::platform::MemoryDisplay>(), options);
        session.StartGame();
        // Without a layer there is nothing to play, so the benchmark stops with an error instead
        // of timing an empty clock.
        if (session.Layer() == nullptr) {
            state.SkipWithError("the benchmark game did not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        // The only timed call; wall time from steady_clock goes to SetIterationTime because the
        // benchmark uses manual time, and std::clock measures the process's CPU time over the same
        // span.
        session.AdvanceClock(kHourMs);
        const std::clock_t cpuEnd = std::clock();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        wallMs += elapsed.count() * 1000.0;
        cpuMs += 1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
        // Overwritten on each iteration, so the frames and animated_objects counters report the
        // last run, not a sum.
        frames = session.Layer()->FramesDrawn;
        animated = program->registries().animationTimers.Size();
        // Shut down explicitly while the session and program state are still alive.
        session.ShutDownGame();
    }
    // Mean wall milliseconds per simulated hour; for example, 1800 ms gives a speedup of 3,600,000
    // / 1800 = 2000.
    const double perHourMs = wallMs / static_cast<double>(state.iterations());
    state.counters["speedup"] = static_cast<double>(kHourMs) / perHourMs;
    // The same over the process's CPU time, which a machine busy with other
    // work does not inflate the way it does wall time.
    state.counters["cpu_speedup"] =
        static_cast<double>(kHourMs) / (cpuMs / static_cast<double>(state.iterations()));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["animated_objects"] = static_cast<double>(animated);
}
// Each iteration simulates a whole hour, so three fixed iterations are run rather than letting the
// library choose a count.
BENCHMARK(BM_HeadlessHourOfPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The clock alone: the same timers (the frame timer and 20 animation timers)
// with callbacks that do nothing.
void BM_VirtualClockHourBaseline(benchmark::State& state) {
    double wallMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        pimbley::platform::VirtualTimerService clock;
        std::int64_t ticks = 0;
        // One 50 ms timer and twenty 100 ms timers, matching the frame timer and the animation
        // timers of the game benchmark, whose callbacks only count.
        clock.SetTimer(50, [&](std::int32_t) { ++ticks; });
        for (int i = 0; i < kAnimatedObjects; ++i)
            clock.SetTimer(100, [&](std::int32_t) { ++ticks; });
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        clock.Advance(kHourMs);
        const std::clock_t cpuEnd = std::clock();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Keeps the compiler from dropping the counting that the callbacks do.
        benchmark::DoNotOptimize(ticks);
        state.SetIterationTime(elapsed.count());
        wallMs += elapsed.count() * 1000.0;
        cpuMs += 1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
    }
    // The same formulas as the game benchmark, so the two speedups can be compared directly and
    // their gap is the cost the game adds on top of the clock.
    state.counters["speedup"] =
        static_cast<double>(kHourMs) / (wallMs / static_cast<double>(state.iterations()));
    state.counters["cpu_speedup"] =
        static_cast<double>(kHourMs) / (cpuMs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VirtualClockHourBaseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
