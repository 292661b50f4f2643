// The display and window built-ins: display modes, the game window, the
// mouse in screen, window and room terms, the frame's presentation
// settings, and saving or reading back the screen. Those that have no
// effect on this platform say so by doing nothing.
#include <cstdio>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "resources/VectorSprite.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/Time.h"
#include "gfx/Graphics.h"
#include "gfx/PngWrite.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "platform/PlatformWindow.h"
#include "vm/Services.h"

void (*Display_SetDrawEvents)(bool on) = nullptr;

namespace {

struct DisplayFlags {
    bool timingMethod = false;
};
DisplayFlags s_Flags;

void Real(RValue* r, double v) { Value_SetReal(r, v); }
int32_t I(const RValue* a, int32_t argc, int i) { return ArgInt(a, argc, i); }

// A display change takes effect at once: every surface goes with the reset.
void ModeChanged(RValue* result, bool ok) {
    Real(result, ok ? 1 : 0);
    Graphics_ResetAndRestore();
}

void SaveRect(const char* name, int x, int y, int w, int h) {
    int gw = w, gh = h;
    uint8_t* px = Graphics_ReadTargetPixels(g_GraphicsSettings.backBufferWidth, g_GraphicsSettings.backBufferHeight, x,
                                            y, &gw, &gh);
    if (!px) return;
    for (int i = 0; i < gw * gh; ++i) {
        uint8_t b = px[i * 4];
        px[i * 4] = px[i * 4 + 2];
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = 255;
    }
    write_png_file(name, px, gw, gh);
    Memory_Free(px);
}

uint32_t PixelAt(const RValue* a, int32_t argc) {
    int wx, wy;
    View_RoomToWindow(g_RunState.currentView, ArgFloat(a, argc, 0), ArgFloat(a, argc, 1), &wx, &wy);
    // Already in script order (0xAABBGGRR).
    return Graphics_GetPixel(wx, wy);
}

GFX_BUILTIN(F_DisplayGetWidth) { Real(result, Display_GetWidth()); }
GFX_BUILTIN(F_DisplayGetHeight) { Real(result, Display_GetHeight()); }
GFX_BUILTIN(F_DisplayGetColourDepth) { Real(result, Display_GetColourDepth()); }
GFX_BUILTIN(F_DisplayGetFrequency) { Real(result, Display_GetFrequency()); }
GFX_BUILTIN(F_DisplayGetOrientation) { Real(result, 0); }
GFX_BUILTIN(F_DisplaySetSize) { ModeChanged(result, Display_SetSize(I(args, argc, 0), I(args, argc, 1))); }
GFX_BUILTIN(F_DisplaySetColourDepth) { ModeChanged(result, Display_SetColourDepth(I(args, argc, 0))); }
GFX_BUILTIN(F_DisplaySetFrequency) { ModeChanged(result, Display_SetFrequency(I(args, argc, 0))); }
GFX_BUILTIN(F_DisplaySetAll) {
    ModeChanged(result, Display_SetMode(I(args, argc, 0), I(args, argc, 1), I(args, argc, 2), I(args, argc, 3)));
}
GFX_BUILTIN(F_DisplayTestAll) {
    Real(result, Display_TestMode(I(args, argc, 0), I(args, argc, 1), I(args, argc, 2), I(args, argc, 3)) ? 1 : 0);
}
GFX_BUILTIN(F_DisplayReset) {
    Graphics_SetAntialias(I(args, argc, 0) & 0xFF);
    Graphics_SetVsync(ArgBool(args, argc, 1));
    ResizeCountdown = 1;
}
GFX_BUILTIN(F_DisplayMouseGetX) { Real(result, Display_GetMouseX()); }
GFX_BUILTIN(F_DisplayMouseGetY) { Real(result, Display_GetMouseY()); }
GFX_BUILTIN(F_DisplayMouseSet) { Display_SetMousePosition(I(args, argc, 0), I(args, argc, 1)); }
GFX_BUILTIN(F_DrawEnableDrawEvent) {
    if (Display_SetDrawEvents) Display_SetDrawEvents(ArgBool(args, argc, 0));
}
GFX_BUILTIN(F_GetVertexBufferMethod) { Real(result, VertexBufferMethod); }
GFX_BUILTIN(F_GetAlternateSync) { Real(result, g_GraphicsSettings.alternateSync ? 1 : 0); }
GFX_BUILTIN(F_SetVertexBufferMethod) {
    int32_t m = I(args, argc, 0);
    Graphics_FlushBatch();
    if (m >= 0 && m <= 2) VertexBufferMethod = m;
    Real(result, 0);
}
GFX_BUILTIN(F_SetAlternateSync) {
    g_GraphicsSettings.alternateSync = ArgBool(args, argc, 0);
    ResizeCountdown = 1;
    Real(result, 0);
}
GFX_BUILTIN(F_SetUiVisibility) { Real(result, 0); }
GFX_BUILTIN(F_SetTimingMethod) {
    int32_t m = I(args, argc, 0);
    if (m == 0) s_Flags.timingMethod = true;
    else if (m == 1) s_Flags.timingMethod = false;
}
GFX_BUILTIN(F_GetTimingMethod) { Real(result, s_Flags.timingMethod ? 1 : 0); }
GFX_BUILTIN(F_SetSleepMargin) { Time_SetSleepMargin(I(args, argc, 0)); }
GFX_BUILTIN(F_GetSleepMargin) { Real(result, static_cast<uint32_t>(Time_GetSleepMargin())); }

GFX_BUILTIN(F_Nothing) {}
GFX_BUILTIN(F_One) { Real(result, 1); }
GFX_BUILTIN(F_Zero) { Real(result, 0); }
GFX_BUILTIN(F_WindowSetFullscreen) { Graphics_SetFullscreen(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_WindowGetFullscreen) { Real(result, Graphics_IsFullscreen() ? 1 : 0); }
GFX_BUILTIN(F_WindowSetCaption) {
    ArgText text(args, argc, 0);
    Window_SetCaption(text.Get());
}
GFX_BUILTIN(F_WindowGetCaption) { Value_SetString(result, Window_GetCaption()); }
GFX_BUILTIN(F_WindowSetCursor) { Graphics_SetCursor(I(args, argc, 0)); }
GFX_BUILTIN(F_WindowGetCursor) { Real(result, Graphics_GetCursor()); }
GFX_BUILTIN(F_WindowSetColour) { Window_SetColour(static_cast<uint32_t>(I(args, argc, 0))); }
GFX_BUILTIN(F_WindowGetColour) { Real(result, Graphics_GetWindowColour()); }
GFX_BUILTIN(F_WindowSetMinWidth) { Window_SetMinWidth(I(args, argc, 0)); }
GFX_BUILTIN(F_WindowSetMaxWidth) { Window_SetMaxWidth(I(args, argc, 0)); }
GFX_BUILTIN(F_WindowSetMinHeight) { Window_SetMinHeight(I(args, argc, 0)); }
GFX_BUILTIN(F_WindowSetMaxHeight) { Window_SetMaxHeight(I(args, argc, 0)); }
GFX_BUILTIN(F_WindowSetPosition) { Window_SetPosition(I(args, argc, 0), I(args, argc, 1)); }
GFX_BUILTIN(F_WindowSetSize) { Window_SetSize(I(args, argc, 0), I(args, argc, 1)); }
GFX_BUILTIN(F_WindowSetRectangle) {
    Window_SetRectangle(I(args, argc, 0), I(args, argc, 1), I(args, argc, 2), I(args, argc, 3));
}
GFX_BUILTIN(F_WindowCenter) {
    int sw = Display_GetWidth(), sh = Display_GetHeight();
    int w = 0, h = 0;
    if (g_WindowState.window) g_WindowState.window->GetClientSize(&w, &h);
    int fw = 0, fh = 0;
    if (g_WindowState.window) g_WindowState.window->GetFrameSize(&fw, &fh);
    if (g_WindowState.window) g_WindowState.window->SetPosition((sw - (w + fw)) / 2, (sh - (h + fh)) / 2);
}
GFX_BUILTIN(F_WindowGetX) { Real(result, Window_GetX()); }
GFX_BUILTIN(F_WindowGetY) { Real(result, Window_GetY()); }
GFX_BUILTIN(F_WindowGetWidth) { Real(result, Window_GetClientWidth()); }
GFX_BUILTIN(F_WindowGetHeight) { Real(result, Window_GetClientHeight()); }
GFX_BUILTIN(F_WindowGetVisibleRects) {
    int count = 0;
    double* rects = Window_GetVisibleRects(ArgReal(args, argc, 0), ArgReal(args, argc, 1), ArgReal(args, argc, 2),
                                           ArgReal(args, argc, 3), &count);
    Value_MakeRealArray(result, rects ? count * 8 : 0, rects);
    if (rects) Memory_Free(rects);
}
GFX_BUILTIN(F_WindowMouseGetX) { Real(result, Mouse_GetWindowX()); }
GFX_BUILTIN(F_WindowMouseGetY) { Real(result, Mouse_GetWindowY()); }
GFX_BUILTIN(F_WindowMouseSet) { Window_SetMousePosition(I(args, argc, 0), I(args, argc, 1)); }
GFX_BUILTIN(F_WindowViewMouseGetX) { Real(result, Window_ViewMouseGetX(I(args, argc, 0))); }
GFX_BUILTIN(F_WindowViewMouseGetY) { Real(result, Window_ViewMouseGetY(I(args, argc, 0))); }
GFX_BUILTIN(F_WindowViewsMouseGetX) { Real(result, Mouse_GetRoomX(0)); }
GFX_BUILTIN(F_WindowViewsMouseGetY) { Real(result, Mouse_GetRoomY(0)); }
GFX_BUILTIN(F_ScreenSave) {
    ArgText name(args, argc, 0);
    int l, t, r, b;
    Graphics_GetAppSurfaceRect(&l, &t, &r, &b);
    SaveRect(name.Get(), l, t, r - l, b - t);
}
GFX_BUILTIN(F_ScreenSavePart) {
    ArgText name(args, argc, 0);
    int x = I(args, argc, 1), y = I(args, argc, 2), w = I(args, argc, 3), h = I(args, argc, 4);
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (w > Window_GetClientWidth() - x) w = Window_GetClientWidth() - x;
    if (h > Window_GetClientHeight() - y) h = Window_GetClientHeight() - y;
    if (w <= 0 || h <= 0) return;
    SaveRect(name.Get(), x, y, w, h);
}
GFX_BUILTIN(F_DrawGetPixel) { Real(result, PixelAt(args, argc) & 0xFFFFFF); }
GFX_BUILTIN(F_DrawGetPixelExt) { Real(result, PixelAt(args, argc)); }
GFX_BUILTIN(F_DrawEnableSwfAA) { g_VectorAntialias = ArgBool(args, argc, 0); }
GFX_BUILTIN(F_DrawSetSwfAALevel) {
    float v = ArgFloat(args, argc, 0);
    g_VectorAntialiasLevel = v < 0 ? 0 : v > 1 ? 1 : v;
}
GFX_BUILTIN(F_DrawGetSwfAALevel) { Real(result, g_VectorAntialiasLevel); }

const GfxBuiltin kDisplay[] = {
    {"display_get_width", F_DisplayGetWidth, 0, 0},
    {"display_get_height", F_DisplayGetHeight, 0, 0},
    {"display_get_colordepth", F_DisplayGetColourDepth, 0, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0, 0},
    {"display_set_size", F_DisplaySetSize, 2, 1},
    {"display_set_colordepth", F_DisplaySetColourDepth, 1, 1},
    {"display_set_frequency", F_DisplaySetFrequency, 1, 1},
    {"display_set_all", F_DisplaySetAll, 4, 1},
    {"display_test_all", F_DisplayTestAll, 4, 1},
    {"display_reset", F_DisplayReset, 2, 1},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2, 0},
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1, 0},
    {"display_get_windows_vertex_buffer_method", F_GetVertexBufferMethod, 0, 0},
    {"display_get_windows_alternate_sync", F_GetAlternateSync, 0, 0},
    {"display_set_windows_vertex_buffer_method", F_SetVertexBufferMethod, 1, 0},
    {"display_set_windows_alternate_sync", F_SetAlternateSync, 1, 0},
    {"display_set_ui_visibility", F_SetUiVisibility, 1, 0},
    {"display_set_timing_method", F_SetTimingMethod, 1, 0},
    {"display_get_timing_method", F_GetTimingMethod, 0, 0},
    {"display_set_sleep_margin", F_SetSleepMargin, 1, 0},
    {"display_get_sleep_margin", F_GetSleepMargin, 0, 0},
    {"window_set_visible", F_Nothing, 1, 0},
    {"window_get_visible", F_One, 0, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1, 0},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0, 0},
    {"window_set_showborder", F_Nothing, 1, 0},
    {"window_get_showborder", F_Zero, 0, 0},
    {"window_set_showicons", F_Nothing, 1, 0},
    {"window_get_showicons", F_Zero, 0, 0},
    {"window_set_stayontop", F_Nothing, 1, 0},
    {"window_get_stayontop", F_Zero, 0, 0},
    {"window_set_sizeable", F_Nothing, 1, 0},
    {"window_get_sizeable", F_Zero, 0, 0},
    {"window_set_caption", F_WindowSetCaption, 1, 0},
    {"window_get_caption", F_WindowGetCaption, 0, 0},
    {"window_set_cursor", F_WindowSetCursor, 1, 0},
    {"window_get_cursor", F_WindowGetCursor, 0, 0},
    {"window_set_color", F_WindowSetColour, 1, 0},
    {"window_set_colour", F_WindowSetColour, 1, 0},
    {"window_get_color", F_WindowGetColour, 0, 0},
    {"window_get_colour", F_WindowGetColour, 0, 0},
    {"window_set_min_width", F_WindowSetMinWidth, 1, 0},
    {"window_set_max_width", F_WindowSetMaxWidth, 1, 0},
    {"window_set_min_height", F_WindowSetMinHeight, 1, 0},
    {"window_set_max_height", F_WindowSetMaxHeight, 1, 0},
    {"window_set_position", F_WindowSetPosition, 2, 0},
    {"window_set_size", F_WindowSetSize, 2, 0},
    {"window_set_rectangle", F_WindowSetRectangle, 4, 0},
    {"window_center", F_WindowCenter, 0, 0},
    {"window_default", F_Nothing, 0, 0},
    {"window_get_x", F_WindowGetX, 0, 0},
    {"window_get_y", F_WindowGetY, 0, 0},
    {"window_get_width", F_WindowGetWidth, 0, 0},
    {"window_get_height", F_WindowGetHeight, 0, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4, 0},
    {"window_mouse_get_x", F_WindowMouseGetX, 0, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0, 0},
    {"window_mouse_set", F_WindowMouseSet, 2, 0},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1, 0},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1, 0},
    {"window_view_mouse_set", F_Nothing, 3, 0},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0, 0},
    {"window_views_mouse_set", F_Nothing, 2, 0},
    {"screen_save", F_ScreenSave, 1, 0},
    {"screen_save_part", F_ScreenSavePart, 5, 0},
    {"draw_getpixel", F_DrawGetPixel, 2, 0},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2, 0},
};

const GfxBuiltin kVectorAA[] = {
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0, 1},
};

}  // namespace

void DisplayBuiltins_Register() { Gfx_AddBuiltins(kDisplay); }
void DisplayBuiltins_RegisterVectorAA() { Gfx_AddBuiltins(kVectorAA); }
