#include "runner/DebugOverlay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "builtins/Debug.h"
#include "core/Console.h"
#include "core/DebugLog.h"
#include "core/Time.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "input/InputState.h"
#include "resources/DebugFontImage.h"
#include "runner/GameHeader.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/RunState.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

DebugOverlayState g_DebugOverlay;
DebugOverlayServices g_DebugOverlayServices = {};

namespace {

constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr int PRIMITIVE_TRIANGLE_STRIP = 5;
constexpr uint32_t TOTAL_COLOUR = 0xFF000080;
constexpr int FONT_FIRST = 32, FONT_LAST = 136;
constexpr float FONT_WIDTH = 256, FONT_HEIGHT = 128;
constexpr int TEXT_BYTES = 2048;
constexpr int BUILTIN_DEBUG_FONT = 15;
constexpr int GRID = 10;
constexpr const char* REVISION = "marrowen";

// The tap patterns on a 10 x 10 grid over the display area: {column, row,
// tolerance}. Seven taps open the overlay, eight more show its options.
struct Tap {
    int column, row, tolerance;
};
constexpr Tap kOpen[7] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1}, {0, 0, 1}, {4, 4, 1}, {9, 9, 1}};
constexpr Tap kOptions[8] = {{0, 0, 1}, {9, 9, 1}, {0, 0, 1}, {9, 9, 1}, {9, 0, 1}, {0, 9, 1}, {9, 0, 1}, {0, 9, 1}};

DebugOverlayState& O() { return g_DebugOverlay; }

uint32_t& Flags() { return g_DebugSwitches.displayFlags; }

uint32_t SwapRB(uint32_t c) { return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

int DisplayWidth() { return g_GraphicsSettings.backBufferWidth; }
int DisplayHeight() { return g_GraphicsSettings.backBufferHeight; }

const uint8_t* Glyph(unsigned char c) {
    if (c < FONT_FIRST || c > FONT_LAST) return nullptr;
    return g_DebugFontGlyphs + (c - FONT_FIRST) * 4;
}

// One textured quad of six vertices at the given depth.
void Quad(DeviceTexture* texture, float x0, float y0, float x1, float y1, float z, uint32_t colour, float u0,
          float v0, float u1, float v1) {
    auto* v = static_cast<VertexPosColourUV*>(
        Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, texture, sizeof(VertexPosColourUV), 6));
    if (!v) return;
    v[0] = {x0, y0, z, colour, u0, v0};
    v[1] = {x1, y0, z, colour, u1, v0};
    v[2] = {x0, y1, z, colour, u0, v1};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {x1, y1, z, colour, u1, v1};
}

int DrawTextV(float x, float y, uint32_t colour, const char* format, va_list args) {
    char text[TEXT_BYTES];
    std::vsnprintf(text, sizeof text, format, args);
    float pen = static_cast<float>(static_cast<int>(x));
    const float top = static_cast<float>(static_cast<int>(y));
    const float start = pen;
    const uint32_t c = SwapRB(colour);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\t') {
            pen = static_cast<float>((static_cast<int>(pen - start) / 64 + 1) * 64) + start;
            continue;
        }
        const uint8_t* g = Glyph(*p);
        if (!g) continue;
        if (*p != ' ' && O().font)
            Quad(O().font, pen, top, pen + g[2], top + g[3], 0.7f, c, g[0] / FONT_WIDTH, g[1] / FONT_HEIGHT,
                 (g[0] + g[2]) / FONT_WIDTH, (g[1] + g[3]) / FONT_HEIGHT);
        pen += g[2];
    }
    return static_cast<int>(pen - start);
}

// A release of the left button: the menu's hot spots, or the next tap of
// a pattern.
void Input() {
    if (!Mouse_IsButtonReleased(1, 0)) return;
    const int w = DisplayWidth(), h = DisplayHeight();
    if (w <= 0 || h <= 0) return;
    const int x = Mouse_GetRawX(0), y = Mouse_GetRawY(0);
    uint32_t& f = Flags();
    if (f & OVERLAY_MENU) {
        if (x > w - 80 && x < w - 16 && y >= 81 && y <= 95) {
            f &= ~(OVERLAY_MENU | OVERLAY_OPTIONS);
            return;
        }
        if (f & OVERLAY_OPTIONS) {
            if (x >= 11 && x <= 73 && y >= 11 && y <= 25) {
                f ^= OVERLAY_TIMING;
                return;
            }
            if (x > 10 && x < 74 && y > 30 && y < 46) {
                f ^= OVERLAY_AUDIO;
                return;
            }
        }
    }
    const bool open = (f & OVERLAY_MENU) != 0;
    if (open && (f & OVERLAY_OPTIONS)) return;
    const Tap* pattern = open ? kOptions : kOpen;
    const int length = open ? 8 : 7;
    const int column = x * GRID / w, row = y * GRID / h;
    int& state = O().tapState;
    if (state >= length) state = 0;
    const Tap& t = pattern[state];
    const bool hit = column >= 0 && column < GRID && row >= 0 && row < GRID &&
                     column >= t.column - t.tolerance && column <= t.column + t.tolerance &&
                     row >= t.row - t.tolerance && row <= t.row + t.tolerance;
    if (!hit) {
        state = 0;
        return;
    }
    if (++state < length) return;
    state = 0;
    f |= open ? OVERLAY_OPTIONS : OVERLAY_MENU;
}

void DrawBars(int width) {
    const DebugOverlayState& o = O();
    const float scale = static_cast<float>(width) / o.span;
    for (int32_t i = 0; i < o.markCount; ++i) {
        const TimingMark& m = o.marks[i];
        const float x0 = static_cast<float>(m.start - o.frameStart) * scale;
        const float x1 = static_cast<float>(m.end - o.frameStart) * scale;
        Quad(nullptr, x0, 10, x1, 20, 0.5f, SwapRB(m.colour), 0, 0, 0, 0);
    }
}

bool AnyObjectMarked() {
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o))
        if (o->flags & 0x80000000u) return true;
    return false;
}

void DrawMenu(int width) {
    Graphics_FillRect(0, 0, static_cast<float>(width), 100, 0xC0000000);
    Debug_DrawTextCentred(40, static_cast<float>(width), 0xFFFFFFFF, "Zuvo Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999,
                          REVISION, AnyObjectMarked() ? '*' : ' ');
    if (g_GameHeaderRead)
        Debug_DrawTextCentred(54, static_cast<float>(width), 0xFFFFFFFF, "Game : %s v%d.%d",
                              g_GameHeader.fileName ? g_GameHeader.fileName : "", g_Options.versionMajor,
                              g_Options.versionMinor);
    Debug_DrawText(static_cast<float>(width - 80), 80, 0xFFFFFFFF, "CLOSE");
    if (Flags() & OVERLAY_OPTIONS) {
        Debug_DrawText(10, 10, 0xFFFFFFFF, (Flags() & OVERLAY_TIMING) ? "FPS : ON" : "FPS : OFF");
        Debug_DrawText(10, 30, 0xFFFFFFFF, (Flags() & OVERLAY_AUDIO) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

void EndFrameWithDevice();

}  // namespace

void Debug_TimingBeginFrame() {
    DebugOverlayState& o = O();
    o.depth = 0;
    o.frameStarted = true;
    o.frameStart = Time_GetMicroseconds();
    o.markCount = 0;
    o.textureChanges = DeviceTexture_SwitchCount;
    o.batches = Graphics_DrawCallCount;
    Debug_TimingPush(TOTAL_COLOUR, "Total");
}

void Debug_TimingPush(uint32_t colour, const char* name) {
    DebugOverlayState& o = O();
    if (!o.frameStarted) Debug_TimingBeginFrame();
    if (o.markCount >= DEBUG_TIMING_MARKS) return;
    TimingMark& m = o.marks[o.markCount];
    m.start = m.end = Time_GetMicroseconds();
    m.colour = colour;
    m.name = name;
    o.open[o.depth++] = o.markCount++;
}

void Debug_TimingPop() {
    DebugOverlayState& o = O();
    if (o.depth > 0) o.marks[o.open[--o.depth]].end = Time_GetMicroseconds();
}

void DebugOverlay_EndFrame() {
    DebugOverlayState& o = O();
    if (!o.frameStarted) Debug_TimingBeginFrame();
    if (o.depth > 0) Debug_TimingPop();
    o.depth = 0;
    const int64_t total = o.marks[0].end - o.marks[0].start;
    const int64_t presentation = g_GraphicsSettings.presentWaitTime;
    const int32_t fps = total + presentation > 0 ? static_cast<int32_t>(1000000 / (total + presentation)) : 0;
    g_RunState.fpsReal = total > 0 ? 1000000.0f / static_cast<float>(total) : 0.0f;
    if (o.frames > 100) {
        if (fps < o.fpsMin) o.fpsMin = fps;
        if (fps > o.fpsMax) o.fpsMax = fps;
        o.fpsAverage = (fps + o.fpsAverage) / 2;
    }
    ++o.frames;
    Input();
    if (Flags() & (OVERLAY_MENU | OVERLAY_TIMING | OVERLAY_AUDIO | OVERLAY_AUDIO2)) EndFrameWithDevice();
    o.frameStarted = false;
}

namespace {
// Steps 4 to 8 of the frame's end: the displays in window pixels, then the
// states and matrices as they were.
void EndFrameWithDevice() {
    if (!g_GraphicsDevice) return;
    DebugOverlayState& o = O();
    const int w = DisplayWidth(), h = DisplayHeight();
    static const int kKept[4] = {1, 8, 13, 21};
    int32_t kept[4];
    for (int i = 0; i < 4; ++i) {
        kept[i] = GPUState_GetRenderState(kKept[i]);
        GPUState_SetRenderState(kKept[i], 0);
    }
    const int32_t blend = GPUState_GetRenderState(12);
    GPUState_SetRenderState(12, 1);
    Matrix44 matrices[5];
    Matrix_GetDevice(matrices);
    const ViewportRect viewport = Graphics_Viewport;
    const ViewAreaRect area = Graphics_ViewArea;
    Graphics_SetViewport(0, 0, w, h);
    Graphics_SetViewTransform(0, 0, static_cast<float>(w), static_cast<float>(h), 0);

    const uint32_t flags = Flags();
    if (flags & OVERLAY_TIMING) {
        const bool paused = g_DebugOverlayServices.paused && g_DebugOverlayServices.paused();
        if (!paused) DrawBars(w);
        Debug_DrawTextOutlined(0, 0, 0xFF000000, 0xFFFFFFFF, "%dfps\t\t(%d)(%d)", g_RunState.fps,
                               DeviceTexture_SwitchCount - o.textureChanges, Graphics_DrawCallCount - o.batches);
    }
    if (flags & OVERLAY_MENU) DrawMenu(w);
    if ((flags & OVERLAY_AUDIO) && g_DebugOverlayServices.drawAudio) g_DebugOverlayServices.drawAudio(0);
    if ((flags & OVERLAY_AUDIO2) && g_DebugOverlayServices.drawAudio) g_DebugOverlayServices.drawAudio(1);
    Graphics_FlushBatch();

    for (int i = 0; i < 4; ++i) GPUState_SetRenderState(kKept[i], kept[i]);
    GPUState_SetRenderState(12, blend);
    Graphics_SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    Graphics_ViewArea = area;
    Matrix_Set(MATRIX_VIEW, &matrices[MATRIX_VIEW]);
    Matrix_Set(MATRIX_PROJECTION, &matrices[MATRIX_PROJECTION]);
}
}  // namespace

void DebugOverlay_PrintStats() {
    const DebugOverlayState& o = O();
    const int32_t min = o.fpsMin == INT32_MAX ? o.fpsAverage : o.fpsMin;
    const int32_t max = o.fpsMax == INT32_MIN ? o.fpsAverage : o.fpsMax;
    g_DebugLogConsole->Output("---------------------------------------------------------------\n");
    g_DebugLogConsole->Output("minFPS, maxFPS, avgFPS\n");
    g_DebugLogConsole->Output("%d, %d, %d\n", min, max, o.fpsAverage);
    g_DebugLogConsole->Output("---------------------------------------------------------------\n");
}

void DebugOverlay_Reset() {
    DebugOverlayState& o = O();
    o.span = 66666.664f;
    o.depth = 0;
    if (!o.font) {
        o.font = DeviceTexture_CreateBuiltin(BUILTIN_DEBUG_FONT);
        // Without the runtime's built-in image table the overlay's font is
        // the copy of the debug font built into the runtime.
        if (!o.font) {
            ImageInfo info;
            o.font = DeviceTexture_CreateFromMemory(const_cast<uint8_t*>(g_DebugFontImage),
                                                    static_cast<int32_t>(g_DebugFontImageSize), &info, 0, 0);
        }
    }
    o.frameStarted = false;
    o.textHeight = o.textHeight ? o.textHeight : 13;
    o.lineHeight = static_cast<float>(o.textHeight) + 2.0f;
}

void DebugOverlay_Shutdown() {
    // The copy of the debug font built into the runtime is no block of the
    // heap: the texture must not give it back as its image bytes.
    if (g_DebugOverlay.font && g_DebugOverlay.font->imageBytes == g_DebugFontImage)
        g_DebugOverlay.font->imageBytes = nullptr;
    if (g_DebugOverlay.font) DeviceTexture_Free(g_DebugOverlay.font);
    g_DebugOverlay.font = nullptr;
}

void Graphics_FillRect(float x, float y, float width, float height, uint32_t colour) {
    auto* v = static_cast<VertexPosColourUV*>(
        Graphics_AllocVerts(PRIMITIVE_TRIANGLE_STRIP, nullptr, sizeof(VertexPosColourUV), 4));
    if (!v) return;
    v[0] = {x, y + height, 0, colour, 0, 0};
    v[1] = {x, y, 0, colour, 0, 0};
    v[2] = {x + width, y + height, 0, colour, 0, 0};
    v[3] = {x + width, y, 0, colour, 0, 0};
}

int Debug_DrawText(float x, float y, uint32_t colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int advance = DrawTextV(x, y, colour, format, args);
    va_end(args);
    return advance;
}

int Debug_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    char text[TEXT_BYTES];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static const int kOffsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : kOffsets) Debug_DrawText(x + d[0], y + d[1], outline, "%s", text);
    return Debug_DrawText(x, y, colour, "%s", text) + 2;
}

int Debug_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...) {
    char text[TEXT_BYTES];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const float x = (width + 1 - static_cast<float>(Debug_TextWidth(text, TEXT_BYTES))) / 2;
    return Debug_DrawText(x, y, colour, "%s", text);
}

int Debug_TextWidth(const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length && text[i]; ++i)
        if (const uint8_t* g = Glyph(static_cast<unsigned char>(text[i]))) width += g[2];
    return width;
}

int Display_GetOrientation() { return 0; }

namespace {
// The graphics back end's frame start opens the frame's timing when no
// mark of the frame tick has yet.
void FrameStart() {
    if (!g_DebugOverlay.frameStarted) Debug_TimingBeginFrame();
}
}  // namespace

void DebugOverlay_Install() {
    DebugOverlayState& o = O();
    o.fpsMin = INT32_MAX;
    o.fpsMax = INT32_MIN;
    o.fpsAverage = 30;
    Graphics_OnFrameStart = FrameStart;
    Graphics_OnFrameEnd = DebugOverlay_EndFrame;
}
