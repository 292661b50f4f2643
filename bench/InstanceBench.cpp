// Creating and destroying 100,000 instances the way a room does: the
// instance (object lists, defaults), the instance-id table and the room's
// depth-ordered list; then the reverse.
#include <benchmark/benchmark.h>

#include "VmBenchGame.h"

namespace {

constexpr int32_t INSTANCES = 100000;

void BM_CreateDestroy(benchmark::State& state) {
    bench_game::World world;
    for (auto _ : state) {
        for (int32_t i = 0; i < INSTANCES; ++i) world.instances.push_back(world.Create(i % 1280, i % 720));
        world.Clear();
    }
    state.counters["ns_per_instance"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * INSTANCES,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateDestroy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
