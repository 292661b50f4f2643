// Tile maps: a full-window map of 16 x 16 tiles in a 1280 x 720 window
// (80 x 45 cells), and one of four times the area (160 x 90 cells) moved by
// (3, 2) pixels a frame so that a different part is in view each frame,
// drawn by the layer code's tile-map path every frame, then a present; side
// by side in the same run with LOVE 11.4 drawing the same tiles through one
// SpriteBatch (bench/love-tilemap), both on Mesa's software rasteriser
// under Xvfb, both with alpha blending and nearest filtering.
//
// The tile set is a 256 x 256 image of 256 tiles made in memory, the same
// pixels on both sides; cell (x, y) shows tile 1 + (7x + 13y) mod 255.
//
// Counters (milliseconds per frame): draw_ms our side of the drawing (the
// cells under the view into the vertex batch), mesa_ms the time spent inside
// the OpenGL device (uploads, draw calls, present and the rasteriser
// finishing; present_ms the present alone), mean_ms whole frames. LOVE's
// draw_ms is its clear and draw call, present_ms its present.
//
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "TimingDevice.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "runner/Layer.h"
#include "runner/LayerDraw.h"

namespace {

constexpr int W = 1280, H = 720, TILE = 16, SET = 256;

using bench::Clock;
using bench::Ms;
using bench::TimingDevice;

enum SceneKind { FULL = 0, SCROLL = 1 };
const char* const kSceneNames[] = {"full", "scroll"};

// Tile t of the set at (x, y) of the 256 x 256 image: a colour that tells
// the tile and the pixel (as the LOVE side makes it), 0xAARRGGBB.
uint32_t TilePixel(int x, int y) {
    const int t = (y / TILE) * 16 + x / TILE, px = x % TILE, py = y % TILE;
    const uint32_t r = static_cast<uint32_t>((t * 37) % 256), g = static_cast<uint32_t>((px * 16) % 256),
                   b = static_cast<uint32_t>((py * 16 + t) % 256);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

struct Scene {
    bool ready = false;
    TimingDevice* timing = nullptr;
    int32_t set = -1;
    uint32_t frames[SET];  // each tile shows itself
    LayerTileMapElement maps[2]{};
};

LayerTileMapElement MakeMap(int32_t set, int columns, int rows) {
    LayerTileMapElement m{};
    m.tileSet = set;
    m.width = columns;
    m.height = rows;
    m.cells = TileMap_NewCells(columns, rows);
    m.ownsCells = 1;
    m.mask = TILE_MASK_ALL;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) TileMap_SetCell(&m, y * columns + x, 1 + (7 * x + 13 * y) % 255);
    return m;
}

Scene& TheScene() {
    static Scene s;
    if (s.ready) return s;
    s.ready = true;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    g_WindowConfig.caption = "tilemap";
    Window_Create(W, H);
    if (!g_WindowState.window || !Graphics_Init(g_WindowState.window, W, H, 0)) return s;
    s.timing = new TimingDevice(g_GraphicsDevice);
    g_GraphicsDevice = s.timing;
    Texture_SetInterpolation(false);

    TBitmap* image = TBitmap::Create();
    image->SetWidth(SET);
    image->SetHeight(SET);
    image->SetFormat(7);
    auto* px = static_cast<uint32_t*>(image->Lock(0, nullptr, nullptr));
    for (int y = 0; y < SET; ++y)
        for (int x = 0; x < SET; ++x) px[y * SET + x] = TilePixel(x, y);
    s.set = Background_AddNew();
    CBackground* b = Background_GetByIndex(s.set);
    b->CreateFromBitmap(image, false, false, true, true);
    delete image;
    for (uint32_t t = 0; t < SET; ++t) s.frames[t] = t;
    b->tileWidth = b->tileHeight = TILE;
    b->columns = 16;
    b->tileCount = SET;
    b->framesPerTile = 1;
    b->tileIds = s.frames;
    s.maps[FULL] = MakeMap(s.set, W / TILE, H / TILE);
    s.maps[SCROLL] = MakeMap(s.set, 2 * W / TILE, 2 * H / TILE);
    return s;
}

struct Frame {
    double drawMs = 0, mesaMs = 0, presentMs = 0, totalMs = 0;
};

// Frame n of a scene: the map at its offset (the scrolling one wraps over
// its first window's worth, as the LOVE side does).
Frame RunFrame(Scene& s, SceneKind kind, int n) {
    Frame f;
    const double mesa0 = s.timing->spentMs, present0 = s.timing->presentMs;
    const float ox = kind == SCROLL ? -static_cast<float>((n * 3) % W) : 0.0f;
    const float oy = kind == SCROLL ? -static_cast<float>((n * 2) % H) : 0.0f;
    const auto t0 = Clock::now();
    Graphics_StartFrame();
    Graphics_SetViewTransform(0, 0, W, H, 0);
    Graphics_Clear(0xFF1A1A1A, 1.0f, 0, 1);
    Layer_DrawTileMapElement(IntRect{0, 0, W, H}, nullptr, &s.maps[kind], ox, oy, 0);
    Graphics_FlushBatch();
    const auto t1 = Clock::now();
    const double mesaInDraw = s.timing->spentMs - mesa0;
    Graphics_EndFrame(true);
    Window_ProcessMessages();
    const auto t2 = Clock::now();
    f.drawMs = Ms(t1 - t0) - mesaInDraw;
    f.mesaMs = s.timing->spentMs - mesa0;
    f.presentMs = s.timing->presentMs - present0;
    f.totalMs = Ms(t2 - t0);
    return f;
}

// Whether a frame of the whole map shows the tiles it should: one pixel of
// every 7th cell, read back before the present. A benchmark that timed a
// wrong picture would compare nothing.
bool ShowsTheTiles(Scene& s) {
    Graphics_StartFrame();
    Graphics_SetViewTransform(0, 0, W, H, 0);
    Graphics_Clear(0xFF1A1A1A, 1.0f, 0, 1);
    Layer_DrawTileMapElement(IntRect{0, 0, W, H}, nullptr, &s.maps[FULL], 0, 0, 0);
    Graphics_FlushBatch();
    bool ok = true;
    for (int cell = 0; cell < (W / TILE) * (H / TILE) && ok; cell += 7) {
        const int cx = cell % (W / TILE), cy = cell / (W / TILE), px = (cell * 5) % TILE, py = (cell * 3) % TILE;
        const int t = 1 + (7 * cx + 13 * cy) % 255;
        uint32_t argb = 0;  // the device reads 0xAARRGGBB
        g_GraphicsDevice->ReadPixels(nullptr, cx * TILE + px, cy * TILE + py, 1, 1, &argb);
        ok = argb == TilePixel((t % 16) * TILE + px, (t / 16) * TILE + py);
    }
    Graphics_EndFrame(true);
    return ok;
}

void BM_TileMap(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.timing) {
        state.SkipWithError("no OpenGL window could be made");
        return;
    }
    static const bool right = ShowsTheTiles(s);
    if (!right) {
        state.SkipWithError("the tile map drew the wrong pixels");
        return;
    }
    const SceneKind kind = static_cast<SceneKind>(state.range(0));
    state.SetLabel(kSceneNames[kind]);
    int n = 0;
    for (; n < 60; ++n) RunFrame(s, kind, n);
    Frame sum;
    for (auto _ : state) {
        const Frame f = RunFrame(s, kind, n++);
        state.SetIterationTime(f.totalMs / 1000.0);
        sum.drawMs += f.drawMs;
        sum.mesaMs += f.mesaMs;
        sum.presentMs += f.presentMs;
        sum.totalMs += f.totalMs;
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = sum.drawMs / count;
    state.counters["mesa_ms"] = sum.mesaMs / count;
    state.counters["present_ms"] = sum.presentMs / count;
    state.counters["mean_ms"] = sum.totalMs / count;
}

// One run of the LOVE side; false when it cannot run.
bool LoveRun(SceneKind kind, int frames, double* mean, double* draw, double* present) {
    const std::string dir = LoveGame_Beside("love-tilemap");
    if (!LoveGame_Installed()) return false;
    const std::string cmd = LoveGame_Command(dir, "TILE_FRAMES=" + std::to_string(frames) + " TILE_WARMUP=60",
                                             kSceneNames[kind]);
    return LoveGame_Read(cmd, "TILEMAP", {{" mean_ms=", mean}, {" draw_ms=", draw}, {" present_ms=", present}});
}

void BM_LoveTileMap(benchmark::State& state) {
    const SceneKind kind = static_cast<SceneKind>(state.range(0));
    state.SetLabel(kSceneNames[kind]);
    double mean = 0, draw = 0, present = 0;
    for (auto _ : state) {
        if (!LoveRun(kind, 600, &mean, &draw, &present)) {
            state.SkipWithError(LoveGame_Installed() ? "the LOVE tile map ran but gave no figure"
                                                     : "love is not installed (apt-get install love)");
            return;
        }
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["draw_ms"] = draw;
    state.counters["present_ms"] = present;
    state.counters["mean_ms"] = mean;
}

BENCHMARK(BM_TileMap)->Arg(FULL)->Arg(SCROLL)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoveTileMap)->Arg(FULL)->Arg(SCROLL)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A screen larger than the window, so that the window keeps its whole
    // 1280 x 720 as LOVE's does.
    return DisplayBench_Main(argc, argv, "1920x1080x24");
}
