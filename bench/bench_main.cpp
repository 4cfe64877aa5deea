// The main of every benchmark program: the program's object kinds are
// installed as the game does at start-up, then Google Benchmark runs.
#include <benchmark/benchmark.h>

#include "app/kind_factory.h"

int main(int argc, char** argv) {
    pimbley::InstallObjectKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
