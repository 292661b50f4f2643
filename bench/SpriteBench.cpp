// draw_sprite and draw_text throughput through the built-in table, as
// compiled game code calls them, in a 1280 x 720 window on Mesa's software
// rasteriser under Xvfb; side by side in the same run with the LOVE 11.4
// bunnymark of the anchors folder (N draws of one 26 x 37 image a frame).
//
// BM_DrawSprite: N sprites a frame (page-item frames, frame wrap, culling,
// batched quads), ms per frame split into our side (built-in calls and
// vertex writing) and Mesa (upload, draw calls, present). BM_DrawSpriteMaxN60
// searches the largest N whose mean frame fits 16.667 ms. BM_DrawText:
// glyphs drawn per millisecond of frame time, in the built-in font and in a
// font read through FreeType (glyph cache warm).
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "builtins/SpriteDrawBuiltins.h"
#include "core/Globals.h"
#include "core/RValue.h"
#include "core/String.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "files/FileLocations.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"
#include "vm/BuiltinFunction.h"

namespace {
constexpr int W = 1280, H = 720;
constexpr double kBudgetMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Scene {
    bool ready = false, ok = false;
    int32_t sprite = -1, drawSprite = -1, drawText = -1;
    int32_t fileFont = -1;
};

Scene& TheScene() {
    static Scene s;
    if (s.ready) return s;
    s.ready = true;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    g_WindowConfig.caption = "sprite bench";
    Window_Create(W, H);
    if (!g_WindowState.window || !Graphics_Init(g_WindowState.window, W, H, 0)) return s;
    Graphics_SetViewport(0, 0, W, H);
    Graphics_SetViewTransform(0, 0, W, H, 0);
    // A 26 x 37 sprite of 4 frames, as the bunnymark's image; frame 0 is
    // drawn (frames made at run time have a texture each, so one frame keeps
    // the batch whole, as one page does for data-file sprites).
    std::vector<uint32_t> px(4 * 26 * 37);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
    s.sprite = Sprite_AddNew();
    Sprite_GetByIndex(s.sprite)->CreateFromPixels(px.data(), 4 * 26, 37, 4, false, false, false, 0, 0, true);
    SpriteDrawBuiltins_Register();
    Builtin_FindFunction("draw_sprite", &s.drawSprite);
    Builtin_FindFunction("draw_text", &s.drawText);
    const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(sans)) {
        File_SetGameDirectory("/usr/share/fonts/truetype/dejavu");
        s.fileFont = Font_Add(CFontTS::CFontTSFromFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    }
    s.ok = true;
    return s;
}

struct Bunny {
    float x, y, vx, vy;
};

std::vector<Bunny> MakeBunnies(int n) {
    std::vector<Bunny> b(static_cast<size_t>(n));
    uint32_t r = 12345;
    auto next = [&] { return (r = r * 1664525u + 1013904223u) / 4294967296.0f; };
    for (Bunny& x : b) x = {next() * (W - 26), next() * (H - 37), next() * 10 - 5, next() * 10 - 5};
    return b;
}

void Move(std::vector<Bunny>& bunnies) {
    for (Bunny& b : bunnies) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy += 0.5f;
        if (b.x > W - 26 || b.x < 0) b.vx = -b.vx;
        if (b.y > H - 37) {
            b.vy *= -0.85f;
            b.y = H - 37;
        } else if (b.y < 0) {
            b.vy = 0;
            b.y = 0;
        }
    }
}

struct Frame {
    double ourMs = 0, endMs = 0, totalMs = 0;
};

// One frame: the draw calls (our side), then the end of the frame with the
// flush and present (Mesa's side).
template <typename Draw>
Frame RunFrame(Draw draw) {
    auto t0 = Clock::now();
    Graphics_StartFrame();
    Graphics_Clear(0xFF402020, 1.0f, 0, 1);
    draw();
    auto t1 = Clock::now();
    Graphics_EndFrame(true);
    Window_ProcessMessages();
    auto t2 = Clock::now();
    return {Ms(t1 - t0), Ms(t2 - t1), Ms(t2 - t0)};
}

Frame SpriteFrame(Scene& s, std::vector<Bunny>& bunnies) {
    RValue args[4] = {Value_Real(s.sprite), Value_Real(0), Value_Real(0), Value_Real(0)};
    RValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
    RValue result = Value_Undefined();
    Move(bunnies);
    return RunFrame([&] {
        for (const Bunny& b : bunnies) {
            args[2].real = b.x;
            args[3].real = b.y;
            Builtin_CallByIndex(nullptr, nullptr, &result, 4, s.drawSprite, argv);
        }
    });
}

void BM_DrawSprite(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no OpenGL window could be made");
    std::vector<Bunny> bunnies = MakeBunnies(static_cast<int>(state.range(0)));
    for (int i = 0; i < 20; ++i) SpriteFrame(s, bunnies);
    Frame sum;
    Graphics_DrawCallCount = 0;
    for (auto _ : state) {
        Frame f = SpriteFrame(s, bunnies);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.ourMs += f.ourMs;
        sum.endMs += f.endMs;
        sum.totalMs += f.totalMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["our_ms"] = sum.ourMs / n;
    state.counters["flush_present_ms"] = sum.endMs / n;
    state.counters["mean_ms"] = sum.totalMs / n;
    state.counters["sprites_per_ms_ours"] = state.range(0) / (sum.ourMs / n);
    state.counters["drawcalls"] = Graphics_DrawCallCount / n;
}

void BM_DrawSpriteMaxN60(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no OpenGL window could be made");
    auto meanOf = [&](int n) {
        std::vector<Bunny> bunnies = MakeBunnies(n);
        for (int i = 0; i < 10; ++i) SpriteFrame(s, bunnies);
        double total = 0;
        for (int i = 0; i < 60; ++i) total += SpriteFrame(s, bunnies).totalMs;
        return total / 60;
    };
    int lo = 0;
    for (auto _ : state) {
        int hi = 1000;
        lo = 0;
        while (hi <= 1 << 20 && meanOf(hi) <= kBudgetMs) lo = hi, hi *= 2;
        while (hi - lo > lo / 50 + 1) {
            int mid = lo + (hi - lo) / 2;
            (meanOf(mid) <= kBudgetMs ? lo : hi) = mid;
        }
    }
    state.counters["max_n_60fps"] = lo;
}

void BM_DrawText(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no OpenGL window could be made");
    const bool fileFont = state.range(0) == 1;
    if (fileFont && s.fileFont < 0) return state.SkipWithError("no DejaVu Sans");
    Text_SetFont(fileFont ? s.fileFont : -1);
    const char* line = "The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJ";
    const int glyphs = static_cast<int>(std::strlen(line)), lines = 200;
    RValue args[3] = {Value_Real(0), Value_Real(0), Value_Undefined()};
    Value_MakeString(&args[2], line);
    RValue* argv[3] = {&args[0], &args[1], &args[2]};
    RValue result = Value_Undefined();
    auto frame = [&] {
        return RunFrame([&] {
            for (int i = 0; i < lines; ++i) {
                args[0].real = (i * 37) % 400;
                args[1].real = (i * 3) % H;
                Builtin_CallByIndex(nullptr, nullptr, &result, 3, s.drawText, argv);
            }
        });
    };
    for (int i = 0; i < 10; ++i) frame();
    Frame sum;
    Graphics_DrawCallCount = 0;
    for (auto _ : state) {
        Frame f = frame();
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.ourMs += f.ourMs;
        sum.totalMs += f.totalMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["glyphs_per_frame"] = glyphs * lines;
    state.counters["glyphs_per_ms"] = glyphs * lines / (sum.totalMs / n);
    state.counters["glyphs_per_ms_ours"] = glyphs * lines / (sum.ourMs / n);
    state.counters["mean_ms"] = sum.totalMs / n;
    state.counters["drawcalls"] = Graphics_DrawCallCount / n;
    Value_Release(&args[2]);
    Text_SetFont(-1);
}

// The anchor: the LOVE bunnymark, mean ms per frame for N draws.
void BM_LoveBunnymark(benchmark::State& state) {
    const LoveAnchor& anchor = LoveAnchor_Find();
    if (anchor.directory.empty())
        return state.SkipWithError(("LOVE anchor skipped: " + anchor.reason).c_str());
    std::string cmd =
        LoveAnchor_Command("BUNNY_FRAMES=300 BUNNY_WARMUP=30", std::to_string(state.range(0)) + " draw");
    double mean = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char text[1024];
        while (p && std::fgets(text, sizeof text, p))
            if (const char* at = std::strstr(text, " mean_ms=")) mean = std::atof(at + 9);
        if (!p || pclose(p) != 0 || mean < 0) return state.SkipWithError("the LOVE bunnymark did not run");
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["mean_ms"] = mean;
}

BENCHMARK(BM_DrawSprite)->Arg(1000)->Arg(10000)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoveBunnymark)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpriteMaxN60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawText)->Arg(0)->Arg(1)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return DisplayBench_Main(argc, argv); }
