// Floor generation by the real room generator: 200 dungeon floors (zone 0,
// seeds 1 to 200, floors 1 and 3, castle offshoots allowed), built one after
// another in one boot on Mesa under SDL's offscreen driver (the templates
// are read through surfaces, as in the game; the boot's warm-up has cached
// them before the first floor).
//
// The generation's CPU time is what the RoomGen events and the World's step
// take (thread CPU time around each call: growth, shapes, entrances,
// templates, contents with their instances' creates, paths and doors), from
// the World's first step of a floor to the step it leaves build state 5.
// Figures: per floor the median and the worst seed; the frames a floor takes
// (the build is spread over steps: one room per step in build state 4); per
// frame the mean and the worst. The goal is under 100 ms per floor.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "FloorBuilder.h"
#include "GameBoot.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
constexpr int kFloors = 200;

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
    double started = 0;
    double frame = 0;                // generation CPU in the current frame
    double floor = 0;                // generation CPU in the current floor
    std::vector<double> floors;      // per floor
    std::vector<double> frames;      // per frame with generation work
    std::vector<int32_t> floorFrames;
};
Timing s_T;

void Begin(CInstance*) { s_T.started = ThreadCpuMs(); }
void End(CInstance*) {
    const double spent = ThreadCpuMs() - s_T.started;
    s_T.frame += spent;
    s_T.floor += spent;
}

void BM_GenerateDungeonFloor(benchmark::State& state) {
    static std::vector<FloorBuilder::BuiltFloor> built;
    if (built.empty()) {
        const char* timed[] = {"tsl_Object_RoomGen_Create_0", "tsl_Object_RoomGen_Step_0", "tsl_Object_RoomGen_Step_1",
                               "tsl_Object_RoomGen_Step_2", "tsl_Object_World_Step_0"};
        std::map<std::string, GameBoot::Action> before, after;
        for (const char* name : timed) before[name] = Begin, after[name] = End;
        // The frame's end: its generation time is one sample.
        after["tsl_Object_DataInitialiser_Step_1"] = [](CInstance*) {
            if (s_T.frame > 0) s_T.frames.push_back(s_T.frame);
            s_T.frame = 0;
        };
        // The World's step at build state 6 closes the floor (after its own timing).
        const GameBoot::Action worldEnd = after["tsl_Object_World_Step_0"];
        after["tsl_Object_World_Step_0"] = [worldEnd](CInstance* world) {
            worldEnd(world);
            if (SlotReal(world, GameVar::BuildState) == 6) {
                s_T.floors.push_back(s_T.floor);
                s_T.floor = 0;
            }
        };
        std::vector<FloorBuilder::Layout> layouts;
        for (uint32_t seed = 1; seed <= kFloors; ++seed) layouts.push_back({seed, 0, 0, seed % 2 ? 1.0 : 3.0});
        GameBoot::RunBefore(before);
        built = FloorBuilder::BuildFloors(layouts, true, false, nullptr, after);
        for (const auto& f : built) s_T.floorFrames.push_back(f.frames);
        // The backdrop's floor is the first caught; the layouts' follow.
        if (!s_T.floors.empty()) s_T.floors.erase(s_T.floors.begin());
    }
    if (int(built.size()) < kFloors || int(s_T.floors.size()) < kFloors)
        return state.SkipWithError("the floors were not all built");
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(s_T.floors[i++ % s_T.floors.size()] / 1000.0);
    std::vector<double> floors = s_T.floors, frames = s_T.frames;
    std::sort(floors.begin(), floors.end());
    std::sort(frames.begin(), frames.end());
    double frameSum = 0;
    for (double f : frames) frameSum += f;
    std::vector<int32_t> counts = s_T.floorFrames;
    std::sort(counts.begin(), counts.end());
    state.counters["floor_median_ms"] = floors[floors.size() / 2];
    state.counters["floor_worst_ms"] = floors.back();
    state.counters["frames_median"] = counts[counts.size() / 2];
    state.counters["frames_worst"] = counts.back();
    state.counters["frame_mean_ms"] = frameSum / double(frames.size());
    state.counters["frame_worst_ms"] = frames.back();
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_GenerateDungeonFloor)->Iterations(kFloors)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
