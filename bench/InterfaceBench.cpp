// The interface helpers' share of a busy fight's frame, played by the real
// game module on the null device: 40 damage numbers (their steps, which
// merge and push one another, and their draws), the floating bars of 60
// hurt creatures, two pick-up notices, a full tooltip (its 25 outline
// passes), two speech bubbles, a warning circle and arc, and two
// announcements.
//
// The figure is the thread CPU time of those events and scripts in a frame.
// The goal is under 1.5 ms a frame, so that the helpers keep their share of
// a 60 fps frame on 2 cores.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "GameBoot.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
constexpr int kNumbers = 40, kCreatures = 60, kFirstTimed = 4, kLastFrame = 40;

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

using Script = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);
void Call(Script script, CInstance* self, std::vector<LocalValue> args) {
    std::vector<RValue*> argv;
    for (LocalValue& v : args) argv.push_back(&v);
    LocalValue result;
    script(self, self, &result, static_cast<int32_t>(argv.size()), argv.data());
}

void ForEach(CInstance* host, int32_t object, int32_t kind, int32_t number) {
    std::vector<CInstance*> all;
    CInstance *s = host, *o = host;
    for (WithLoop with(s, o, object); with.Next();) all.push_back(s);
    for (CInstance* inst : all) Event_PerformObject(inst, inst, object, kind, number);
}

struct Frames {
    int frame = 0;
    std::vector<double> ms;
    CInstance* bars = nullptr;
    CInstance* announcer = nullptr;
};
Frames s_F;

void SetUp(CInstance* host) {
    using namespace GameVar;
    SetGlobal(WorldSpeed, 1.0);
    for (int k = 0; k < kCreatures; ++k) {
        CInstance* c = Instance_FindById(CallBuiltin(host, host, Fn::instance_create, 40.0 + (k % 10) * 24,
                                                     60.0 + (k / 10) * 30, GameObject::Character)
                                             .Int());
        for (auto [slot, v] : {std::pair{Health, 3.0 + k % 7},
                               {HealthMax, 10.0},
                               {Energy, 4.0},
                               {EnergyMax, 10.0},
                               {ArmourValue, 2.0},
                               {ArmourValueMax, 6.0},
                               {Spirit, 1.0},
                               {Team, double(k % 2)},
                               {EnergyAsHealth, 0.0},
                               {Animated, 0.0}})
            SetSlotReal(c, slot, v);
    }
    s_F.bars = Instance_FindById(Instance_CreateId(0, 0, GameObject::FloatingHealthbars));
    CInstance *s = host, *o = host;
    for (WithLoop with(s, o, GameObject::Anouncer); with.Next();) s_F.announcer = s;
    Call(tsl_Script_CreateAnouncement, host, {"Floor 2: the sewers"});
    Call(tsl_Script_CreateAnouncement, host, {"You feel stronger."});
}

void Frame(CInstance* host) {
    using namespace GameVar;
    // New blows land every frame; older numbers live out their 60 steps.
    for (int k = 0; k < kNumbers / 20; ++k)
        Call(tsl_Script_CreateDamageNumber, host,
             {double(3 + k), 100.0 + (s_F.frame % 7) * 9, 100.0 + k * 5, "", 255.0});
    if (s_F.frame % 20 == 0)
        Call(tsl_Script_CreateItemPickup, host, {double(GameSprite::exp_orb_spr), 0.0, 120.0, 90.0});
    ForEach(host, GameObject::DamageNumber, EVENT_STEP, 0);
    ForEach(host, GameObject::ItemPickUp, EVENT_STEP, 0);
    Event_PerformObject(s_F.announcer, s_F.announcer, GameObject::Anouncer, EVENT_STEP, 0);
    Event_PerformObject(s_F.bars, s_F.bars, GameObject::FloatingHealthbars, EVENT_DRAW, 0);
    Call(tsl_Script_DrawWarningCircle, host, {200.0, 120.0, 0.6, 1.0, 40.0});
    Call(tsl_Script_DrawWarningArc, host, {260.0, 120.0, 0.6, 1.0, 90.0, 0.0, 20.0, 60.0});
    ForEach(host, GameObject::DamageNumber, EVENT_DRAW, 73);
    ForEach(host, GameObject::ItemPickUp, EVENT_DRAW, 73);
    CallBuiltin(host, host, Fn::draw_set_font, 1.0);
    for (double x : {150.0, 250.0})
        Call(
            tsl_Script_DrawSpeechBubble, host,
            {"[scary]SURPRISE [scary]BEAM, you are [c_red]done for", x, 80.0, 120.0, "c_default", 99.0, 0.0});
    Call(tsl_Script_ForceTooltip, host,
         {"A plain blade.##- Swing it.#- Swing it harder.", "Iron sword", 16777215.0, "Keybind: E",
          12632256.0, "Rank 1 skill", 12632256.0, "5 Energy", 4235519.0});
    Call(tsl_Script_DrawToolTip, host, {});
    Event_PerformObject(s_F.announcer, s_F.announcer, GameObject::Anouncer, EVENT_DRAW, 73);
}

void BM_InterfaceFrame(benchmark::State& state) {
    static bool played = false;
    if (!played) {
        played = true;
        GameBoot::Run({{"tsl_Script_MenuStart", [](CInstance* host) { SetUp(host); }},
                       {"tsl_Object_DataInitialiser_Step_1",
                        [](CInstance* host) {
                            if (!s_F.bars) return;
                            ++s_F.frame;
                            const double start = ThreadCpuMs();
                            Frame(host);
                            if (s_F.frame > kFirstTimed) s_F.ms.push_back(ThreadCpuMs() - start);
                            if (s_F.frame == kLastFrame) Run_RequestGameEnd();
                        }}},
                      400);
    }
    if (s_F.ms.empty()) return state.SkipWithError("the interface frames never ran");
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(s_F.ms[i++ % s_F.ms.size()] / 1000.0);
    std::vector<double> ms = s_F.ms;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["frame_mean_ms"] = sum / double(ms.size());
    state.counters["frame_median_ms"] = ms[ms.size() / 2];
    state.counters["frame_worst_ms"] = ms.back();
    state.counters["goal_ms"] = 1.5;
}
BENCHMARK(BM_InterfaceFrame)->Iterations(36)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
