// A frame of 2,000 mixed 2D primitives with 200 surface switches, called
// through the built-in table as compiled game code calls them, in a
// 1280 x 720 window on Mesa's software rasteriser under Xvfb.
//
// Every 20 primitives, 10 go into one of 20 surfaces of 128 x 128 between a
// surface_set_target and a surface_reset_target (two switches of the render
// target), and 10 to the window; the surfaces are then drawn to the window
// and the frame presented. The second run (argument 0) draws the same
// primitives with no switch, all to the window. The time of a frame is split by a device that
// times every call into the OpenGL back end: what the calls into Mesa take
// (state, uploads, draws, target switches, presentation) and the rest, our
// side (the built-ins, the vertex batch, the GPU state, the surface stack).
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "DisplayBenchMain.h"
#include "TimedDevice.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/RValue.h"
#include "gfx/Graphics.h"
#include "gfx/Surface.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "vm/BuiltinFunction.h"

namespace {
constexpr int W = 1280, H = 720;
constexpr int kPrimitives = 2000, kSurfaces = 20, kBlock = 20;
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A built-in called by index with real arguments.
struct Call {
    int32_t index = -1;
    explicit Call(const char* name) { Builtin_FindFunction(name, &index); }
    void operator()(std::initializer_list<double> a) const {
        RValue args[16];
        RValue* argv[16];
        int n = 0;
        for (double d : a) {
            args[n] = Value_Real(d);
            argv[n] = &args[n];
            ++n;
        }
        RValue result = Value_Undefined();
        Builtin_CallByIndex(nullptr, nullptr, &result, n, index, argv);
        Value_ReleaseHeld(&result);
    }
};

struct Scene {
    bool ready = false, ok = false;
    TimedDevice* device = nullptr;
    std::vector<int32_t> surfaces;
};

Scene& TheScene() {
    static Scene s;
    if (s.ready) return s;
    s.ready = true;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    g_WindowConfig.caption = "frame bench";
    Window_Create(W, H);
    if (!g_WindowState.window || !Graphics_Init(g_WindowState.window, W, H, 0)) return s;
    s.device = new TimedDevice(g_GraphicsDevice);
    g_GraphicsDevice = s.device;
    Builtin_Clear();
    Graphics_RegisterBuiltins();
    for (int i = 0; i < kSurfaces; ++i) s.surfaces.push_back(Surface_Create(128, 128, -1));
    s.ok = true;
    return s;
}

struct Primitives {
    Call rectangle{"draw_rectangle"}, line{"draw_line"}, lineWidth{"draw_line_width"}, circle{"draw_circle"},
        ellipse{"draw_ellipse"}, triangle{"draw_triangle"}, point{"draw_point"}, healthbar{"draw_healthbar"},
        arrow{"draw_arrow"}, roundrect{"draw_roundrect"}, rectangleColour{"draw_rectangle_colour"},
        begin{"draw_primitive_begin"}, vertex{"draw_vertex"}, end{"draw_primitive_end"}, colour{"draw_set_colour"},
        setTarget{"surface_set_target"}, resetTarget{"surface_reset_target"}, clearAlpha{"draw_clear_alpha"},
        drawSurface{"draw_surface"};

    // Primitive number i of the frame, at (x, y) in a 128 x 128 area.
    void Draw(int i, double x, double y) const {
        switch (i % 13) {
            case 0: rectangle({x, y, x + 20, y + 12, 0}); break;
            case 1: rectangle({x, y, x + 20, y + 12, 1}); break;
            case 2: line({x, y, x + 30, y + 17}); break;
            case 3: lineWidth({x, y, x + 30, y + 9, 3}); break;
            case 4: circle({x + 10, y + 10, 8, 0}); break;
            case 5: circle({x + 10, y + 10, 8, 1}); break;
            case 6: ellipse({x, y, x + 24, y + 14, 0}); break;
            case 7: triangle({x, y, x + 20, y + 4, x + 8, y + 18, 0}); break;
            case 8: point({x, y}); break;
            case 9: healthbar({x, y, x + 40, y + 6, 60, 0x202020, 0x0000FF, 0x00FF00, 0, 1, 1}); break;
            case 10: arrow({x, y, x + 30, y + 10, 6}); break;
            case 11: roundrect({x, y, x + 24, y + 16, 0}); break;
            default:
                begin({5});  // triangle strip
                vertex({x, y});
                vertex({x + 16, y});
                vertex({x, y + 16});
                vertex({x + 16, y + 16});
                end({});
                break;
        }
    }
};

struct Frame {
    double totalMs = 0, mesaMs = 0;
    int switches = 0;
};

// With `switches` false the same primitives all go to the window.
Frame RunFrame(Scene& s, const Primitives& p, int frame, bool switches) {
    s.device->spent = {};
    const int32_t switchesBefore = Surface_TargetSwitchCount;
    auto t0 = Clock::now();
    Graphics_StartFrame();
    Graphics_Clear(0xFF203040, 1.0f, 0, 1);
    for (int i = 0; i < kPrimitives; i += kBlock) {
        const int32_t surface = s.surfaces[static_cast<size_t>((i / kBlock) % kSurfaces)];
        if (switches) p.setTarget({static_cast<double>(surface)});
        if (switches && (i / kBlock) < kSurfaces) p.clearAlpha({0, 0});
        for (int k = 0; k < kBlock / 2; ++k) {
            if (k == 0) p.colour({static_cast<double>((i * 2654435761u + frame) & 0xFFFFFF)});
            p.Draw(i + k, (k * 37) % 100, (k * 53 + frame) % 110);
        }
        if (switches) p.resetTarget({});
        for (int k = kBlock / 2; k < kBlock; ++k)
            p.Draw(i + k, (i * 7 + k * 61) % (W - 64), (i * 3 + k * 29 + frame) % (H - 32));
    }
    for (int i = 0; i < kSurfaces; ++i)
        p.drawSurface({static_cast<double>(s.surfaces[static_cast<size_t>(i)]), 10.0 + (i % 10) * 130, 440.0 + (i / 10) * 140});
    Graphics_EndFrame(true);
    Window_ProcessMessages();
    auto t1 = Clock::now();
    return {Ms(t1 - t0), Ms(s.device->spent), Surface_TargetSwitchCount - switchesBefore};
}

void BM_FramePrimitivesAndSurfaces(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no OpenGL window could be made");
    Primitives p;
    int frame = 0;
    const bool switches = state.range(0) != 0;
    for (int i = 0; i < 20; ++i) RunFrame(s, p, frame++, switches);
    Frame sum;
    Graphics_DrawCallCount = 0;
    for (auto _ : state) {
        Frame f = RunFrame(s, p, frame++, switches);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.totalMs += f.totalMs;
        sum.mesaMs += f.mesaMs;
        sum.switches += f.switches;
    }
    const double n = static_cast<double>(state.iterations());
    const double ours = (sum.totalMs - sum.mesaMs) / n;
    state.counters["mean_ms"] = sum.totalMs / n;
    state.counters["our_ms"] = ours;
    state.counters["mesa_ms"] = sum.mesaMs / n;
    state.counters["prims_per_ms_frame"] = kPrimitives / (sum.totalMs / n);
    state.counters["prims_per_ms_ours"] = kPrimitives / ours;
    state.counters["switches"] = sum.switches / n;
    state.counters["drawcalls"] = Graphics_DrawCallCount / n;
}
BENCHMARK(BM_FramePrimitivesAndSurfaces)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) { return DisplayBench_Main(argc, argv); }
