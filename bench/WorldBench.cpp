// A full floor played by the real game module and drawn each frame through
// its view (640 x 360 of the room scaled to a 1280 x 720 window), on Mesa's
// software rasteriser under Xvfb, with 500 moving instances.
//
// The floor is 148 x 148 cells laid in place of the generator's (whose
// issue is not built yet): rooms of 11 x 11 cells walled in hard, castle and
// pipe walls with doorways, their floors stone, dirt, edged stone and
// carpet, each with a 4 x 4 pool of water, lava, puddle or mana water and
// some with a ledge. Once the World has started the floor, the view sweeps
// across the whole room at 3 pixels a frame on each axis, and 500 coins
// bounce about inside it, their depth following their height so that they
// sort against the ground and the wall rows as creatures do.
//
// A frame is timed from one World step to the next, on a clock that never
// sleeps: the events, the drawing and the presentation. A device that
// times every call into the OpenGL back end splits it into what Mesa takes
// and the rest, our side (the game code, the runtime and the vertex batch).
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "DisplayBenchMain.h"
#include "FrameReport.h"
#include "GameBoot.h"
#include "TimedDevice.h"
#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "runner/Runner.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using Clock = std::chrono::steady_clock;

constexpr int kCells = 148, kCell = 16, kRoom = 12;  // a room: 11 x 11 cells and its wall
constexpr int kViewW = 640, kViewH = 360;
constexpr int kInstances = 500, kWarmupFrames = 60, kFrames = 600;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void LayFullFloor() {
    const double walls[] = {1, 15, 11};          // hard, castle, pipe
    const double floors[] = {14, 5, 17, 19};     // stone, dirt, edged stone, carpet
    const double liquids[] = {3, 0, 1, 2};       // water, lava, puddle, mana water
    for (int y = 1; y < kCells - 1; ++y)
        for (int x = 1; x < kCells - 1; ++x) {
            const int bx = (x - 1) / kRoom, by = (y - 1) / kRoom, lx = (x - 1) % kRoom, ly = (y - 1) % kRoom;
            const int block = bx + by * 13;
            double world = 0, wall = 0, floor = floors[block % 4];
            if ((lx == 0 || ly == 0) && lx != 6 && ly != 6) {
                world = 2, wall = walls[block % 3], floor = 14;
            } else if (lx >= 4 && lx <= 7 && ly >= 4 && ly <= 7) {
                floor = liquids[(block / 2) % 4];
            } else if (block % 5 == 0 && ly == 10 && lx >= 2 && lx <= 9) {
                world = 1, floor = 21;
            }
            SetElement(Global(World_Data), x, y, world);
            SetElement(Global(Wall_Data), x, y, wall);
            SetElement(Global(Floor_Data), x, y, floor);
        }
}

struct Mover {
    int32_t id;
    double x, y, vx, vy;  // in the view
};

struct Run {
    TimedDevice* device = nullptr;
    int startedAt = -1, frame = 0;
    Clock::time_point last{};
    std::vector<Mover> movers;
    std::vector<double> totalMs, mesaMs;
    int drawCallsAtStart = 0, drawCalls = 0;
};

// The view's corner on frame `f`: a sweep to and fro across the room.
double Sweep(int f, int span) {
    const int p = (f * 3) % (2 * span);
    return p < span ? p : 2 * span - p;
}

void MoveTheView(Run& r, CInstance* world) {
    const int f = r.frame - r.startedAt;
    const double vx = Sweep(f, kCells * kCell - kViewW), vy = Sweep(f * 7 / 5, kCells * kCell - kViewH);
    SetBuiltinReal(world, BuiltinVar::view_xview.id, vx, 0);
    SetBuiltinReal(world, BuiltinVar::view_yview.id, vy, 0);
    for (Mover& m : r.movers) {
        m.x += m.vx, m.y += m.vy;
        if (m.x < 0 || m.x > kViewW) m.vx = -m.vx, m.x = std::clamp(m.x, 0.0, double(kViewW));
        if (m.y < 0 || m.y > kViewH) m.vy = -m.vy, m.y = std::clamp(m.y, 0.0, double(kViewH));
        if (CInstance* c = Instance_FindById(m.id)) {
            c->x = float(vx + m.x), c->y = float(vy + m.y);
            SetBuiltinReal(c, BuiltinVar::depth.id, -c->y);
        }
    }
}

void Start(Run& r, CInstance* world) {
    r.startedAt = r.frame;
    CInstance *s = world, *o = world;
    for (WithLoop with(s, o, GameObject::Camera); with.Next();) SetSlotReal(s, DisableScrolling, 1);
    uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < kInstances; ++i) {
        Mover m{};
        m.x = next() % kViewW, m.y = next() % kViewH;
        m.vx = double(next() % 500) / 100 - 2.5, m.vy = double(next() % 500) / 100 - 2.5;
        m.id = Instance_CreateId(0, 0, GameObject::Coin);
        r.movers.push_back(m);
    }
}

void WorldStep(Run& r, CInstance* world) {
    WorldStandIns::GiveCreaturesTheirUnwrittenState(world);
    ++r.frame;
    const Clock::time_point now = Clock::now();
    if (r.startedAt < 0 && SlotReal(world, BuildState) == 10) Start(r, world);
    if (r.startedAt < 0) return;
    const int measured = r.frame - r.startedAt - kWarmupFrames;
    if (measured == 0) r.drawCallsAtStart = Graphics_DrawCallCount;
    if (measured > 0) {
        r.totalMs.push_back(Ms(now - r.last));
        r.mesaMs.push_back(Ms(r.device->spent));
    }
    if (measured == kFrames) {
        r.drawCalls = Graphics_DrawCallCount - r.drawCallsAtStart;
        Run_RequestGameEnd();
    }
    MoveTheView(r, world);
    r.device->spent = {};
    r.last = Clock::now();
}

void BM_FullFloorWith500MovingInstances(benchmark::State& state) {
    static Run r;
    static bool ran = false;
    if (!ran) {
        ran = true;
        std::map<std::string, GameBoot::Action> after = WorldStandIns::Hooks(LayFullFloor);
        after["tsl_Object_World_Create_0"] = [](CInstance*) {
            if (!r.device) g_GraphicsDevice = r.device = new TimedDevice(g_GraphicsDevice, true);
        };
        after["tsl_Object_World_Step_0"] = [](CInstance* self) { WorldStep(r, self); };
        // Mesa through the X server the benchmark runs under.
        GameBoot::Run(after, 100000, true, "x11");
    }
    if (int(r.totalMs.size()) < kFrames) return state.SkipWithError("the floor never started or the game ended early");
    ReportFrames(state, r.totalMs, r.mesaMs, r.drawCalls / double(kFrames));
}
BENCHMARK(BM_FullFloorWith500MovingInstances)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return DisplayBench_Main(argc, argv); }
