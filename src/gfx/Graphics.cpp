#include "gfx/Graphics.h"

#include <chrono>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Matrix.h"
#include "gfx/Shader.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/VertexBuffer.h"
#include "gfx/VertexFormat.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"
#include "platform/SystemInfo.h"

IGraphicsDevice* g_GraphicsDevice = nullptr;
GraphicsSettings g_GraphicsSettings = {};
bool Graphics_BufferRestart = false;
int Graphics_MultisampleLevels = 0;
int32_t Graphics_WhitePixelTexture = -1;
DeviceTexture* Graphics_WhitePixelDevice = nullptr;
void (*Graphics_OnFreeAllSurfaces)() = nullptr;
void (*Graphics_OnFrameStart)() = nullptr;
void (*Graphics_OnFrameEnd)() = nullptr;

namespace {
int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

bool Graphics_Init(IPlatformWindow* window, int width, int height, uint32_t infoFlags) {
    GraphicsSettings& s = g_GraphicsSettings;
    int cw = width, ch = height;
    if (window) window->GetClientSize(&cw, &ch);
    Graphics_ViewAreaWidth = width < cw ? width : cw;
    Graphics_ViewAreaHeight = height < ch ? height : ch;

    if (!s.headless) {
        DisplayMode mode;
        if (Display_GetCurrentMode(&mode) && mode.bitsPerPixel != 16 && mode.bitsPerPixel != 32) {
            g_OutputConsole->Output(
                "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in your "
                "display properties and run again.\n");
            return false;
        }
    }
    s.vsync = (infoFlags & GAME_INFO_VSYNC) != 0;
    s.interpolation = (infoFlags & GAME_INFO_INTERPOLATE) != 0;
    s.keepAspect = (infoFlags & GAME_INFO_KEEP_ASPECT) != 0;
    s.alternateSync = false;
    if (infoFlags & GAME_INFO_FULLSCREEN) Display_GetScreenSize(&width, &height);
    g_DebugConsole->Output("Selected Resolution: %dx%d\n", width, height);
    g_DebugConsole->Output("Prepare to create device\n");
    if (s.headless || !window) {
        g_GraphicsDevice = Platform_CreateNullDevice(width, height);
    } else {
        g_GraphicsDevice = Platform_CreateGLDevice(window);
        if (g_GraphicsDevice && !g_GraphicsDevice->ResizeBackBuffer(width, height)) {
            delete g_GraphicsDevice;
            g_GraphicsDevice = nullptr;
        }
    }
    if (!g_GraphicsDevice) {
        g_OutputConsole->Output(
            "Failed to create Direct3D Device. Please check that your drivers are up-to-date. Alternatively try "
            "switching your computer to a lower resolution to reduce graphics memory requirements.\n");
        return false;
    }
    for (int i = 0; i < GPU_SAMPLER_STAGES; ++i) g_GPUCompanion.interpolation[i] = s.interpolation;
    g_DebugConsole->Output("Creating screen render target\n");
    s.backBufferWidth = width;
    s.backBufferHeight = height;
    Graphics_MultisampleLevels = 0;
    s.multisampleMask = 0;
    g_WindowState.pendingWidth = g_WindowState.pendingHeight = -1;
    g_DebugConsole->Output("Graphics initialisation end...\n");

    Matrix44 id;
    Matrix_Identity(&id);
    Matrix_Set(MATRIX_WORLD, &id);
    Texture_FreeTable();
    GPUState_Reset();
    for (int i = 0; i < GPU_SAMPLER_STAGES; ++i) g_GPUCompanion.interpolation[i] = s.interpolation;
    Graphics_RestoreDefaultStates();
    s.sceneDepth = 1;
    Graphics_Clear(0xFF000000, 1.0f, 0, 7);
    s.sceneDepth = 0;
    Graphics_SetViewport(0, 0, width, height);
    Graphics_SetViewTransform(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
    if (Graphics_WhitePixelTexture < 0) {
        uint32_t white = 0xFFFFFFFF;
        Graphics_WhitePixelTexture = Texture_CreateFromData(1, 1, reinterpret_cast<uint8_t*>(&white), 4);
        Graphics_WhitePixelDevice = Texture_GetHandle(Graphics_WhitePixelTexture);
    }
    return true;
}

void Graphics_RestoreDefaultStates() {
    if (!g_GraphicsDevice) return;
    Graphics_BaseTextureStage = 0;
    GPUState_SetRenderState(12, 1);
    GPUState_SetRenderState(1, (Graphics_3DMode && g_GPUCompanion.hiddenSurface) ? 1 : 0);
    const GPUCompanion& c = g_GPUCompanion;
    Graphics_SetFog(c.fogEnable, ((c.fogColour & 0xFF) << 16) | (c.fogColour & 0xFF00) | ((c.fogColour >> 16) & 0xFF),
                    static_cast<int16_t>(c.fogStart), static_cast<int16_t>(c.fogEnd));
    DeviceTexture_SetStage(0, nullptr);
    for (int i = 0; i < GPU_SAMPLER_STAGES; ++i) Texture_SetInterpolationExt(i, c.interpolation[i] != 0);
    Graphics_FlushBatch();
    Graphics_SetStageBlending(true);
    for (int i = 0; i < GPU_SAMPLER_STAGES; ++i) Texture_SetRepeatExt(i, c.repeat[i] != 0);
    GPUState_ApplyAll();
}

bool Graphics_BeginScene() {
    GraphicsSettings& s = g_GraphicsSettings;
    if (!g_GraphicsDevice || s.sceneDepth != 0) return false;
    RenderTargetStack_Clear();
    if (g_WindowState.window) g_WindowState.window->GetClientSize(&g_WindowState.clientWidth, &g_WindowState.clientHeight);
    s.sceneDepth = 1;
    return true;
}

void Graphics_EndScene() {
    GraphicsSettings& s = g_GraphicsSettings;
    if (!g_GraphicsDevice || s.sceneDepth != 1) return;
    Graphics_FlushBatch();
    s.sceneDepth = 0;
    Graphics_FlushBatch();
    if (RenderTargetStack_Depth() == 1) RenderTargetStack_Pop();
    else RenderTargetStack_Clear();
    Graphics_FlushBatch();
    Graphics_EndFrameVertexBuffers();
    RenderTargetStack_Clear();
}

bool Graphics_StartFrame() {
    if (!g_GraphicsDevice) return false;
    if (Graphics_OnFrameStart) Graphics_OnFrameStart();
    Graphics_BeginScene();
    return true;
}

bool Graphics_EndFrame(bool present) {
    if (!g_GraphicsDevice) return false;
    if (Graphics_OnFrameEnd) Graphics_OnFrameEnd();
    Graphics_EndScene();
    int64_t t0 = NowMicros();
    if (present) Graphics_Present();
    g_GraphicsSettings.presentWaitTime = NowMicros() - t0;
    return true;
}

bool Graphics_Present() {
    Window_EnsureShown();
    return g_GraphicsDevice && g_GraphicsDevice->Present();
}

void Graphics_Clear(uint32_t colour, float depth, uint32_t stencil, int flags) {
    if (!g_GraphicsDevice || flags == 0 || g_GraphicsSettings.sceneDepth != 1) return;
    Graphics_FlushBatch();
    ShaderEntry* kept = Shader_BeginClear();
    uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
    g_GraphicsDevice->Clear(argb, 1.0f, 0, flags & 7);
    Shader_EndClear(kept);
}

bool Graphics_ResetDevice() {
    WindowState& w = g_WindowState;
    GraphicsSettings& s = g_GraphicsSettings;
    bool restoreStyle = false;
    if (!w.fullscreen && w.savedWidth >= 0) {
        restoreStyle = true;
        if (w.pendingWidth < 0) {
            w.pendingWidth = w.savedWidth;
            w.pendingHeight = w.savedHeight;
        }
        w.savedWidth = w.savedHeight = -1;
    }
    RenderTargetStack_Clear();
    if (!g_GraphicsDevice) return false;
    int width = w.pendingWidth >= 0 ? w.pendingWidth : s.backBufferWidth;
    int height = w.pendingWidth >= 0 ? w.pendingHeight : s.backBufferHeight;
    if (!w.fullscreen) {
        if (w.window && (restoreStyle || w.window->GetStyle() == WINDOW_STYLE_FULLSCREEN))
            w.window->SetStyle(static_cast<WindowStyle>(w.windowedStyle));
        if (w.pendingWidth < 0) {
            width = w.windowedWidth;
            height = w.windowedHeight;
            w.clientWidth = width;
            w.clientHeight = height;
        }
    } else {
        if (w.window) w.window->SetStyle(WINDOW_STYLE_FULLSCREEN);
        Display_GetScreenSize(&width, &height);
        s.backBufferWidth = width;
        s.backBufferHeight = height;
    }
    if (!g_GraphicsDevice->ResizeBackBuffer(width, height)) {
        g_DebugConsole->Output("Reset() Failed: %X\n", 0x88760827u);
        return false;
    }
    s.backBufferWidth = width;
    s.backBufferHeight = height;
    if (w.pendingWidth >= 0) Graphics_SetViewArea(s.backBufferWidth, s.backBufferHeight);
    if (!w.fullscreen) {
        if (w.pendingWidth >= 0) {
            w.windowedWidth = w.pendingWidth;
            w.windowedHeight = w.pendingHeight;
        }
        w.clientWidth = s.backBufferWidth = w.windowedWidth;
        w.clientHeight = s.backBufferHeight = w.windowedHeight;
        if (w.window) {
            int cw, ch;
            w.window->GetClientSize(&cw, &ch);
            if (cw != w.windowedWidth || ch != w.windowedHeight) w.window->SetClientSize(w.windowedWidth, w.windowedHeight);
            if (!w.userSized) {
                int sw, sh;
                Display_GetScreenSize(&sw, &sh);
                w.window->SetPosition((sw - w.windowedWidth) / 2, (sh - w.windowedHeight) / 2);
            }
        }
        if (!w.userSized) Graphics_SetViewArea(s.backBufferWidth, s.backBufferHeight);
    } else if (w.pendingWidth >= 0) {
        w.windowedWidth = w.pendingWidth;
        w.windowedHeight = w.pendingHeight;
    }
    w.userSized = false;
    int depth = s.sceneDepth;
    s.sceneDepth = 1;
    Graphics_Clear(0xFF000000, 1.0f, 0, 7);
    s.sceneDepth = depth;
    w.pendingWidth = w.pendingHeight = -1;
    Graphics_RestoreDefaultStates();
    return true;
}

bool Graphics_ResetAndRestore() {
    if (Graphics_OnFreeAllSurfaces) Graphics_OnFreeAllSurfaces();
    if (!Graphics_ResetDevice()) return false;
    int depth = g_GraphicsSettings.sceneDepth;
    g_GraphicsSettings.sceneDepth = 1;
    Graphics_Clear(0xFF000000, 1.0f, 0, 7);
    g_GraphicsSettings.sceneDepth = depth;
    if (g_GraphicsSettings.version2) GPUState_ApplyAll();
    else Graphics_RestoreDefaultStates();
    return true;
}

void Graphics_ExitFullscreen() {
    Window_EnsureShown();
    if (!g_WindowState.fullscreen) return;
    g_WindowState.fullscreen = false;
    bool inFrame = g_GraphicsSettings.sceneDepth == 1;
    if (inFrame) Graphics_EndFrame(false);
    Graphics_ResetDevice();
    if (inFrame) Graphics_StartFrame();
}

void Graphics_Shutdown() {
    if (Graphics_WhitePixelTexture >= 0) Texture_Free(Graphics_WhitePixelTexture);
    Graphics_WhitePixelTexture = -1;
    Graphics_WhitePixelDevice = nullptr;
    if (Graphics_OnFreeAllSurfaces) Graphics_OnFreeAllSurfaces();
    Graphics_FreeVertexBuffers();
    VertexBuffer_ReleaseAllDevice();
    Shader_ReleaseAllNative();
    VertexFormat_FreeAll();
    Texture_FreeAll();
    while (g_DeviceTextureList) DeviceTexture_Free(g_DeviceTextureList);
    RenderTargetStack_Clear();
    delete g_GraphicsDevice;
    g_GraphicsDevice = nullptr;
    g_WindowState.savedWidth = g_WindowState.savedHeight = -1;
}

void Graphics_SetAntialias(int samples) {
    // The back buffer has no multisampling here: only a request of none is kept.
    g_GraphicsSettings.requestedMultisample = (samples == 2 || samples == 4 || samples == 8 || samples == 16) &&
                                                      (g_GraphicsSettings.multisampleMask & samples)
                                                  ? samples
                                                  : 0;
}

void Graphics_SetVsync(bool flag) { g_GraphicsSettings.vsync = flag; }

int Graphics_GetFogMode() { return 1; }

bool Graphics_GetVideoMemory(int, uint64_t* bytes) {
    *bytes = 0;
    if (g_GraphicsDevice && g_GraphicsDevice->VideoMemoryBytes(bytes)) return true;
    *bytes = 0;
    return Platform_GetVideoMemory(bytes);
}

bool Graphics_GetShaderSupport() { return g_GraphicsDevice && !g_GraphicsSettings.headless; }

uint8_t* Graphics_ReadWindowPixels(int* width, int* height) {
    if (!g_GraphicsDevice) return nullptr;
    Graphics_FlushBatch();
    int w = g_GraphicsDevice->BackBufferWidth(), h = g_GraphicsDevice->BackBufferHeight();
    auto* out = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(w) * h * 4u, false));
    if (!g_GraphicsDevice->ReadPixels(nullptr, 0, 0, w, h, out)) {
        Memory_Free(out);
        return nullptr;
    }
    *width = w;
    *height = h;
    return out;
}
