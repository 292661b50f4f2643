// Sprite bunnymark: N sprites of the anchor's own 26 x 37 image (its
// bunny.png) in a 1280 x 720 window, with the anchor's motion (positions
// anywhere, x speeds 0..10, y speeds -5..5, gravity 0.5, a bounce off each
// edge and a random kick on half of the floor bounces), one page-item draw
// each (batched by the vertex batch) after a clear of the window as the
// room drawing clears it, then a present; side by side in the same run with
// the LOVE 11.4 bunnymark of the anchors folder, both on Mesa's software
// rasteriser under Xvfb, both with alpha blending and linear filtering.
//
// Counters (milliseconds per frame): update_ms the simulation, draw_ms our
// side of the draws (page-item quads into the batch), mesa_ms the time spent
// inside the OpenGL device (vertex upload, draw calls, present and the
// rasteriser finishing; present_ms the present alone), mean_ms whole frames
// (the window's events included, as LOVE's frames include its event pump).
// N = 0 is the empty frame: a clear and a present.
//
// The max-N benchmark searches the largest N whose mean frame stays within
// 16.667 ms for us and for LOVE in turn, a probe of each alternately, every
// probe the median of three runs; others_busy is how many processors other
// work kept busy meanwhile.
//
// Without a DISPLAY the program runs itself again under xvfb-run. For the
// two-core figures run it as `taskset -c 0,1 env LP_NUM_THREADS=2 ...`; the
// window path can be turned off with MARROWEN_GL_PRESENT=texture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "MachineLoad.h"
#include "TimingDevice.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "platform/GraphicsDevice.h"

namespace {

constexpr int W = 1280, H = 720;
constexpr int kSpriteW = 26, kSpriteH = 37;
// The anchor's background colour (0.2, 0.35, 0.25) as the runtime's colour
// words (blue in the high byte).
constexpr uint32_t kBackground = 0xFF405933;

using bench::Clock;
using bench::Ms;
using bench::TimingDevice;

struct Bunny {
    float x, y, vx, vy;
};

struct Scene {
    bool ready = false;
    TimingDevice* timing = nullptr;
    TPageEntry item{};
    int texture = -1;
    float maxX = 0, maxY = 0;
};

Scene& TheScene() {
    static Scene s;
    if (s.ready) return s;
    s.ready = true;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    g_WindowConfig.caption = "bunnymark";
    Window_Create(W, H);
    if (!g_WindowState.window || !Graphics_Init(g_WindowState.window, W, H, 0)) return s;
    s.timing = new TimingDevice(g_GraphicsDevice);
    g_GraphicsDevice = s.timing;
    // As the anchor draws: alpha blending (the default) and linear filtering.
    Texture_SetInterpolation(true);
    // The anchor's sprite on a 64 x 64 page, transparent around it.
    int w = 0, h = 0;
    uint32_t* image = nullptr;
    if (const std::string& dir = LoveAnchor_Find().directory; !dir.empty()) {
        std::ifstream f(dir + "/bunny.png", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (!bytes.empty()) image = Image_Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), &w, &h);
    }
    if (!image || w > 64 || h > 64) {
        std::fprintf(stderr, "bunnymark: the anchor's bunny.png could not be read; a made sprite stands in\n");
        if (image) Memory_Free(image);
        image = nullptr;
        w = kSpriteW;
        h = kSpriteH;
    }
    std::vector<uint32_t> page(64 * 64, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page[y * 64 + x] = image ? image[y * w + x]
                                     : (x > 0 && y > 0 && x < w - 1) ? 0xFFF8F8FCu : 0u;
    if (image) Memory_Free(image);
    s.texture = Texture_CreateFromData(64, 64, reinterpret_cast<uint8_t*>(page.data()), 64 * 64 * 4);
    const auto w16 = static_cast<int16_t>(w), h16 = static_cast<int16_t>(h);
    s.item = {0, 0, w16, h16, 0, 0, w16, h16, w16, h16, static_cast<int16_t>(s.texture)};
    s.maxX = static_cast<float>(W - w);
    s.maxY = static_cast<float>(H - h);
    return s;
}

struct Frame {
    double updateMs = 0, drawMs = 0, mesaMs = 0, presentMs = 0, totalMs = 0;
};

// The anchor's step: gravity, bounce off the edges, a random kick on half
// of the floor bounces.
void Update(const Scene& s, std::vector<Bunny>& bunnies, std::mt19937& rng) {
    const float maxX = s.maxX, maxY = s.maxY;
    std::uniform_real_distribution<float> kick(0.0f, 1.0f);
    for (Bunny& b : bunnies) {
        float x = b.x + b.vx, y = b.y + b.vy;
        float vy = b.vy + 0.5f;
        if (x > maxX) {
            b.vx = -b.vx;
            x = maxX;
        } else if (x < 0) {
            b.vx = -b.vx;
            x = 0;
        }
        if (y > maxY) {
            vy *= -0.85f;
            y = maxY;
            if (kick(rng) > 0.5f) vy -= kick(rng) * 6.0f;
        } else if (y < 0) {
            vy = 0;
            y = 0;
        }
        b.x = x;
        b.y = y;
        b.vy = vy;
    }
}

Frame RunFrame(Scene& s, std::vector<Bunny>& bunnies, std::mt19937& rng) {
    Frame f;
    double mesa0 = s.timing->spentMs, present0 = s.timing->presentMs;
    auto t0 = Clock::now();
    Update(s, bunnies, rng);
    auto t1 = Clock::now();
    Graphics_StartFrame();
    Graphics_Clear(kBackground, 1.0f, 0, 7);
    for (const Bunny& b : bunnies) Texture_DrawPageItem(&s.item, b.x, b.y);
    auto t2 = Clock::now();
    double mesaInDraw = s.timing->spentMs - mesa0;
    Graphics_EndFrame(true);
    Window_ProcessMessages();
    auto t3 = Clock::now();
    f.updateMs = Ms(t1 - t0);
    f.drawMs = Ms(t2 - t1) - mesaInDraw;
    f.mesaMs = s.timing->spentMs - mesa0;
    f.presentMs = s.timing->presentMs - present0;
    f.totalMs = Ms(t3 - t0);
    return f;
}

// The anchor's start: positions anywhere the sprite fits, x speeds 0..10,
// y speeds -5..5, from one seeded stream.
std::vector<Bunny> MakeBunnies(const Scene& s, int n) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Bunny> b(static_cast<size_t>(n));
    for (Bunny& x : b) {
        x.x = unit(rng) * s.maxX;
        x.y = unit(rng) * s.maxY;
        x.vx = unit(rng) * 10.0f;
        x.vy = unit(rng) * 10.0f - 5.0f;
    }
    return b;
}

double OurMeanMs(Scene& s, int n, int frames, int warmup) {
    std::vector<Bunny> bunnies = MakeBunnies(s, n);
    std::mt19937 rng(7);
    for (int i = 0; i < warmup; ++i) RunFrame(s, bunnies, rng);
    double total = 0;
    for (int i = 0; i < frames; ++i) total += RunFrame(s, bunnies, rng).totalMs;
    return total / frames;
}

void BM_Bunnymark(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.timing) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    bench::MachineLoad load;
    std::vector<Bunny> bunnies = MakeBunnies(s, static_cast<int>(state.range(0)));
    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) RunFrame(s, bunnies, rng);
    Frame sum;
    std::vector<double> frames;
    Graphics_DrawCallCount = 0;
    for (auto _ : state) {
        Frame f = RunFrame(s, bunnies, rng);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.updateMs += f.updateMs;
        sum.drawMs += f.drawMs;
        sum.mesaMs += f.mesaMs;
        sum.presentMs += f.presentMs;
        sum.totalMs += f.totalMs;
        frames.push_back(f.totalMs);
    }
    double n = static_cast<double>(state.iterations());
    std::sort(frames.begin(), frames.end());
    state.counters["update_ms"] = sum.updateMs / n;
    state.counters["draw_ms"] = sum.drawMs / n;
    state.counters["our_ms"] = (sum.updateMs + sum.drawMs) / n;
    state.counters["mesa_ms"] = sum.mesaMs / n;
    state.counters["present_ms"] = sum.presentMs / n;
    state.counters["mean_ms"] = sum.totalMs / n;
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["drawcalls"] = Graphics_DrawCallCount / n;
    state.counters["others_busy"] = load.OthersBusy();
}

// One run of the LOVE bunnymark; false when it cannot run.
bool LoveRun(int n, int frames, int warmup, double* mean, double* update, double* draw, double* present) {
    if (LoveAnchor_Find().directory.empty()) return false;
    std::string cmd = LoveAnchor_Command(
        "BUNNY_FRAMES=" + std::to_string(frames) + " BUNNY_WARMUP=" + std::to_string(warmup),
        std::to_string(n) + " draw");
    return LoveGame_Read(cmd, "BUNNYMARK",
                         {{" mean_ms=", mean}, {" update_ms=", update}, {" draw_ms=", draw}, {" present_ms=", present}});
}

// Why the anchor gave no figure.
const char* LoveLost() {
    static std::string why;
    why = LoveAnchor_Find().directory.empty() ? "LOVE anchor skipped: " + LoveAnchor_Find().reason
                                              : std::string("the LOVE bunnymark ran but gave no figure");
    return why.c_str();
}

void BM_LoveBunnymark(benchmark::State& state) {
    bench::MachineLoad load;
    double mean = 0, update = 0, draw = 0, present = 0;
    for (auto _ : state) {
        // As many frames as our side measures (fewer for the largest N).
        const bool large = state.range(0) >= 50000;
        if (!LoveRun(static_cast<int>(state.range(0)), large ? 60 : 300, large ? 10 : 60, &mean, &update, &draw,
                     &present)) {
            state.SkipWithError(LoveLost());
            return;
        }
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["update_ms"] = update;
    state.counters["draw_ms"] = draw;
    state.counters["present_ms"] = present;
    state.counters["mean_ms"] = mean;
    state.counters["others_busy"] = load.OthersBusy();
}

// Both searches in one run, a probe of ours then a probe of LOVE's, so that
// a change in the machine's load falls on both; each probe is the median of
// three runs of 120 frames after 20 warm-up frames.
void BM_BunnymarkMaxN60SideBySide(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.timing) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    constexpr int kSamples = 3, kFrames = 120, kWarmup = 20;
    bench::MachineLoad load;
    const double loadBefore = bench::MachineLoad::LoadAverage();
    LoveAnchor_MaxNSearch ours, love;
    bool loveRuns = !LoveAnchor_Find().directory.empty();
    for (auto _ : state) {
        while (!ours.Done() || (loveRuns && !love.Done())) {
            if (!ours.Done()) {
                const int n = ours.Next();
                ours.Record(LoveAnchor_MedianOf(kSamples, [&] { return OurMeanMs(s, n, kFrames, kWarmup); }));
            }
            if (loveRuns && !love.Done()) {
                const int n = love.Next();
                love.Record(LoveAnchor_MedianOf(kSamples, [&] {
                    double mean, u, d, p;
                    return LoveRun(n, kFrames, kWarmup, &mean, &u, &d, &p) ? mean : -1.0;
                }));
            }
        }
    }
    state.counters["max_n_60fps"] = ours.Result();
    if (loveRuns && love.Result() > 0) {
        state.counters["love_max_n_60fps"] = love.Result();
        state.counters["ratio"] = static_cast<double>(ours.Result()) / love.Result();
    } else {
        std::fprintf(stderr, "%s\n", LoveLost());
    }
    state.counters["others_busy"] = load.OthersBusy();
    state.counters["loadavg"] = (loadBefore + bench::MachineLoad::LoadAverage()) / 2;
}

// Ours and LOVE's at each N in turn, so that both see the same load.
const bool kRegistered = [] {
    for (int n : {0, 1000, 10000, 50000}) {
        benchmark::RegisterBenchmark("BM_Bunnymark", BM_Bunnymark)
            ->Arg(n)
            ->Iterations(n >= 50000 ? 60 : 300)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoveBunnymark", BM_LoveBunnymark)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_BunnymarkMaxN60SideBySide", BM_BunnymarkMaxN60SideBySide)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    // A screen larger than the window, so that the window keeps its whole
    // 1280 x 720 as LOVE's does (on a screen of just that size the window
    // would be made shorter by a title bar's allowance).
    return DisplayBench_Main(argc, argv, "1920x1080x24");
}
