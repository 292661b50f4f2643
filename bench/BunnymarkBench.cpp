// Sprite bunnymark: N sprites of one 26 x 37 texture-page item in a 1280 x
// 720 window, moving with gravity and bouncing off the edges, one page-item
// draw each (batched by the vertex batch), then a present; side by side in
// the same run with the LOVE 11.4 bunnymark of the anchors folder, both on
// Mesa's software rasteriser under Xvfb, both with alpha blending and
// linear filtering.
//
// Counters (milliseconds per frame): update_ms the simulation, draw_ms our
// side of the draws (page-item quads into the batch), mesa_ms the time spent
// inside the OpenGL device (vertex upload, draw calls, present and the
// rasteriser finishing; present_ms the present alone), mean_ms whole frames. The max-N benchmarks search
// the largest N whose mean frame stays within 16.667 ms.
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "TimingDevice.h"
#include "core/Globals.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "platform/GraphicsDevice.h"

namespace {

constexpr int W = 1280, H = 720;
constexpr double kBudgetMs = 1000.0 / 60.0;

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
    // A 26 x 37 sprite on a 64 x 64 page, opaque with a transparent border.
    std::vector<uint32_t> page(64 * 64, 0);
    for (int y = 1; y < 37; ++y)
        for (int x = 1; x < 25; ++x) page[y * 64 + x] = 0xFF000000u | (x * 9) << 16 | (y * 6) << 8 | 0xC0;
    s.texture = Texture_CreateFromData(64, 64, reinterpret_cast<uint8_t*>(page.data()), 64 * 64 * 4);
    s.item = {0, 0, 26, 37, 0, 0, 26, 37, 26, 37, static_cast<int16_t>(s.texture)};
    return s;
}

struct Frame {
    double updateMs = 0, drawMs = 0, mesaMs = 0, presentMs = 0, totalMs = 0;
};

// The classic bunnymark step: gravity, bounce off the edges, a random kick
// on half of the floor bounces.
void Update(std::vector<Bunny>& bunnies, std::mt19937& rng) {
    const float maxX = W - 26, maxY = H - 37;
    std::uniform_real_distribution<float> kick(0.0f, 1.0f);
    for (Bunny& b : bunnies) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy += 0.5f;
        if (b.x > maxX) {
            b.vx = -b.vx;
            b.x = maxX;
        } else if (b.x < 0) {
            b.vx = -b.vx;
            b.x = 0;
        }
        if (b.y > maxY) {
            b.vy *= -0.85f;
            b.y = maxY;
            if (kick(rng) > 0.5f) b.vy -= kick(rng) * 6.0f;
        } else if (b.y < 0) {
            b.vy = 0;
            b.y = 0;
        }
    }
}

Frame RunFrame(Scene& s, std::vector<Bunny>& bunnies, std::mt19937& rng) {
    Frame f;
    double mesa0 = s.timing->spentMs, present0 = s.timing->presentMs;
    auto t0 = Clock::now();
    Update(bunnies, rng);
    auto t1 = Clock::now();
    Graphics_StartFrame();
    Graphics_Clear(0xFF402020, 1.0f, 0, 1);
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

std::vector<Bunny> MakeBunnies(int n) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> px(0, W - 26), py(0, H - 37), vx(-5, 5), vy(-5, 5);
    std::vector<Bunny> b(static_cast<size_t>(n));
    for (Bunny& x : b) x = {px(rng), py(rng), vx(rng), vy(rng)};
    return b;
}

double OurMeanMs(Scene& s, int n, int frames, int warmup) {
    std::vector<Bunny> bunnies = MakeBunnies(n);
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
    std::vector<Bunny> bunnies = MakeBunnies(static_cast<int>(state.range(0)));
    std::mt19937 rng(7);
    for (int i = 0; i < 30; ++i) RunFrame(s, bunnies, rng);
    Frame sum;
    Graphics_DrawCallCount = 0;
    for (auto _ : state) {
        Frame f = RunFrame(s, bunnies, rng);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.updateMs += f.updateMs;
        sum.drawMs += f.drawMs;
        sum.mesaMs += f.mesaMs;
        sum.presentMs += f.presentMs;
        sum.totalMs += f.totalMs;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = sum.updateMs / n;
    state.counters["draw_ms"] = sum.drawMs / n;
    state.counters["our_ms"] = (sum.updateMs + sum.drawMs) / n;
    state.counters["mesa_ms"] = sum.mesaMs / n;
    state.counters["present_ms"] = sum.presentMs / n;
    state.counters["mean_ms"] = sum.totalMs / n;
    state.counters["drawcalls"] = Graphics_DrawCallCount / n;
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
    double mean = 0, update = 0, draw = 0, present = 0;
    for (auto _ : state) {
        if (!LoveRun(static_cast<int>(state.range(0)), 300, 30, &mean, &update, &draw, &present)) {
            state.SkipWithError(LoveLost());
            return;
        }
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["update_ms"] = update;
    state.counters["draw_ms"] = draw;
    state.counters["present_ms"] = present;
    state.counters["mean_ms"] = mean;
}

// The largest N whose mean frame fits the budget: doubling, then bisection
// to within 2 %.
template <typename MeanOf>
int LargestN(MeanOf meanOf) {
    int lo = 0, hi = 1000;
    while (hi <= 1 << 22) {
        double m = meanOf(hi);
        if (m < 0) return -1;
        if (m > kBudgetMs) break;
        lo = hi;
        hi *= 2;
    }
    while (hi - lo > lo / 50 + 1) {
        int mid = lo + (hi - lo) / 2;
        double m = meanOf(mid);
        if (m < 0) return -1;
        (m <= kBudgetMs ? lo : hi) = mid;
    }
    return lo;
}

void BM_BunnymarkMaxN60(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.timing) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    int n = 0;
    for (auto _ : state) n = LargestN([&](int k) { return OurMeanMs(s, k, 60, 10); });
    state.counters["max_n_60fps"] = n;
}

void BM_LoveBunnymarkMaxN60(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        n = LargestN([&](int k) {
            double mean, u, d, p;
            return LoveRun(k, 120, 20, &mean, &u, &d, &p) ? mean : -1.0;
        });
        if (n < 0) {
            state.SkipWithError(LoveLost());
            return;
        }
    }
    state.counters["max_n_60fps"] = n;
}

BENCHMARK(BM_Bunnymark)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoveBunnymark)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BunnymarkMaxN60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoveBunnymarkMaxN60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return DisplayBench_Main(argc, argv);
}
