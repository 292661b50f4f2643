// The main menu over its backdrop floor, and a run's first frames on floor 1,
// played by the real game module and drawn in its 1280 x 720 window on
// Mesa's software rasteriser under Xvfb.
//
// The game boots as a person starts it: the loading screen while the seed-0
// backdrop floor is built, then the menu over it. Once the loading cover has
// lifted and 60 more frames have passed, 600 frames of the idle menu are
// timed (the backdrop's time control running beneath it). The pointer then
// opens Play and presses Start with the race and class the panel opens with;
// after the fade, floor 1 is built behind the loading cover, and from the
// frame its time control starts, the run's first 600 frames are timed, the
// very first alone too (the floor's first full draw), the player's
// character standing at the floor's start.
//
// A frame is timed from one begin step of the data initialiser to the next
// on a clock that never sleeps: the events, the drawing and the
// presentation. A device that times every call into the OpenGL back end
// splits it into what Mesa takes and the rest, our side (the game code, the
// runtime and the vertex batch).
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <vector>

#include "DisplayBenchMain.h"
#include "FrameReport.h"
#include "GameBoot.h"
#include "ScriptedVisit.h"
#include "TimedDevice.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using namespace ScriptedVisit;
using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 60, kFrames = 600, kMaxFrames = 20000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the whole process (every thread, the rasteriser's
// too), in ms: what a frame costs the machine, less swayed than the wall
// clock by other work sharing it.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Phase {
    std::vector<double> totalMs, mesaMs;
    int drawCalls = 0;
    double cpuAtStart = 0, cpuMs = 0;  // the process's, over the timed frames
};

struct Visit {
    TimedDevice* device = nullptr;
    Phase menu, run;
    Phase* timing = nullptr;  // the phase whose frames are being timed
    int drawCallsAtStart = 0;
    Clock::time_point last{};
    ScriptedVisit::Script script;
};

void StartTiming(Visit& v, Phase& phase) {
    v.timing = &phase;
    v.drawCallsAtStart = Graphics_DrawCallCount;
    phase.cpuAtStart = ProcessCpuMs();
}

// The frame that ends now is added to the phase being timed.
void EndOfFrame(Visit& v, Clock::time_point now) {
    Phase* p = v.timing;
    if (!p) return;
    p->totalMs.push_back(Ms(now - v.last));
    p->mesaMs.push_back(Ms(v.device->spent));
    if (int(p->totalMs.size()) == kFrames) {
        p->drawCalls = Graphics_DrawCallCount - v.drawCallsAtStart;
        p->cpuMs = ProcessCpuMs() - p->cpuAtStart;
        v.timing = nullptr;
    }
}

bool PlayerOnFloor(CInstance* any) {
    if (!First(any, GameObject::TimeControl)) return false;
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::Character); with.Next();)
        if (SlotReal(s, AI) == 1) return true;
    return false;
}

void Plan(Visit& v) {
    ScriptedVisit::Script& s = v.script;
    auto drawX = [](CInstance* any) { return MenuVar(any, DrawX); };
    auto drawY = [](CInstance* any) { return MenuVar(any, DrawY); };
    s.Then([&s](CInstance* self) {  // the cover lifts once the backdrop is built
        if (!(MenuVar(self, FadeIn) <= 1)) return false;
        s.Wait(kWarmupFrames);
        return true;
    });
    s.Then([&v](CInstance*) {
        StartTiming(v, v.menu);
        return true;
    });
    s.Then([&v, drawX, drawY](CInstance* self) {
        if (v.timing) return false;
        Press(drawX(self) + 100, drawY(self) + 140);  // Play
        return true;
    });
    s.Then([&s, drawX, drawY](CInstance* self) {
        Release(drawX(self) + 100, drawY(self) + 140);
        s.Wait(25);  // the panel's slide
        return true;
    });
    s.Then([drawX, drawY](CInstance* self) {
        Press(drawX(self) + 100, drawY(self) + 300);  // Start
        return true;
    });
    s.Then([drawX, drawY](CInstance* self) {
        Release(drawX(self) + 100, drawY(self) + 300);
        return true;
    });
    s.Then([&v](CInstance* self) {  // floor 1 built and its time started
        if (!PlayerOnFloor(self)) return false;
        StartTiming(v, v.run);
        return true;
    });
    s.Then([&v](CInstance*) { return !v.timing; });
}

const Visit& VisitOnce() {
    static Visit* visit = [] {
        auto* v = new Visit;
        Plan(*v);
        GameBoot::RemoveSettings();
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Step_1"] = [v](CInstance* self) {
            const Clock::time_point now = Clock::now();
            if (!v->device && g_GraphicsDevice) g_GraphicsDevice = v->device = new TimedDevice(g_GraphicsDevice, true);
            EndOfFrame(*v, now);
            v->script.Frame(self);
            if (v->device) v->device->spent = {};
            v->last = Clock::now();
        };
        // Mesa through the X server the benchmark runs under.
        GameBoot::Run(after, kMaxFrames, true, "x11");
        return v;
    }();
    return *visit;
}

void Report(benchmark::State& state, const Phase& p) {
    if (int(p.totalMs.size()) < kFrames) return state.SkipWithError("the game ended before the frames were timed");
    ReportFrames(state, p.totalMs, p.mesaMs, p.drawCalls / double(kFrames));
    // The first frame alone: on floor 1, the floor's first full draw.
    state.counters["first_ms"] = p.totalMs[0];
    state.counters["first_our_ms"] = p.totalMs[0] - p.mesaMs[0];
    state.counters["process_cpu_ms"] = p.cpuMs / kFrames;
}

void BM_MenuOverTheBackdrop(benchmark::State& state) { Report(state, VisitOnce().menu); }
void BM_RunFirstFramesOnFloorOne(benchmark::State& state) { Report(state, VisitOnce().run); }
BENCHMARK(BM_MenuOverTheBackdrop)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFirstFramesOnFloorOne)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A screen larger than the window, so that it keeps its 1280 x 720 (on a
    // screen of that size the window is made shorter and the back buffer is
    // stretched onto it, which a person's larger screen does not do).
    return DisplayBench_Main(argc, argv, "1920x1080x24");
}
