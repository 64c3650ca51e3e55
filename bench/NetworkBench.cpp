// Time of BuildNetwork and FlagEdges on generated roofs, per edge. Every
// iteration builds the network anew from the same planes; the host's
// hotspots and report lines of node insertion are part of the time.
#include "AddOnRunner.hpp"
#include "Host.hpp"
#include "RoofInputs.hpp"
#include "Standin.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// The host keeps its elements and report lines from one iteration to the next, so they are emptied
// before each build. The hotspot count read afterwards is then that of a single build.
void ClearHostOutputs() {
    host::Current().project().elements.clear();
    host::Current().reportWindow().clear();
    standin::ClearDebugLines();
}

void BuildAndFlag(benchmark::State& state, const bench::RoofPlanes& planes) {
    UInt32 edges = 0;
    size_t hotspots = 0;
    bool flagged = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Making the network is kept out of the time. Each iteration needs a new one, because the
        // build works on the network it is given and the old one is freed below.
        PolyNetwork net = bench::MakeNetwork(planes);
        ClearHostOutputs();
        state.ResumeTiming();
        const bool built = BuildNetwork(net);
        flagged = built && FlagEdges(net);
        state.PauseTiming();
        edges = bench::CountEdges(net);
        hotspots = host::Current().project().elements.size();
        // Freed while the clock is paused and whether or not the build succeeded. The edge count
        // has to be taken before this.
        FreeNetwork(net);
        state.ResumeTiming();
    }
    if (!flagged) state.SkipWithError("the network did not build and flag");
    state.counters["planes"] = static_cast<double>(planes.size());
    state.counters["edges"] = edges;
    state.counters["hotspots"] = static_cast<double>(hotspots);
    // The rate is edges times iterations over the time, and kInvert turns it into seconds per
    // edge: 1,000 edges in 2 ms per iteration give 2 microseconds.
    state.counters["per_edge"] = benchmark::Counter(edges, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void CombRoof(benchmark::State& state) {
    // Eleven teeth give 49 planes: 16 of the main wing, glazing included, and 3 for each tooth.
    BuildAndFlag(state, bench::CombRoof(11, true));
}
void CombRoofWithTJunctions(benchmark::State& state) {
    BuildAndFlag(state, bench::CombRoof(11, false));
}
void Estate(benchmark::State& state) {
    // Four planes a house, so the arguments 10, 100 and 1000 mean 40, 400 and 4,000 planes.
    BuildAndFlag(state, bench::Estate(static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(CombRoof)->Unit(benchmark::kMicrosecond);
BENCHMARK(CombRoofWithTJunctions)->Unit(benchmark::kMicrosecond);
BENCHMARK(Estate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    standin::ResetPlatform();
    host::Host host(22);
    // ClearHostOutputs and the counters reach the host through host::Current(), so the scope must
    // outlive the benchmark runs.
    host::HostScope scope(host);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vardel-bench";
    std::filesystem::create_directories(folder);
    host::AddOnProcs procs;
    procs.getExportedFuncAddrs = &GetExportedFuncAddrs;
    procs.setImportedFuncAddrs = &SetImportedFuncAddrs;
    const std::string error = host::StartAddOn(host, procs, (folder / "Vardel.apx").string());
    if (!error.empty()) {
        std::fprintf(stderr, "the add-on did not start: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::StopAddOn(host);
    return 0;
}
