// Surfaces: render-target textures of the texture registry known to scripts
// by an id, and the surface stack that switches drawing onto them and back.
//
// The map holds one record per live surface; ids come from a counter that
// only grows, so an id is never handed out twice while the runtime lives.
// Setting target 0 pushes the state in force (viewport, view area, no-cull
// flag, the four target ids) whether or not the target changes, so every
// reset pops exactly what its set pushed; only a real change of target 0
// pushes the device-level render-target stack below.
#pragma once

#include <cstdint>

class TBitmap;

struct SurfaceEntry {
    int32_t id;
    int32_t texture;  // registry index; -1 while a resize is in progress
    int32_t width, height;
};

constexpr int32_t SURFACE_NONE_ID = static_cast<int32_t>(0xFEEEDEADu);
constexpr int SURFACE_STACK_ENTRIES = 36;
constexpr int SURFACE_TARGETS = 4;

// The application surface as this layer tracks it (its owner sets the id
// and applies a pending resize at the next frame).
struct AppSurfaceIds {
    int32_t id;
    int32_t width, height;
    bool resizePending;
    int32_t newWidth, newHeight;
};
extern AppSurfaceIds g_AppSurfaceIds;

// The current render target of each index; -1 for the back buffer (0) or
// nothing (1..3).
extern int32_t Surface_CurrentTargets[SURFACE_TARGETS];
// Set while the GUI events draw: a reset that empties the stack then puts
// the GUI transform back instead of the saved one.
extern bool Surface_InGuiPass;
// Counters for the debug overlay and the benchmarks.
extern int32_t Surface_TargetSwitchCount;

int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind);
SurfaceEntry* Surface_Get(int32_t id);
bool Surface_Exists(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
SurfaceEntry* Surface_ReleaseTexture(int32_t id);
void Surface_Free(int32_t id, bool force);
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
bool Surface_SetTargetExt(int index, int32_t id);
bool Surface_SetTarget(int32_t id);
bool Surface_ResetTarget();
// Entries held by the surface stack.
int Surface_StackDepth();

void Surface_Draw(int32_t id, float x, float y);
void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float degrees, uint32_t colour,
                     float alpha);
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, uint32_t colour, float alpha);
void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, float degrees, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                       float top, float width, float height, uint32_t colour, float alpha);
TBitmap* Surface_GrabBitmap(int32_t id, int x, int y, int width, int height);
// The w x h rectangle at (x, y) of the surface as 32-bit pixels (blue,
// green, red, alpha), pixels outside the surface 0: a new memory-manager
// block, or null when the surface or its texture is missing.
uint8_t* Surface_ReadPixels(int32_t id, int x, int y, int width, int height);
void Surface_FreeAll();
// Calls `visit` for every live surface in the order of the map's buckets.
void Surface_ForEach(void (*visit)(const SurfaceEntry& surface, void* context), void* context);

// The GUI transform of the frame drawing, reapplied when the GUI pass
// empties the stack.
extern void (*Surface_BeginGui)();
