// The step event performed on 100,000 instances of one object, in ns per
// instance, beside LÖVE 11.4 calling one update method per object (the
// bunnymark anchor's objects-update mode, run as a child process in the same
// run when `love` and `xvfb-run` are installed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "LoveAnchor.h"
#include "VmBenchGame.h"

namespace {

constexpr int32_t INSTANCES = 100000;

void BM_StepEvent(benchmark::State& state) {
    bench_game::World world(static_cast<int32_t>(state.range(0)));
    const int32_t n = static_cast<int32_t>(state.range(1));
    world.Populate(n);
    for (auto _ : state) bench_game::World::RunStep();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_instance"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// First argument 0: fields of self read and written directly; 1: x and y
// through the built-in variable table by id. Second: the instance count
// (100,000, and small counts that stay in the caches).
BENCHMARK(BM_StepEvent)->Args({0, INSTANCES})->Args({1, INSTANCES})->Args({0, 1000})->Args({0, 50})->Unit(benchmark::kMillisecond);

// The handler alone, called directly on each instance: what the dispatch adds.
void BM_StepHandlerOnly(benchmark::State& state) {
    bench_game::World world(0);
    const int32_t n = static_cast<int32_t>(state.range(0));
    world.Populate(n);
    for (auto _ : state)
        for (CInstance* inst : world.instances) bench_game::tsl_Object_Bunny_Step_0(inst, inst);
    state.counters["ns_per_instance"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepHandlerOnly)->Arg(INSTANCES)->Arg(1000)->Arg(50)->Unit(benchmark::kMillisecond);

// The anchor: its update loop over 100,000 objects, per object, run as a
// child process under Xvfb (software GL), as the anchor's README does it.
void BM_LoveObjectsUpdate(benchmark::State& state) {
    const std::string anchor = LoveAnchor_Find().directory;
    if (anchor.empty() || std::system("command -v xvfb-run >/dev/null") != 0) {
        state.SkipWithError("LÖVE anchor not run: install love and xvfb, or set MARROWEN_LOVE_BUNNYMARK");
        return;
    }
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 BUNNY_FRAMES=600 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' love '" +
                                anchor + "' " + std::to_string(INSTANCES) + " objects-update 2>/dev/null";
    double updateMs = -1;
    for (auto _ : state) {
        FILE* p = popen(command.c_str(), "r");
        char line[1024];
        while (p && std::fgets(line, sizeof line, p)) {
            const char* at = std::strstr(line, "update_ms=");
            if (at) updateMs = std::atof(at + 10);
        }
        if (p) pclose(p);
    }
    if (updateMs < 0) {
        state.SkipWithError("LÖVE anchor ran but printed no figure");
        return;
    }
    state.counters["ns_per_instance"] = updateMs * 1e6 / INSTANCES;
}
BENCHMARK(BM_LoveObjectsUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
