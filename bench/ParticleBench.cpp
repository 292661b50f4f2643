// Particle benchmark: one system of N live particles (one type with a
// colour and an alpha ramp, gravity and a fixed life of 100 steps, an
// emitter streaming N / 100 a step along the bottom edge so that N stay
// alive), updated and drawn every frame in a 1280 x 720 window; side by
// side in the same run with LOVE 11.4's particle system doing the same
// (bench/love-particles), both on Mesa's software rasteriser under Xvfb.
//
// Counters (milliseconds per frame): update_ms the system's update,
// draw_ms its draw into the vertex batch (with the draw calls of batches
// that fill up), present_ms the end of the frame (the last draw calls, the
// rasteriser finishing, the swap), mean_ms whole frames; live the particles
// alive. Ours and LOVE's run at each N in turn, and the max-N benchmark
// searches both sides' largest N whose mean frame stays within 16.667 ms,
// probe by probe in turn.
//
// Also: mp_grid_path's search on the game's 148 x 148 grid with walls.
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "MachineLoad.h"
#include "builtins/MotionGrid.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/Window.h"
#include "resources/Particles.h"
#include "runner/Random.h"

namespace {

constexpr int W = 1280, H = 720;
constexpr int LIFE = 100;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Window() {
    static int made = -1;
    if (made < 0) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        g_WindowConfig.caption = "particles";
        Window_Create(W, H);
        made = g_WindowState.window && Graphics_Init(g_WindowState.window, W, H, 0) ? 1 : 0;
        Particle_SetRandomSource({Random_Real, Random_IntBelow});
    }
    return made == 1;
}

struct Scene {
    int32_t system = -1;
    explicit Scene(int n) {
        Random_SetSeed(12345);
        system = Particle_SystemCreate(-1, true);
        const int32_t t = Particle_TypeCreate();
        Particle_TypeShape(t, PT_SHAPE_DISK);
        Particle_TypeSize(t, 0.15f, 0.15f, 0, 0);
        Particle_TypeLife(t, LIFE, LIFE);
        Particle_TypeSpeed(t, 2, 4, 0, 0);
        Particle_TypeDirection(t, 45, 135, 0, 0);
        Particle_TypeGravity(t, 0.15f, 270);
        Particle_TypeColor2(t, 0x0080FF, 0x0000FF);  // orange to red
        Particle_TypeAlpha2(t, 1, 0);
        const int32_t e = Particle_EmitterCreate(system);
        Particle_EmitterRegion(system, e, 0, W, H - 15, H - 5, 0, 0);
        Particle_EmitterStream(system, e, t, n / LIFE);
    }
    ~Scene() { Particle_FreeAll(); }
};

struct Frame {
    double updateMs = 0, drawMs = 0, presentMs = 0, totalMs = 0;
};

Frame RunFrame(const Scene& s) {
    Frame f;
    const auto t0 = Clock::now();
    Particle_SystemUpdate(s.system);
    const auto t1 = Clock::now();
    Graphics_StartFrame();
    // Colour, depth and stencil, as the room drawing clears: the frame is
    // then drawn straight into the window's own buffer.
    Graphics_Clear(0xFF402020, 1.0f, 0, 7);
    Particle_SystemDraw(s.system);
    const auto t2 = Clock::now();
    Graphics_EndFrame(true);
    Window_ProcessMessages();
    const auto t3 = Clock::now();
    f.updateMs = Ms(t1 - t0);
    f.drawMs = Ms(t2 - t1);
    f.presentMs = Ms(t3 - t2);
    f.totalMs = Ms(t3 - t0);
    return f;
}

double OurMeanMs(int n, int frames) {
    Scene s(n);
    for (int i = 0; i < LIFE + 20; ++i) RunFrame(s);
    double total = 0;
    for (int i = 0; i < frames; ++i) total += RunFrame(s).totalMs;
    return total / frames;
}

void BM_Particles(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    Scene s(static_cast<int>(state.range(0)));
    for (int i = 0; i < LIFE + 20; ++i) RunFrame(s);
    Frame sum;
    for (auto _ : state) {
        const Frame f = RunFrame(s);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.updateMs += f.updateMs;
        sum.drawMs += f.drawMs;
        sum.presentMs += f.presentMs;
        sum.totalMs += f.totalMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["live"] = Particle_Count(s.system);
    state.counters["update_ms"] = sum.updateMs / n;
    state.counters["draw_ms"] = sum.drawMs / n;
    state.counters["present_ms"] = sum.presentMs / n;
    state.counters["mean_ms"] = sum.totalMs / n;
}

// The LOVE peer: one run; false when it cannot run.
const char* LoveMissing() { return LoveGame_Installed() ? nullptr : "love is not installed (scripts/deps.sh bench)"; }

bool LoveRun(int n, int frames, double* mean, double* update, double* draw, double* present, double* live) {
    if (LoveMissing()) return false;
    const std::string cmd = LoveGame_Command(LoveGame_Beside("love-particles"), "PART_FRAMES=" + std::to_string(frames),
                                             std::to_string(n));
    return LoveGame_Read(cmd, "PARTICLES",
                         {{" mean_ms=", mean},
                          {" update_ms=", update},
                          {" draw_ms=", draw},
                          {" present_ms=", present},
                          {" live=", live}});
}

void BM_LoveParticles(benchmark::State& state) {
    double mean = 0, update = 0, draw = 0, present = 0, live = 0;
    for (auto _ : state) {
        if (!LoveRun(static_cast<int>(state.range(0)), 300, &mean, &update, &draw, &present, &live)) {
            state.SkipWithError(LoveMissing() ? LoveMissing() : "the LOVE peer ran but gave no figure");
            return;
        }
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["live"] = live;
    state.counters["update_ms"] = update;
    state.counters["draw_ms"] = draw;
    state.counters["present_ms"] = present;
    state.counters["mean_ms"] = mean;
}

// Both searches in one run, a probe of ours then a probe of LOVE's, so that
// a change in the machine's load falls on both; each probe is the median of
// three runs.
void BM_ParticlesMaxN60SideBySide(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    constexpr int kSamples = 3;
    bench::MachineLoad load;
    const double loadBefore = bench::MachineLoad::LoadAverage();
    LoveAnchor_MaxNSearch ours, love;
    const bool loveRuns = !LoveMissing();
    for (auto _ : state) {
        while (!ours.Done() || (loveRuns && !love.Done())) {
            if (!ours.Done()) {
                const int n = ours.Next();
                ours.Record(LoveAnchor_MedianOf(kSamples, [&] { return OurMeanMs(n, 60); }));
            }
            if (loveRuns && !love.Done()) {
                const int n = love.Next();
                love.Record(LoveAnchor_MedianOf(kSamples, [&] {
                    double mean, u, d, p, l;
                    return LoveRun(n, 120, &mean, &u, &d, &p, &l) ? mean : -1.0;
                }));
            }
        }
    }
    state.counters["max_n_60fps"] = ours.Result();
    if (loveRuns && love.Result() > 0) {
        state.counters["love_max_n_60fps"] = love.Result();
        state.counters["ratio"] = static_cast<double>(ours.Result()) / love.Result();
    } else {
        std::fprintf(stderr, "%s\n", LoveMissing() ? LoveMissing() : "the LOVE peer ran but gave no figure");
    }
    state.counters["others_busy"] = load.OthersBusy();
    state.counters["loadavg"] = (loadBefore + bench::MachineLoad::LoadAverage()) / 2;
}

// ------------------------------------------------------------ grid paths
// The game's grid: 148 x 148 cells of 16 pixels, walls of rooms and
// corridors: every eighth row and column blocked except for doors, plus
// scattered blocked cells off the lines through the doors, so that every
// room is reached. Paths run from cell (4, 4) to cell (140, 140).
CGrid* GameGrid() {
    static int32_t id = -1;
    if (id < 0) {
        id = MotionGrid_Create(0, 0, 148, 148, 16, 16);
        CGrid* g = MotionGrid_Get(id);
        std::mt19937 rng(42);
        for (int32_t c = 0; c < 148; ++c)
            for (int32_t r = 0; r < 148; ++r) {
                const bool wall = (c % 8 == 0 && r % 8 != 4) || (r % 8 == 0 && c % 8 != 4);
                const bool throughDoors = c % 8 == 4 || r % 8 == 4;
                if (wall || (rng() % 10 == 0 && !throughDoors)) g->AddCell(c, r);
            }
    }
    return MotionGrid_Get(id);
}

void BM_GridPath(benchmark::State& state) {
    CGrid* g = GameGrid();
    std::vector<GridPoint> points;
    bool found = false;
    const bool diagonal = state.range(0) != 0;
    for (auto _ : state) {
        points.clear();
        found = g->FindPath(4 * 16 + 8, 4 * 16 + 8, 140 * 16 + 8, 140 * 16 + 8, diagonal, &points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["found"] = found;
    state.counters["points"] = static_cast<double>(points.size());
}

// The same search written plainly: a breadth-first walk with a std::queue
// and a separate distance array, the path read back by descending
// distances.
void BM_GridPathPlainBfs(benchmark::State& state) {
    CGrid* g = GameGrid();
    const int32_t cols = g->columns, rows = g->rows;
    std::vector<int32_t> dist;
    std::vector<GridPoint> points;
    for (auto _ : state) {
        dist.assign(static_cast<size_t>(cols) * rows, 0);
        std::queue<int32_t> q;
        const int32_t start = 4 * rows + 4, goal = 140 * rows + 140;
        dist[start] = 1;
        q.push(start);
        while (!q.empty()) {
            const int32_t cell = q.front();
            q.pop();
            if (cell == goal) break;
            const int32_t c = cell / rows, r = cell % rows;
            const int32_t next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= cols || n[1] >= rows) continue;
                const int32_t k = n[0] * rows + n[1];
                if (g->cells[k] != 0 || dist[k] != 0) continue;
                dist[k] = dist[cell] + 1;
                q.push(k);
            }
        }
        points.clear();
        for (int32_t cell = goal; dist[cell] > 1;) {
            const int32_t c = cell / rows, r = cell % rows;
            points.push_back({static_cast<float>(c * 16 + 8), static_cast<float>(r * 16 + 8)});
            const int32_t next[4] = {cell - rows, cell + rows, cell - 1, cell + 1};
            for (int32_t k : next)
                if (k >= 0 && k < cols * rows && dist[k] == dist[cell] - 1) {
                    cell = k;
                    break;
                }
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = static_cast<double>(points.size());
}

// Ours and LOVE's at each N in turn, so that both see the same load.
const bool kRegistered = [] {
    for (int n : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_Particles", BM_Particles)
            ->Arg(n)
            ->Iterations(120)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoveParticles", BM_LoveParticles)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(BM_ParticlesMaxN60SideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPathPlainBfs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return DisplayBench_Main(argc, argv); }
