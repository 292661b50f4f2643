// 200 creatures on one floor: player characters of the full object chain
// (mover, mind, body, classes, inventory, character; a human body with the
// Fighter's kit), half of them on another team so that overlapping ones
// are pushed apart, all walking down and right by held keys over an open
// 60 x 40 floor, played by the real game module on the null device.
//
// The figure is the thread CPU time of the creatures' events in a step:
// their begin steps, steps, end steps and the separation events, the
// parents' handlers inside them included, summed over the step; the
// runtime's own event walk and the collision search are outside it. The
// goal is under 2 ms a step, so a crowded floor keeps 60 fps on 2 cores.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "GameBoot.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/classes/ClassTable.h"
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
constexpr int kCreatures = 200;
constexpr int kFirstTimed = 4, kLastFrame = 46;  // the menu takes over at frame 52
constexpr int kWidth = 60, kHeight = 40, kCell = 16;

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
    int frame = 0;
    int depth = 0;  // the creatures' handlers nest (each runs its parent's)
    double started = 0, step = 0;
    std::vector<double> steps;
};
Timing s_T;

void LayOpenFloor() {
    using namespace GameVar;
    SetGlobal(WorldWidth, double(kWidth));
    SetGlobal(WorldHeight, double(kHeight));
    for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t y = 0; y < kHeight; ++y) {
            const bool wall = x < 2 || y < 2 || x >= kWidth - 3 || y >= kHeight - 3;
            SetElement(Global(World_Data), x, y, wall ? 1.0 : 0.0);
            SetElement(Global(Floor_Data), x, y, wall ? 21.0 : 4.0);
        }
}

void Spawn(CInstance* host, double x, double y, double team) {
    using namespace GameVar;
    const double id = CallBuiltin(host, host, Fn::instance_create, x, y, GameObject::Character).Real();
    CallScript(host, host, GameScript::SetUp_Human, id, 1.0);
    CallScript(host, host, GameScript::SetUp_Player, id);
    CallScript(host, host, GameScript::SetUp_Swordsman, id);
    SetSlotReal(Instance_FindById(int32_t(id)), Team, team);
}

void Begin(CInstance*) {
    if (s_T.depth++ == 0) s_T.started = ThreadCpuMs();
}
void End(CInstance*) {
    if (--s_T.depth == 0) s_T.step += ThreadCpuMs() - s_T.started;
}

void BM_CreaturesStep(benchmark::State& state) {
    static bool played = false;
    if (!played) {
        played = true;
        const char* timed[] = {"tsl_Object_Character_Step_1", "tsl_Object_Character_Step_0",
                               "tsl_Object_Inventory_Step_2", "tsl_Object_Movement_Collision_29"};
        std::map<std::string, GameBoot::Action> before, after;
        for (const char* name : timed) before[name] = Begin, after[name] = End;
        after["tsl_Object_DataInitialiser_Step_1"] = [](CInstance* host) {
            ++s_T.frame;
            if (s_T.frame == 1) {
                SetGlobal(GameVar::WorldSpeed, 1.0);
                LayOpenFloor();
                // A crowd in a block, 6 pixels apart: many overlap from the start.
                for (int k = 0; k < kCreatures; ++k)
                    Spawn(host, 6 * kCell + (k % 20) * 6.0, 6 * kCell + (k / 20) * 6.0, k % 2);
                Input_OnKeyDown(int(GlobalReal(GameVar::RIGHTKEY)), false);
                Input_OnKeyDown(int(GlobalReal(GameVar::DOWNKEY)), false);
            }
            if (s_T.frame > kFirstTimed) s_T.steps.push_back(s_T.step);
            s_T.step = 0;
            if (s_T.frame == kLastFrame) Run_RequestGameEnd();
        };
        GameBoot::RunBefore(before);
        GameBoot::Run(after, kLastFrame + 4);
    }
    if (s_T.steps.empty()) return state.SkipWithError("the creatures never stepped");
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(s_T.steps[i++ % s_T.steps.size()] / 1000.0);
    std::vector<double> steps = s_T.steps;
    std::sort(steps.begin(), steps.end());
    double sum = 0;
    for (double v : steps) sum += v;
    state.counters["step_mean_ms"] = sum / double(steps.size());
    state.counters["step_median_ms"] = steps[steps.size() / 2];
    state.counters["step_worst_ms"] = steps.back();
    state.counters["creatures"] = kCreatures;
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_CreaturesStep)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
