// The graphics device and its frame: start-up, frames, clears, resets,
// presentation and shutdown, over the platform's graphics device.
#pragma once

#include <cstdint>

class IGraphicsDevice;
class IPlatformWindow;
class DeviceTexture;

// Null before Graphics_Init and after Graphics_Shutdown.
extern IGraphicsDevice* g_GraphicsDevice;

// Header info flags the device reads.
constexpr uint32_t GAME_INFO_FULLSCREEN = 0x1;
constexpr uint32_t GAME_INFO_VSYNC = 0x2;
constexpr uint32_t GAME_INFO_SOFTWARE_VP = 0x4;
constexpr uint32_t GAME_INFO_INTERPOLATE = 0x8;
constexpr uint32_t GAME_INFO_KEEP_ASPECT = 0x10;
constexpr uint32_t GAME_INFO_SHOW_CURSOR = 0x20;
constexpr uint32_t GAME_INFO_SIZEABLE = 0x40;
constexpr uint32_t GAME_INFO_BORDERLESS = 0x4000;

struct GraphicsSettings {
    bool vsync;
    bool alternateSync;
    bool interpolation;
    bool keepAspect;
    bool headless;          // the null device: no window, no GPU
    int requestedMultisample;
    uint32_t multisampleMask;  // bits 2, 4, 8, 16
    int backBufferWidth, backBufferHeight;
    int sceneDepth;
    int64_t presentWaitTime;
    bool version2;  // the data file's version-2 project flag
};
extern GraphicsSettings g_GraphicsSettings;
extern bool Graphics_BufferRestart;
extern int Graphics_MultisampleLevels;
extern int32_t Graphics_WhitePixelTexture;
extern DeviceTexture* Graphics_WhitePixelDevice;

bool Graphics_Init(IPlatformWindow* window, int width, int height, uint32_t infoFlags);
bool Graphics_StartFrame();
bool Graphics_EndFrame(bool present);
bool Graphics_BeginScene();
void Graphics_EndScene();
bool Graphics_Present();
void Graphics_Clear(uint32_t colour, float depth, uint32_t stencil, int flags);
bool Graphics_ResetDevice();
bool Graphics_ResetAndRestore();
void Graphics_ExitFullscreen();
void Graphics_RestoreDefaultStates();
void Graphics_Shutdown();
void Graphics_SetAntialias(int samples);
void Graphics_SetVsync(bool flag);
int Graphics_GetFogMode();
// The video memory of the adapter behind a display: what the graphics
// driver says, else what the kernel's driver publishes; false and 0 when
// neither says. Every display is taken to be on the adapter the device
// draws with.
bool Graphics_GetVideoMemory(int display, uint64_t* bytes);
bool Graphics_GetShaderSupport();
// Reads the back buffer of the window (w x h, rows top first, bytes blue,
// green, red, alpha): a new memory-manager block, or null.
uint8_t* Graphics_ReadWindowPixels(int* width, int* height);

// Hooks the graphics code calls into the surfaces of later parts.
extern void (*Graphics_OnFreeAllSurfaces)();
// The debug overlay's: at each frame's start, and at its end after the
// game's drawing and before the frame is shown.
extern void (*Graphics_OnFrameStart)();
extern void (*Graphics_OnFrameEnd)();
