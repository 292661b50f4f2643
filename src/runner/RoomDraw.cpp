#include "runner/RoomDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/Colour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "gfx/Transform.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "input/InputState.h"
#include "files/PlatformBuiltins.h"
#include "platform/PlatformWindow.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/AppSurface.h"
#include "runner/FrameServices.h"
#include "runner/FrameTick.h"
#include "runner/RoomClass.h"
#include "runner/RoomTiles.h"
#include "runner/RunnerErrors.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/Profiler.h"

RoomDrawServices g_RoomDrawServices = {};

namespace {

constexpr float kNoParticles = -1e8f;

int WindowWidth() { return g_GraphicsSettings.backBufferWidth; }
int WindowHeight() { return g_GraphicsSettings.backBufferHeight; }
IntRect WindowRect() { return IntRect{0, 0, WindowWidth(), WindowHeight()}; }

bool Version2() { return g_GraphicsSettings.version2; }

bool HasLayers(CRoom* room) {
    return room && g_RoomDrawServices.roomHasLayers && g_RoomDrawServices.roomHasLayers(room);
}

bool AppSurfaceOn() { return g_AppSurface.enabled && g_AppSurfaceIds.id >= 0 && Surface_Exists(g_AppSurfaceIds.id); }

void SetCullRect(const IntRect& rect) {
    Graphics_ViewBounds = rect;
    Graphics_CullRect = rect;
    Graphics_InvalidateCullRect();
}

bool Drawable(const CInstance* i) { return !i->marked && !i->deactivated && i->visible && i->object; }

// The room's instances from the largest depth to the smallest, those of
// equal depth in the order they were filed. The list is copied first: draw
// events may create instances or change the list.
std::vector<CInstance*> DepthOrder(CRoom* room) {
    std::vector<CInstance*> order;
    order.reserve(static_cast<size_t>(room->active.count));
    for (CInstance* end = room->active.tail; end;) {
        CInstance* start = end;
        while (start->prev && start->prev->sortedDepth == end->sortedDepth) start = start->prev;
        CInstance* next = start->prev;
        for (CInstance* i = start;; i = i->next) {
            order.push_back(i);
            if (i == end) break;
        }
        end = next;
    }
    return order;
}

float CappedDepth(float depth) { return depth > 11000.0f ? 11000.0f : depth; }

void DrawInstance(CInstance* i) {
    Graphics_SetDepth(CappedDepth(i->depth));
    Room_DrawInstance(i);
}

void DrawTile(const RoomTile& t, const IntRect& rect) {
    const float x2 = t.x + static_cast<float>(t.width) * t.xscale;
    const float y2 = t.y + static_cast<float>(t.height) * t.yscale;
    if (static_cast<float>(rect.right) < std::min(t.x, x2) || static_cast<float>(rect.bottom) < std::min(t.y, y2) ||
        std::max(t.x, x2) < static_cast<float>(rect.left) || std::max(t.y, y2) < static_cast<float>(rect.top))
        return;
    Graphics_SetDepth(CappedDepth(t.depth));
    if (CBackground* b = Background_GetByIndex(t.background))
        b->DrawPart(static_cast<float>(t.left), static_cast<float>(t.top), static_cast<float>(t.width),
                    static_cast<float>(t.height), t.x, t.y, t.xscale, t.yscale, t.blend, t.alpha);
}

float ParticleDepthBelow(float below) {
    return g_RoomDrawServices.particleDepthBelow ? g_RoomDrawServices.particleDepthBelow(below) : -1e9f;
}

void DrawParticles(float depth) {
    Graphics_SetDepth(CappedDepth(depth));
    if (g_RoomDrawServices.particlesDraw) g_RoomDrawServices.particlesDraw(depth);
}

void DrawBackgrounds(CRoom* room, const IntRect& rect, bool foreground) {
    for (const RoomBackground& b : room->backgrounds) {
        if (!b.visible || b.foreground != foreground) continue;
        CBackground* bg = Background_GetByIndex(b.index);
        if (!bg) continue;
        bg->DrawTiled(b.x, b.y, b.xscale, b.yscale, b.htiled, b.vtiled, static_cast<float>(rect.left),
                      static_cast<float>(rect.top), static_cast<float>(rect.right - rect.left),
                      static_cast<float>(rect.bottom - rect.top), static_cast<uint32_t>(b.blend), b.alpha);
    }
}

// The walks of a room without layers over its instances; `clearFirst`
// clears the target once, before the first instance that has the event.
bool PerformOnInstances(CRoom* room, int32_t type, int32_t subtype, bool clearFirst) {
    bool cleared = false;
    for (CInstance* i : DepthOrder(room)) {
        if (!Drawable(i) || !i->object->HasEvent(type, subtype)) continue;
        if (clearFirst && !cleared) {
            Draw_Clear(Graphics_GetWindowColour() | 0xFF000000u);
            cleared = true;
        }
        Event_Perform(i, i, type, subtype);
    }
    return cleared;
}

bool AnyInstanceHas(CRoom* room, int32_t type, int32_t subtype) {
    for (CInstance* i = room->active.head; i; i = i->next)
        if (Drawable(i) && i->object->HasEvent(type, subtype)) return true;
    return false;
}

bool PerformEvent(const IntRect& rect, int32_t type, int32_t subtype, bool clearFirst) {
    SetCullRect(rect);
    CRoom* room = g_CurrentRoom;
    if (!room) return false;
    if (HasLayers(room) && g_RoomDrawServices.performLayeredEvent) {
        const bool clear = clearFirst && AnyInstanceHas(room, type, subtype);
        if (clear) Draw_Clear(Graphics_GetWindowColour() | 0xFF000000u);
        g_RoomDrawServices.performLayeredEvent(room, type, subtype);
        return clear;
    }
    return PerformOnInstances(room, type, subtype, clearFirst);
}

void SetViewArea(float x, float y, float w, float h, float angle) {
    if (Version2())
        Camera_SetViewArea(x, y, w, h, angle);
    else
        Graphics_SetViewTransform(x, y, w, h, angle);
}

void DrawCursor() {
    CSprite* sprite = Sprite_GetByIndex(g_GameGlobals.cursorSprite);
    if (!sprite) return;
    Matrix44 view;
    Matrix_Identity(&view);
    view.m[3][0] = -static_cast<float>(WindowWidth()) / 2;
    view.m[3][1] = -static_cast<float>(WindowHeight()) / 2;
    view.m[3][2] = 16000.0f;
    Matrix_Set(MATRIX_VIEW, &view);
    const bool cullOff = g_ProjectionSetByGame;
    g_ProjectionSetByGame = true;
    sprite->Draw(static_cast<int>(g_FrameTiming.frameNumber & 0x7FFFFFFF), static_cast<float>(Mouse_GetRawX(0)), static_cast<float>(Mouse_GetRawY(0)), 1, 1,
                 0, 0xFFFFFF, 1.0f);
    g_ProjectionSetByGame = cullOff;
}

// The views of one frame: each visible view into its port of the
// application surface, or into its own surface.
void DrawViews(CRoom* room) {
    if (room->clearViewBackgrounds) Draw_Clear(Graphics_GetWindowColour() | 0xFF000000u);
    const float scaleX = Graphics_PortScaleX, scaleY = Graphics_PortScaleY;
    for (int v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const RoomView& view = room->views[v];
        if (!view.visible) continue;
        g_RunState.currentView = v;
        DeviceTexture* target = nullptr;
        if (view.surfaceId != -1 && Surface_Exists(view.surfaceId)) {
            Graphics_FlushBatch();
            if (Surface_SetTargetExt(0, view.surfaceId)) {
                target = Texture_GetHandle(Surface_GetTexture(view.surfaceId));
                Graphics_SetViewport(0, 0, Surface_GetWidth(view.surfaceId), Surface_GetHeight(view.surfaceId));
            }
        }
        if (!target)
            Graphics_SetViewport(static_cast<int>(static_cast<float>(view.xport) * scaleX),
                                 static_cast<int>(static_cast<float>(view.yport) * scaleY),
                                 static_cast<int>(static_cast<float>(view.wport) * scaleX),
                                 static_cast<int>(static_cast<float>(view.hport) * scaleY));
        CCamera* camera = nullptr;
        if (Version2()) {
            Camera_SetActive(view.cameraId);
            camera = Camera_GetActive();
            if (camera) {
                Camera_RunBeginScript(camera);
                Camera_Apply(camera);
            }
        }
        if (!camera) Graphics_SetViewTransform(view.xview, view.yview, view.wview, view.hview, view.angle);
        Room_DrawView(Graphics_ViewBounds);
        if (target) Surface_ResetTarget();
        Graphics_PortScaleX = scaleX;
        Graphics_PortScaleY = scaleY;
        if (Version2()) {
            if (CCamera* active = Camera_GetActive()) Camera_RunEndScript(active);
            Camera_SetActive(-1);
        }
    }
    Graphics_FlushBatch();
}

void FitWindowToViews(CRoom*) { Room_UpdateDisplaySize(); }

}  // namespace

void Room_DrawInstance(CInstance* i) {
    if (i->object && i->object->HasEvent(EVENT_DRAW, DRAW_NORMAL)) {
        Event_Perform(i, i, EVENT_DRAW, DRAW_NORMAL);
        return;
    }
    CSprite* sprite = Sprite_GetByIndex(i->spriteIndex);
    if (!sprite) return;
    Room_DrawingInstance = i;
    const int frame = static_cast<int>(std::floor(i->imageIndex));
    if (i->imageXScale == 1.0f && i->imageYScale == 1.0f && i->imageAngle == 0.0f && i->imageBlend == 0xFFFFFF &&
        i->imageAlpha == 1.0f)
        sprite->DrawSimple(frame, i->x, i->y);
    else
        sprite->Draw(frame, i->x, i->y, i->imageXScale, i->imageYScale, i->imageAngle,
                     Colour_SwapRB(i->imageBlend) & 0xFFFFFF, i->imageAlpha);
    Room_DrawingInstance = nullptr;
}

void Room_DrawAll() {
    CRoom* room = g_CurrentRoom;
    const bool mode3D = Graphics_3DMode != 0;
    const bool perspective = g_GPUCompanion.perspective;
    const int W = WindowWidth(), H = WindowHeight();

    AppSurface_Update();
    const bool appSurface = AppSurfaceOn();
    if (appSurface) AppSurface_OfferToBackBuffer();

    if (Version2()) Graphics_3DMode = 0;
    Graphics_SetViewport(0, 0, W, H);
    SetViewArea(0, 0, static_cast<float>(W), static_cast<float>(H), 0);
    Graphics_PortScaleX = Graphics_PortScaleY = 1.0f;

    const bool clearFirst = room && room->clearDisplay && appSurface;
    const bool cleared = Room_PerformPreDrawEvent(WindowRect(), EVENT_DRAW, DRAW_PRE, clearFirst);
    const bool owedClear = clearFirst && !cleared;
    if (Version2()) Graphics_3DMode = mode3D ? 1 : 0;

    const bool targeted = appSurface && Surface_SetTargetExt(0, g_AppSurfaceIds.id);
    Room_UpdateViews();
    if (room) {
        ProfilerScope profile(PROFILER_SECTION, PROFILE_DRAW_THE_ROOM);
        if (!HasLayers(room)) Room_SortTiles(room);
        if (room->viewsEnabled) {
            DrawViews(room);
        } else {
            g_RunState.currentView = 0;
            Graphics_FlushBatch();
            Graphics_SetViewport(0, 0, g_AppSurface.width, g_AppSurface.height);
            SetViewArea(0, 0, static_cast<float>(room->width), static_cast<float>(room->height), 0);
            Room_DrawView(Graphics_ViewBounds);
        }
    }
    if (targeted) Surface_ResetTarget();

    // Post-Draw over the whole window.
    const uint8_t kept3D = Graphics_3DMode;
    Graphics_3DMode = 0;
    Graphics_SetViewport(0, 0, W, H);
    Graphics_SetViewTransform(0, 0, static_cast<float>(W), static_cast<float>(H), 0);
    const float scaleX = Graphics_PortScaleX, scaleY = Graphics_PortScaleY;
    Graphics_PortScaleX = Graphics_PortScaleY = 1.0f;
    if (owedClear) Draw_Clear(Graphics_GetWindowColour() | 0xFF000000u);
    Room_PerformDrawEvent(WindowRect(), EVENT_DRAW, DRAW_POST);

    if (Surface_StackDepth() != 0) {
        Runner_ShowError("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        return;
    }

    Graphics_PortScaleX = scaleX;
    Graphics_PortScaleY = scaleY;
    if (Version2()) Graphics_SetDepth(0);
    if (appSurface && g_AppSurfaceDrawEnabled)
        Graphics_DrawAppSurface(g_AppSurfaceIds.id, 0, 0, static_cast<float>(W), static_cast<float>(H),
                                g_GraphicsSettings.keepAspect, true);
    Graphics_3DMode = kept3D;
    Graphics_Set3DMode(false);
    if (!Version2()) Graphics_SetDepth(0);

    Surface_InGuiPass = true;
    Graphics_BeginGui();
    const IntRect gui = Graphics_CullRect;
    Room_PerformDrawEvent(gui, EVENT_DRAW, DRAW_GUI_BEGIN);
    Room_PerformDrawEvent(gui, EVENT_DRAW, DRAW_GUI);
    Room_PerformDrawEvent(gui, EVENT_DRAW, DRAW_GUI_END);
    Surface_InGuiPass = false;

    DrawCursor();
    Graphics_FlushBatch();
    Graphics_Set3DMode(mode3D);
    g_GPUCompanion.perspective = perspective;
    g_RunState.currentView = 0;
}

void Room_DrawView(const IntRect& rect) {
    CRoom* room = g_CurrentRoom;
    SetCullRect(rect);
    if (!room) return;
    int flags = 0;
    if (Graphics_3DMode || Version2()) flags |= 2;
    if (room->showColour) flags |= 1;
    if (flags) {
        const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(room->colour) & 0xFFFFFF);
        Graphics_Clear(colour, 1.0f, 0, flags | 4 | 2);
    }
    Room_PerformDrawEvent(rect, EVENT_DRAW, DRAW_BEGIN);
    SetCullRect(rect);
    if (HasLayers(room) && g_RoomDrawServices.drawLayers) {
        g_RoomDrawServices.drawLayers(room, rect);
    } else {
        Graphics_SetDepth(12000);
        DrawBackgrounds(room, rect, false);
        const bool anyInstance = room->active.head != nullptr;
        if (room->tileCount > 0)
            Room_DrawDepthMerged(rect);
        else if (anyInstance && ParticleDepthBelow(INFINITY) > -1e9f)
            Room_DrawInstancesAndParticles(rect);
        else if (anyInstance)
            Room_DrawInstances();
        else
            Room_DrawDepthMerged(rect);
        Graphics_SetDepth(-12000);
        DrawBackgrounds(room, rect, true);
        Graphics_SetDepth(-13000);
    }
    Room_PerformDrawEvent(rect, EVENT_DRAW, DRAW_END);
}

void Room_PerformDrawEvent(const IntRect& rect, int32_t type, int32_t subtype) {
    PerformEvent(rect, type, subtype, false);
}

bool Room_PerformPreDrawEvent(const IntRect& rect, int32_t type, int32_t subtype, bool clearFirst) {
    return PerformEvent(rect, type, subtype, clearFirst);
}

void Room_DrawDepthMerged(const IntRect& rect) {
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    const std::vector<CInstance*> instances = DepthOrder(room);
    size_t ni = 0;
    int32_t nt = 0;
    float d = ParticleDepthBelow(INFINITY);
    auto nextInstance = [&]() -> CInstance* {
        while (ni < instances.size() && !(instances[ni]->visible && !instances[ni]->marked &&
                                          !instances[ni]->deactivated))
            ++ni;
        return ni < instances.size() ? instances[ni] : nullptr;
    };
    auto nextTile = [&]() -> const RoomTile* {
        while (nt < room->tileCount && !room->tiles[nt].visible) ++nt;
        return nt < room->tileCount ? &room->tiles[nt] : nullptr;
    };
    for (;;) {
        CInstance* inst = nextInstance();
        const RoomTile* tile = nextTile();
        const bool particles = d > kNoParticles;
        if (!inst && !tile && !particles) break;
        if (particles && (!inst || d > inst->depth) && (!tile || d >= tile->depth)) {
            DrawParticles(d);
            d = ParticleDepthBelow(d);
        } else if (inst && (!tile || inst->depth >= tile->depth)) {
            ++ni;
            if (inst->object) DrawInstance(inst);
        } else {
            ++nt;
            DrawTile(*tile, rect);
        }
    }
    Graphics_FlushBatch();
}

void Room_DrawInstancesAndParticles(const IntRect&) {
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    float d = ParticleDepthBelow(INFINITY);
    for (CInstance* i : DepthOrder(room)) {
        if (!Drawable(i)) continue;
        while (d > kNoParticles && d > i->depth) {
            DrawParticles(d);
            d = ParticleDepthBelow(d);
        }
        DrawInstance(i);
    }
    while (d > kNoParticles) {
        DrawParticles(d);
        d = ParticleDepthBelow(d);
    }
    Graphics_FlushBatch();
}

void Room_DrawInstances() {
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    for (CInstance* i : DepthOrder(room))
        if (Drawable(i)) DrawInstance(i);
}

void Room_UpdateViews() {
    CRoom* room = g_CurrentRoom;
    if (!room || !room->viewsEnabled) {
        for (int v = 0; v < ROOM_VIEW_COUNT; ++v) ViewPort_Clear(v);
        return;
    }
    for (int v = 0; v < ROOM_VIEW_COUNT; ++v) {
        RoomView& view = room->views[v];
        if (!view.visible) continue;
        if (Version2()) {
            if (view.cameraId != -1) {
                if (CCamera* c = Camera_Find(view.cameraId)) {
                    g_RunState.currentView = v;
                    Camera_Update(c);
                    g_RunState.currentView = 0;
                }
            }
            continue;
        }
        CInstance* target = View_FindTarget(view.object);
        if (!target) continue;
        if (target->bboxDirty) target->ComputeBoundingBox(true);
        float nx, ny;
        View_Follow(std::floor(target->x), std::floor(target->y), view.xview, view.yview, view.wview, view.hview,
                    static_cast<float>(view.hborder), static_cast<float>(view.vborder),
                    static_cast<float>(view.hspeed), static_cast<float>(view.vspeed), static_cast<float>(room->width),
                    static_cast<float>(room->height), &nx, &ny);
        view.xview = nx;
        view.yview = ny;
    }
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (int v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const RoomView& view = room->views[v];
        ViewPort_Clear(v);
        if (!view.visible) continue;
        ViewPort_Set(v, static_cast<float>(view.xport), static_cast<float>(view.yport), static_cast<float>(view.wport),
                     static_cast<float>(view.hport), view.xview, view.yview, view.wview, view.hview, view.angle,
                     view.surfaceId, view.cameraId);
        const int32_t r = view.xport + view.wport, b = view.yport + view.hport;
        if (!any || view.xport < left) left = view.xport;
        if (!any || view.yport < top) top = view.yport;
        if (!any || r > right) right = r;
        if (!any || b > bottom) bottom = b;
        any = true;
    }
    // Without a visible port of some size there is nothing to scale to.
    Graphics_PortScaleX = any && right > left ? static_cast<float>(g_AppSurface.width) / static_cast<float>(right - left)
                                              : 1.0f;
    Graphics_PortScaleY = any && bottom > top ? static_cast<float>(g_AppSurface.height) /
                                                    static_cast<float>(bottom - top)
                                              : 1.0f;
}

void Room_UpdateDisplaySize() {
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    int32_t w = 0, h = 0;
    if (room->viewsEnabled) {
        // A port's far edge is summed in 64 bits: ports near the 32-bit
        // limit would wrap. The screen size clamps the result below.
        int64_t right = 8, bottom = 8;
        for (const RoomView& view : room->views) {
            if (!view.visible) continue;
            right = std::max(right, int64_t(view.xport) + view.wport);
            bottom = std::max(bottom, int64_t(view.yport) + view.hport);
        }
        w = int32_t(std::min<int64_t>(right, INT32_MAX));
        h = int32_t(std::min<int64_t>(bottom, INT32_MAX));
    } else {
        w = room->width;
        h = room->height;
    }
    int sw = 0, sh = 0;
    Display_GetScreenSize(&sw, &sh);
    if (sw > 0 && w > sw) w = sw;
    if (sh > 0 && h > sh) h = sh;
    if (w == g_WindowState.windowedWidth && h == g_WindowState.windowedHeight) return;
    Graphics_SetViewArea(w, h);
}

namespace {
// What the view mapping (the pointer's room position, room-to-window
// conversions) reads of the current room and its cameras.
bool MappingHasRoom() { return g_CurrentRoom != nullptr; }
float MappingRoomWidth() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0.0f; }
float MappingRoomHeight() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0.0f; }
bool MappingScreenView(int n) {
    const CRoom* room = g_CurrentRoom;
    if (!room || !room->viewsEnabled || n < 0 || n >= ROOM_VIEW_COUNT) return false;
    return room->views[n].visible && room->views[n].surfaceId < 0;
}
bool MappingCameraViewProjection(int camera, float out[16]) {
    const CCamera* c = Camera_Find(camera);
    if (!c) return false;
    for (int i = 0; i < 16; ++i) out[i] = c->viewProjection.m[i / 4][i % 4];
    return true;
}
}  // namespace

void RoomDraw_Install() {
    g_ViewMapping.hasRoom = MappingHasRoom;
    g_ViewMapping.roomWidth = MappingRoomWidth;
    g_ViewMapping.roomHeight = MappingRoomHeight;
    g_ViewMapping.isScreenView = MappingScreenView;
    g_ViewMapping.cameraViewProjection = MappingCameraViewProjection;
    g_FrameServices.drawRoom = Room_DrawAll;
    g_FrameServices.fitWindowToViews = FitWindowToViews;
    AppSurface_Install();
}
