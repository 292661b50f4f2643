// Variable access through the game-code helpers: a slot variable of self
// read and written in place, a built-in variable by id, a slot of another
// instance by target; and a with-statement over 100,000 instances.
#include <benchmark/benchmark.h>

#include "VmBenchGame.h"

namespace {

using bench_game::SLOT_VX;
using bench_game::SLOT_VY;

// Times `read`(self) summed in a loop, with 100 instances in the room.
template <typename Read>
void ReadLoop(benchmark::State& state, Read read) {
    bench_game::World world;
    world.Populate(100);
    CInstance* self = world.instances[0];
    double sum = 0;
    for (auto _ : state) {
        sum += read(self, world);
        benchmark::DoNotOptimize(sum);
    }
}

// Times `write`(self, d) with a changing d.
template <typename Write>
void WriteLoop(benchmark::State& state, Write write) {
    bench_game::World world;
    world.Populate(1);
    CInstance* self = world.instances[0];
    double d = 0;
    for (auto _ : state) {
        write(self, d);
        d = d > 100 ? 0 : d + 1;
        benchmark::ClobberMemory();
    }
}

void BM_SlotRead(benchmark::State& state) {
    ReadLoop(state, [](CInstance* self, bench_game::World&) { return SlotReal(self, SLOT_VX); });
}
BENCHMARK(BM_SlotRead);

void BM_SlotWrite(benchmark::State& state) {
    WriteLoop(state, [](CInstance* self, double d) { SetSlotReal(self, SLOT_VY, d); });
}
BENCHMARK(BM_SlotWrite);

// The reference: a double field of a plain struct read through a pointer.
struct Plain {
    double vx, vy;
};
void BM_PlainFieldRead(benchmark::State& state) {
    Plain p{1, 2};
    Plain* volatile ptr = &p;
    double sum = 0;
    for (auto _ : state) {
        sum += ptr->vx;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainFieldRead);

void BM_BuiltinRead(benchmark::State& state) {
    ReadLoop(state, [](CInstance* self, bench_game::World&) { return BuiltinReal(self, bench_game::g_VarX.id); });
}
BENCHMARK(BM_BuiltinRead);

void BM_BuiltinWrite(benchmark::State& state) {
    WriteLoop(state, [](CInstance* self, double d) { SetBuiltinReal(self, bench_game::g_VarX.id, d); });
}
BENCHMARK(BM_BuiltinWrite);

void BM_OnTargetRead(benchmark::State& state) {
    ReadLoop(state, [](CInstance*, bench_game::World& world) {
        return OnTargetReal(world.instances[50]->id, SLOT_VX);
    });
}
BENCHMARK(BM_OnTargetRead);

constexpr int32_t INSTANCES = 100000;

// with (Bunny) { vx = -vx }: the object target over 100,000 instances, and
// the same over all instances of the room.
void BM_WithOverInstances(benchmark::State& state) {
    bench_game::World world;
    world.Populate(INSTANCES);
    const int32_t target = state.range(0) == 0 ? bench_game::OBJ_BUNNY : TARGET_ALL;
    CInstance* self = world.instances[0];
    CInstance* other = nullptr;
    for (auto _ : state) {
        for (WithLoop with(self, other, target); with.Next();) SetSlotReal(self, SLOT_VX, -SlotReal(self, SLOT_VX));
    }
    state.counters["ns_per_instance"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * INSTANCES,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WithOverInstances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
