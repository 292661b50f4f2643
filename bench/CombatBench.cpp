// 40 humanoid enemies of the generator's kind chasing and fighting the
// player on one floor: an open 60 x 40 hall with pillars, the enemies set
// on the player (as if it had struck each) from all around, walking the
// motion grid's paths, winding up and punching, the player standing its
// ground; played by the real game module on the null device.
//
// The figure is the thread CPU time of a whole game step (from one frame's
// first event to the next frame's), the minds' path-finding, the swings'
// resolution and the damage included. The goal is under 4 ms a step; the
// creature benchmark's 200 walkers are its neighbour.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Arena.h"
#include "GameBoot.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
constexpr int kEnemies = 40;
constexpr int kFirstTimed = 40, kLastFrame = 160;

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::vector<std::string> Hall() {
    std::vector<std::string> rows(40, std::string(60, '.'));
    for (int x = 0; x < 60; ++x) rows[0][x] = rows[39][x] = '#';
    for (int y = 0; y < 40; ++y) rows[y][0] = rows[y][59] = '#';
    for (int px = 10; px < 60; px += 12)
        for (int py = 8; py < 40; py += 12)
            for (int k = 0; k < 2; ++k) rows[py + k][px] = rows[py + k][px + 1] = '#';
    return rows;
}

struct Timing {
    int frame = 0;
    double started = 0;
    std::vector<double> steps;
    int alive = 0, striking = 0;
};
Timing s_T;

void BM_CombatStep(benchmark::State& state) {
    static bool played = false;
    if (!played) {
        played = true;
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Step_1"] = [](CInstance* host) {
            const double now = ThreadCpuMs();
            ++s_T.frame;
            if (s_T.frame > kFirstTimed) s_T.steps.push_back(now - s_T.started);
            if (s_T.frame == 1) {
                SetSlotReal(host, GameVar::StartedGame, 1);  // the floor stays; no menu
                SetGlobal(GameVar::TimeStutter, 0.0);
                SetGlobal(GameVar::WorldSpeed, 1.0);
                Arena::World(Hall());
                CInstance* player = Arena::Player(host, 30 * 16, 20 * 16 + 8);
                SetSlotReal(player, GameVar::Invinciblity, 1e9);
                for (int k = 0; k < kEnemies; ++k) {
                    const double a = k * 360.0 / kEnemies, r = 60 + (k % 4) * 40;
                    CInstance* e = Arena::Enemy(host, player->x + r * std::cos(a * M_PI / 180),
                                                player->y - r * std::sin(a * M_PI / 180));
                    SetSlotReal(e, GameVar::Target, player->id);
                }
            }
            if (s_T.frame == kLastFrame) {
                s_T.alive = Instance_Number(host, host, GameObject::Character);
                s_T.striking = Instance_Number(host, host, GameObject::Punch);
                Run_RequestGameEnd();
            }
            s_T.started = ThreadCpuMs();
        };
        GameBoot::Run(after, kLastFrame + 4);
    }
    if (s_T.steps.empty()) return state.SkipWithError("the fight never stepped");
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(s_T.steps[i++ % s_T.steps.size()] / 1000.0);
    std::vector<double> steps = s_T.steps;
    std::sort(steps.begin(), steps.end());
    double sum = 0;
    for (double v : steps) sum += v;
    state.counters["step_mean_ms"] = sum / double(steps.size());
    state.counters["step_median_ms"] = steps[steps.size() / 2];
    state.counters["step_worst_ms"] = steps.back();
    state.counters["enemies"] = kEnemies;
    state.counters["creatures_at_end"] = s_T.alive;
    state.counters["punches_at_end"] = s_T.striking;
    state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_CombatStep)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
