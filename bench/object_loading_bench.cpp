// Loading one object whose state, frame, animation and script files hold many
// records must cost the same per record at any size: each record is looked up
// and stored in constant time. The object is loaded with 1,000 and with 10,000
// records of each kind; the smaller load is the baseline, measured in the same
// run, and the per-record time of the larger may be at most 1.5 times it.
//
// Run: build/<folder>/bench/object_loading_bench  (exits 1 when the ratio is over).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/kind_factory.h"
#include "engine/object_kinds.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace {

namespace fs = std::filesystem;

// Record counts of the two loads; main divides the fastest per-record time of kLarge by that of
// kBaseline and fails above kAllowedRatio, so 4,000 ns and 5,600 ns give 1.4 and pass, 6,200 ns
// gives 1.55 and fails.
constexpr std::int64_t kBaseline = 1000;
constexpr std::int64_t kLarge = 10000;
constexpr double kAllowedRatio = 1.5;

// A generated content folder, removed at the end of the run.
class GeneratedObject {
  public:
    // The folder is named by process id and record count, so the two sizes never share one.
    explicit GeneratedObject(std::int64_t records) {
        root_ = fs::temp_directory_path() /
                ("pimbley_bench_" + std::to_string(::getpid()) + "_" + std::to_string(records));
        fs::create_directories(root_ / "obj");
        // data.txt's five lines point at the states, animation and scripts files; the third and
        // fifth are nothing.
        Write("obj/data.txt", {"<CurrentDirectory>\\states.txt", "<CurrentDirectory>\\anim.txt",
                               "nothing", "<CurrentDirectory>\\scripts.txt", "nothing"});

        std::vector<std::string> states;
        std::vector<std::string> frames;
        std::vector<std::string> animations = {"<CurrentDirectory>\\pic.bmp",
                                               "<CurrentDirectory>\\frames.txt"};
        std::vector<std::string> scripts;
        // Record i of every kind carries the number i, so state i names anim i and script i and
        // every name is unique; a state takes six lines, a frame nine, an animation six and a
        // script three.
        for (std::int64_t i = 0; i < records; ++i) {
            const std::string n = std::to_string(i);
            states.insert(states.end(),
                          {"state" + n, "nothing", "anim" + n, "script" + n, "-", "-"});
            // The frame fields alternate with i % 2 and i % 3, so the loader meets both written
            // forms of those fields, and the fifth field runs from 0 to 59.
            frames.insert(frames.end(), {"frame" + n, "nothing", i % 2 ? "stable+4" : "120\\300",
                                         i % 3 ? "stable/90" : "40", std::to_string(i % 60), "0",
                                         "20", "30", "-"});
            // Each animation plays frame i then frame i + 1, wrapping with % records: at 1,000
            // records anim999 plays frame999 then frame0, so every frame it names exists.
            animations.insert(
                animations.end(),
                {"anim" + n, "100", i % 2 ? "loop" : "nonloop", "nothing",
                 "frame" + n + " frame" + std::to_string((i + 1) % records), "statedone"});
            scripts.insert(scripts.end(), {"script" + n, "<CurrentDirectory>\\one.scr", "-"});
        }
        Write("obj/states.txt", states);
        Write("obj/frames.txt", frames);
        Write("obj/anim.txt", animations);
        Write("obj/scripts.txt", scripts);
        // Every script record points to this one file.
        Write("obj/one.scr",
              {"begin", "if action = mouseclickhand", "runstate state1", "endif", "end"});

        WriteTinyPicture(root_ / "obj/pic.bmp");
    }
    ~GeneratedObject() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    GeneratedObject(const GeneratedObject&) = delete;
    GeneratedObject& operator=(const GeneratedObject&) = delete;

    std::string AppPath() const { return root_.string(); }

  private:
    // A 2 x 2, 24-bit bitmap: the picture costs next to nothing.
    static void WriteTinyPicture(const fs::path& file) {
        std::string bytes = "BM";
        auto put32 = [&bytes](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto put16 = [&bytes](std::uint16_t v) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        };
        const std::uint32_t rowBytes = 8;  // two 3-byte pixels, padded to 4
        // File size: the 54-byte header plus two 8-byte rows, 70 bytes.
        put32(54 + 2 * rowBytes);
        put32(0);
        put32(54);
        put32(40);
        put32(2);
        put32(2);
        put16(1);
        put16(24);
        put32(0);
        put32(2 * rowBytes);
        // The four remaining header fields are zero.
        for (int i = 0; i < 4; ++i) put32(0);
        // Grey pixels; the padding bytes are grey too, which nothing reads.
        bytes.append(2 * rowBytes, static_cast<char>(40));
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Each line ends in CR LF; binary mode writes that ending unchanged on any platform.
    void Write(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(root_ / name, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    fs::path root_;
};

// Each iteration loads a fresh ButtonObject from data.txt; only LoadObject is timed, while the
// count checks and the Release and reset that tear the object down run paused.
void BM_LoadObject(benchmark::State& state) {
    const std::int64_t records = state.range(0);
    GeneratedObject content(records);
    pimbley::ScopedProgramState program;
    program->settings.AppPath = content.AppPath();
    const std::string dataFile = program->settings.AppPath + "\\obj\\data.txt";
    bool complete = true;
    for (auto _ : state) {
        auto object = std::make_shared<pimbley::ButtonObject>();
        std::int16_t width = 0;
        std::int16_t height = 0;
        object->LoadObject("button", "bench", dataFile, 0, nullptr, width, height, "nothing",
                           object.get(), "", nullptr);
        state.PauseTiming();
        // complete stays true only if every load held exactly records entries of all four kinds;
        // once false, && skips the remaining checks.
        complete = complete &&
                   pimbley::CoreObjectPeer(object->core()).ObjStates().Size() ==
                       static_cast<std::size_t>(records) &&
                   object->core().Frames().Size() == static_cast<std::size_t>(records) &&
                   pimbley::CoreObjectPeer(object->core()).AnimationStates().Size() ==
                       static_cast<std::size_t>(records) &&
                   object->core().ScriptStates().size() == static_cast<std::size_t>(records);
        object->Release(false);
        object.reset();
        state.ResumeTiming();
    }
    // Content errors reported by any load also fail the size.
    if (!complete || !program->diagnostics.contentErrors.empty()) {
        state.SkipWithError("the generated object did not load completely");
        return;
    }
    // records lets the reporter tell the sizes apart; kIsIterationInvariantRate with kInvert turns
    // per_record into time divided by records times iterations, so 1,000 records loading in 2 ms
    // show 2 us.
    state.counters["records"] = static_cast<double>(records);
    // Processor time per record of each kind (states, frames, animation states, scripts).
    state.counters["per_record"] = benchmark::Counter(
        static_cast<double>(records),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Five repetitions of at least half a second each give PerRecordReporter several runs per size to
// take the fastest from.
BENCHMARK(BM_LoadObject)
    ->Arg(kBaseline)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5);

// Keeps the fastest repetition of each size, in processor time: on a shared
// machine wall time and the slower repetitions measure the neighbours, not the
// loader.
class PerRecordReporter : public benchmark::ConsoleReporter {
  public:
    // Colour output only when standard output is a terminal.
    PerRecordReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only plain iteration runs count: aggregates of the repetitions, runs that failed and
            // runs without the records counter are skipped.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto records = run.counters.find("records");
            if (records == run.counters.end()) continue;
            const auto n = static_cast<std::int64_t>(records->second.value);
            // Processor seconds per iteration divided by records, in ns: 1.2 s over 300 iterations
            // of 1,000 records gives 4,000 ns.
            const double perRecordNs = run.cpu_accumulated_time /
                                       static_cast<double>(run.iterations) /
                                       static_cast<double>(n) * 1e9;
            // The first run of a size is stored; later runs keep the smaller value.
            auto [it, inserted] = best_.try_emplace(n, perRecordNs);
            if (!inserted) it->second = std::min(it->second, perRecordNs);
        }
        // The runs are then passed on unchanged, so the console still shows every run.
        ConsoleReporter::ReportRuns(runs);
    }
    double Best(std::int64_t records) const {
        auto it = best_.find(records);
        // NaN marks a size that never ran.
        return it == best_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }

  private:
    std::map<std::int64_t, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    // Object kinds are installed before any benchmark loads a button.
    pimbley::InstallObjectKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PerRecordReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double baseline = reporter.Best(kBaseline);
    const double large = reporter.Best(kLarge);
    // A filtered or skipped size yields NaN from Best, and NaN > 0 is false, so this also catches
    // it.
    if (!(baseline > 0) || !(large > 0)) {
        std::printf("object loading: both sizes must run (use no filter)\n");
        return 1;
    }
    const double ratio = large / baseline;
    std::printf(
        "object loading, per record (fastest repetition): %lld records %.0f ns, %lld records %.0f "
        "ns, "
        "ratio %.2f (allowed %.2f)\n",
        static_cast<long long>(kBaseline), baseline, static_cast<long long>(kLarge), large, ratio,
        kAllowedRatio);
    // The exit status carries the verdict: 0 within the allowed ratio, 1 over it.
    return ratio <= kAllowedRatio ? 0 : 1;
}
