#include "gfx/Surface.h"

#include <cstring>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Hash.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/Camera.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "vm/Services.h"

AppSurfaceIds g_AppSurfaceIds = {SURFACE_NONE_ID, -1, -1, false, 0, 0};
int32_t Surface_CurrentTargets[SURFACE_TARGETS] = {-1, -1, -1, -1};
bool Surface_InGuiPass = false;
int32_t Surface_TargetSwitchCount = 0;
void (*Surface_BeginGui)() = nullptr;

namespace {

constexpr float kDegToRad = 0.01745329238474369f;

// 56 bytes: the state a surface set replaces, restored by its reset.
struct SurfaceStackEntry {
    ViewportRect viewport;
    ViewAreaRect viewArea;
    int32_t noCull;
    int32_t targets[SURFACE_TARGETS];
};

CHash<SurfaceEntry> s_Surfaces;
void ForgetAll();
int32_t s_NextId = 0;
SurfaceStackEntry s_Stack[SURFACE_STACK_ENTRIES];
int s_StackTop = 0;

CHash<SurfaceEntry>& Map() {
    if (!s_Surfaces.buckets) {
        s_Surfaces.Init(128);
        Graphics_OnFreeAllSurfaces = Surface_FreeAll;
        Texture_OnFreeAllSurfaces = ForgetAll;
    }
    return s_Surfaces;
}

void SetAppSize(int32_t id, int32_t w, int32_t h) {
    if (id == g_AppSurfaceIds.id) {
        g_AppSurfaceIds.width = w;
        g_AppSurfaceIds.height = h;
    }
}

// The registry index of a new render target. A size the device cannot make
// gets an index without a device texture, as a failed device creation does,
// so no pixel block of an impossible size is ever asked for.
int NewTargetTexture(int32_t w, int32_t h, bool depth, int kind) {
    int max = Graphics_GetMaxTextureSize();
    if (w < 1 || h < 1 || w > max || h > max) return Texture_RegisterDevice(nullptr, w, h);
    return Texture_CreateBlank(w, h, true, depth, kind);
}

int32_t Create(int32_t w, int32_t h, int32_t id, bool depth, int kind) {
    SurfaceEntry* e;
    if (id < 0) {
        while (Map().Find(s_NextId)) ++s_NextId;
        id = s_NextId++;
        e = static_cast<SurfaceEntry*>(MEMORY_ALLOC(sizeof(SurfaceEntry), true));
        e->id = id;
        e->texture = -1;
        Map().Insert(id, e);
    } else {
        e = Map().Find(id);
        if (!e) return -1;
    }
    int texture = NewTargetTexture(w, h, depth, kind);
    if (texture < 0) {
        SetAppSize(id, 1, 1);
        Map().Delete(id);
        Memory_Free(e);
        return -1;
    }
    e->texture = texture;
    e->width = w;
    e->height = h;
    SetAppSize(id, w, h);
    return id;
}

// Every texture is gone already (the registry was freed whole): only the
// records and the targets naming them go.
void ForgetAll() {
    s_Surfaces.Clear(HASH_DISPOSE_FREE);
    for (int32_t& t : Surface_CurrentTargets) t = -1;
    s_StackTop = 0;
    g_AppSurfaceIds.id = SURFACE_NONE_ID;
}

DeviceTexture* DeviceOf(const SurfaceEntry* e) { return e ? Texture_GetHandle(e->texture) : nullptr; }

bool TargetsDiffer(const int32_t* saved) {
    for (int i = 0; i < SURFACE_TARGETS; ++i)
        if (Surface_CurrentTargets[i] != saved[i]) return true;
    return false;
}


// Global object row 5: the surface table's 128 buckets exist from start-up.
const GlobalObjectRow SURFACE_TABLE_ROW[] = {{5, "surface table", [] { Map(); }, nullptr}};
const GlobalObjectRegistrar s_SurfaceTableRow(SURFACE_TABLE_ROW, 1);
}  // namespace

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) { return Create(width, height, id, false, 4); }

int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind) {
    // The device has no formats for the two special kinds: both are 32-bit
    // colour targets with a depth buffer.
    (void)kind;
    return Create(width, height, id, true, 0);
}

SurfaceEntry* Surface_Get(int32_t id) { return Map().Find(id); }
bool Surface_Exists(int32_t id) { return Map().Find(id) != nullptr; }

int32_t Surface_GetWidth(int32_t id) {
    if (id == g_AppSurfaceIds.id) return g_AppSurfaceIds.width;
    SurfaceEntry* e = Surface_Get(id);
    return e ? e->width : -1;
}

int32_t Surface_GetHeight(int32_t id) {
    if (id == g_AppSurfaceIds.id) return g_AppSurfaceIds.height;
    SurfaceEntry* e = Surface_Get(id);
    return e ? e->height : -1;
}

int32_t Surface_GetTexture(int32_t id) {
    SurfaceEntry* e = Surface_Get(id);
    return e ? e->texture : -1;
}

SurfaceEntry* Surface_ReleaseTexture(int32_t id) {
    SurfaceEntry* e = Surface_Get(id);
    if (!e) return nullptr;
    for (int32_t t : Surface_CurrentTargets)
        if (t == id) {
            Surface_ResetTarget();
            break;
        }
    if (e->texture >= 0) Texture_Free(e->texture);
    return e;
}

void Surface_Free(int32_t id, bool force) {
    if (!force && id == g_AppSurfaceIds.id) return;
    Graphics_FlushBatch();
    SurfaceEntry* e = Surface_ReleaseTexture(id);
    if (!e) return;
    Map().Delete(id);
    Memory_Free(e);
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
    Graphics_FlushBatch();
    SurfaceEntry* e = Surface_ReleaseTexture(id);
    if (!e) return false;
    e->texture = -1;
    e->width = e->height = 0;
    SetAppSize(id, 1, 1);
    return Surface_Create(width, height, id) >= 0;
}

bool Surface_SetTargetExt(int index, int32_t id) {
    if (index < 0 || index >= SURFACE_TARGETS) return false;
    bool changed = id != Surface_CurrentTargets[index];
    if (changed && !g_GraphicsDevice) return false;
    if (changed) Graphics_FlushBatch();
    SurfaceEntry* e = Surface_Get(id);
    if (!e) return false;
    DeviceTexture* t = DeviceOf(e);
    if (!t) return false;
    if (s_StackTop >= SURFACE_STACK_ENTRIES) return false;
    if (index != 0) {
        if (!changed) return true;
        Surface_CurrentTargets[index] = id;
        return DeviceTexture_SetRenderTarget(index, t);
    }
    SurfaceStackEntry& s = s_Stack[s_StackTop++];
    s.viewport = Graphics_Viewport;
    s.viewArea = Graphics_ViewArea;
    s.noCull = g_ProjectionSetByGame ? 1 : 0;
    std::memcpy(s.targets, Surface_CurrentTargets, sizeof s.targets);
    if (!changed) return true;
    if (!RenderTargetStack_Push()) {
        Vm_ShowError("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
                     false);
        return false;
    }
    if (!DeviceTexture_SetRenderTarget(0, t)) return false;
    ++Surface_TargetSwitchCount;
    Graphics_SetViewport(0, 0, e->width, e->height);
    View_SetArea(0, 0, static_cast<float>(e->width), static_cast<float>(e->height), 0);
    Surface_CurrentTargets[0] = id;
    Graphics_InvalidateCullRect();
    return true;
}

bool Surface_SetTarget(int32_t id) { return Surface_SetTargetExt(0, id); }

bool Surface_ResetTarget() {
    if (s_StackTop == 0) {
        Surface_CurrentTargets[0] = -1;
        return false;
    }
    SurfaceStackEntry& s = s_Stack[s_StackTop - 1];
    bool changed = TargetsDiffer(s.targets);
    if (changed) {
        if (!g_GraphicsDevice) return false;
        Graphics_FlushBatch();
        if (!RenderTargetStack_Pop()) return false;
        ++Surface_TargetSwitchCount;
    }
    std::memcpy(Surface_CurrentTargets, s.targets, sizeof s.targets);
    g_ProjectionSetByGame = s.noCull != 0;
    --s_StackTop;
    if (Surface_InGuiPass && s_StackTop == 0 && Surface_BeginGui) {
        Surface_BeginGui();
    } else if (changed) {
        Graphics_SetViewport(s.viewport.x, s.viewport.y, s.viewport.width, s.viewport.height);
        View_SetArea(s.viewArea.x, s.viewArea.y, s.viewArea.width, s.viewArea.height, s.viewArea.angle);
    }
    if (changed) Graphics_InvalidateCullRect();
    return true;
}

int Surface_StackDepth() { return s_StackTop; }

void Surface_Draw(int32_t id, float x, float y) {
    SurfaceEntry* e = Surface_Get(id);
    if (e) Texture_Draw(e->texture, x, y);
}

void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float degrees, uint32_t colour,
                     float alpha) {
    SurfaceEntry* e = Surface_Get(id);
    if (e) Texture_DrawTransformed(e->texture, 0, 0, x, y, xscale, yscale, degrees * kDegToRad, colour, alpha);
}

void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha) {
    SurfaceEntry* e = Surface_Get(id);
    if (!e || width <= 0 || height <= 0 || e->width <= 0 || e->height <= 0) return;
    Texture_DrawTransformed(e->texture, 0, 0, x, y, width / static_cast<float>(e->width),
                            height / static_cast<float>(e->height), 0, colour, alpha);
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, uint32_t colour, float alpha) {
    SurfaceEntry* e = Surface_Get(id);
    if (!e) {
        Vm_ReportError("Trying to use non-existing surface.", false);
        return false;
    }
    Texture_DrawPart(e->texture, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    return true;
}

void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, float degrees, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    SurfaceEntry* e = Surface_Get(id);
    if (e)
        Texture_DrawGeneral(e->texture, left, top, width, height, x, y, xscale, yscale, degrees * kDegToRad, c1, c2,
                            c3, c4, alpha);
}

void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                       float top, float width, float height, uint32_t colour, float alpha) {
    SurfaceEntry* e = Surface_Get(id);
    if (e)
        Texture_DrawTiled(e->texture, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                          alpha);
}

uint8_t* Surface_ReadPixels(int32_t id, int x, int y, int width, int height) {
    if (!g_GraphicsDevice || width < 1 || height < 1) return nullptr;
    Graphics_FlushBatch();
    DeviceTexture* t = DeviceOf(Surface_Get(id));
    if (!t || !t->texture) return nullptr;
    if (static_cast<int64_t>(width) * height > (int64_t{1} << 28)) return nullptr;
    if (x >= 0 && y >= 0 && x + width <= t->width && y + height <= t->height)
        return DeviceTexture_ReadPixels(t, x, y, width, height);
    auto* out = static_cast<uint8_t*>(MEMORY_ALLOC(uint64_t(width) * height * 4u, true));
    int sx = x < 0 ? 0 : x, sy = y < 0 ? 0 : y;
    int ex = x + width < t->width ? x + width : t->width, ey = y + height < t->height ? y + height : t->height;
    if (ex > sx && ey > sy) {
        uint8_t* part = DeviceTexture_ReadPixels(t, sx, sy, ex - sx, ey - sy);
        if (part) {
            for (int r = 0; r < ey - sy; ++r)
                std::memcpy(out + (static_cast<size_t>(r + sy - y) * width + (sx - x)) * 4,
                            part + static_cast<size_t>(r) * (ex - sx) * 4, static_cast<size_t>(ex - sx) * 4);
            Memory_Free(part);
        }
    }
    return out;
}

TBitmap* Surface_GrabBitmap(int32_t id, int x, int y, int width, int height) {
    if (!g_GraphicsDevice) return nullptr;
    Graphics_FlushBatch();
    DeviceTexture* t = DeviceOf(Surface_Get(id));
    if (!t || !t->texture || width < 1 || height < 1) return nullptr;
    if (!(x >= 0 && y >= 0 && x + width <= t->width && y + height <= t->height))
        g_DebugConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n",
                                 x, y, width, height);
    uint8_t* px = Surface_ReadPixels(id, x, y, width, height);
    if (!px) return nullptr;
    TBitmap* bmp = TBitmap::Create();
    bmp->SetFormat(7);
    bmp->SetWidth(width);
    bmp->SetHeight(height);
    int pitch = 0;
    auto* rows = static_cast<uint8_t*>(bmp->Lock(0, nullptr, &pitch));
    if (rows)
        for (int r = 0; r < height; ++r)
            std::memcpy(rows + static_cast<size_t>(r) * pitch, px + static_cast<size_t>(r) * width * 4,
                        static_cast<size_t>(width) * 4);
    bmp->Unlock(nullptr);
    Memory_Free(px);
    return bmp;
}

void Surface_FreeAll() {
    CHashIterator<SurfaceEntry> it;
    for (SurfaceEntry* e = it.First(&Map()); e; e = it.Next()) {
        Surface_ReleaseTexture(e->id);
    }
    Map().Clear(HASH_DISPOSE_FREE);
    g_AppSurfaceIds.id = SURFACE_NONE_ID;
}

void Surface_ForEach(void (*visit)(const SurfaceEntry& surface, void* context), void* context) {
    if (!s_Surfaces.buckets) return;
    CHashIterator<SurfaceEntry> it;
    for (SurfaceEntry* e = it.First(&s_Surfaces); e; e = it.Next()) visit(*e, context);
}
