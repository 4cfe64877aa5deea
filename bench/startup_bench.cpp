// Start-up of the demo: a headless run with "close" as its only input, from
// the command line's options to the first frame of the intro screen and out
// again, as the program runs it. Each iteration starts on a fresh copy of the
// demo (a first start, as a new player has it).
//
// Baseline, measured in the same iteration: reading every file of that copy
// once, whole, which is the least any start-up that looks at all its content
// could cost. The ratio of the two must stay at most 5.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"

namespace {

namespace fs = std::filesystem;

fs::path Demo() {
    return PIMBLEY_DEMO;
}

// Reads every file under `folder` whole; the bytes read.
std::size_t ReadEveryFile(const fs::path& folder) {
    std::size_t total = 0;
    std::vector<char> buffer(1 << 16);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            total += static_cast<std::size_t>(in.gcount());
        }
    }
    return total;
}

class Scratch {
  public:
    Scratch()
        : root_(fs::temp_directory_path() /
                ("pimbley_startup_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
        std::ofstream(root_ / "close.txt") << "close\n";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A fresh copy of the demo's content tree; its program folder.
    fs::path FreshDemo() const {
        const fs::path program = root_ / "program";
        fs::remove_all(program);
        fs::create_directories(program);
        fs::copy(Demo() / "Info", program / "Info", fs::copy_options::recursive);
        return program;
    }
    fs::path Input() const { return root_ / "close.txt"; }

  private:
    fs::path root_;
};

void BM_StartToFirstFrame(benchmark::State& state) {
    Scratch scratch;
    double readSeconds = 0;
    double startSeconds = 0;
    for (auto _ : state) {
        const fs::path program = scratch.FreshDemo();
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadEveryFile(program));
        const auto t1 = Clock::now();

        pimbley::CommandLine options;
        options.headless = true;
        options.programFolder = program.string();
        options.input = scratch.Input().string();
        std::ostringstream out;
        std::ostringstream err;
        const int status = pimbley::RunHeadless(options, {}, out, err);
        const auto t2 = Clock::now();
        if (status != pimbley::kExitClean) {
            state.SkipWithError(("the demo did not start: " + err.str()).c_str());
            return;
        }
        const std::chrono::duration<double> read = t1 - t0;
        const std::chrono::duration<double> start = t2 - t1;
        state.SetIterationTime(start.count());
        readSeconds += read.count();
        startSeconds += start.count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readSeconds * 1000.0 / n;
    state.counters["start_ms"] = startSeconds * 1000.0 / n;
    state.counters["ratio"] = startSeconds / readSeconds;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
