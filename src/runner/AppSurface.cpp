#include "runner/AppSurface.h"

#include <cmath>
#include <cstring>

#include "platform/GraphicsDevice.h"

#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/Shader.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "input/InputState.h"
#include "files/IoHooks.h"
#include "files/PlatformBuiltins.h"
#include "resources/SpriteTable.h"
#include "runner/RoomDraw.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Object.h"
#include "vm/Services.h"

int32_t AppSurface_SavedWidth = -1, AppSurface_SavedHeight = -1;
AppSurfaceLend AppSurface_Lend = APP_SURFACE_LEND_WHEN_LAST;
int64_t AppSurface_FramesInBackBuffer = 0;
bool AppSurface_Creating = false;
Matrix44 Graphics_InverseGuiMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

namespace {

constexpr float kUnsetOffset = 2147483648.0f;

int WindowWidth() { return g_GraphicsSettings.backBufferWidth; }
int WindowHeight() { return g_GraphicsSettings.backBufferHeight; }

bool AppSurfaceExists() { return g_AppSurfaceIds.id >= 0 && Surface_Exists(g_AppSurfaceIds.id); }

// The size GUI coordinates span when the game set none.
void DefaultGuiSize(float* w, float* h) {
    const bool surface = g_AppSurface.enabled && g_AppSurface.width > 0 && g_AppSurface.height > 0;
    *w = static_cast<float>(surface ? g_AppSurface.width : WindowWidth());
    *h = static_cast<float>(surface ? g_AppSurface.height : WindowHeight());
}

int32_t ApplicationSurfaceId() { return g_AppSurfaceIds.id; }

void WindowToGui(float m[4][4]) {
    Matrix44 gui, inverse;
    float xs, ys, xo, yo;
    Graphics_GetGuiMatrices(&gui, &inverse, &xs, &ys, &xo, &yo);
    std::memcpy(m, inverse.m, sizeof inverse.m);
}

// A change of the GUI layer's settings while the GUI events run takes
// effect for the rest of the pass.
void GuiLayerChanged() {
    if (Surface_InGuiPass) Graphics_ComputeGuiBounds();
}

// The virtual keys: triangles in window pixels over everything drawn.
void DrawScreenTriangles(const IoVertex* vertices, int count) {
    if (!g_GraphicsDevice || count <= 0 || !Graphics_WhitePixelDevice) return;
    Graphics_FlushBatch();
    const ViewportRect viewport = Graphics_Viewport;
    const ViewAreaRect area = Graphics_ViewArea;
    Matrix44 view, projection;
    Matrix_Get(MATRIX_VIEW, &view);
    Matrix_Get(MATRIX_PROJECTION, &projection);
    Graphics_SetViewport(0, 0, WindowWidth(), WindowHeight());
    Graphics_SetViewTransform(0, 0, static_cast<float>(WindowWidth()), static_cast<float>(WindowHeight()), 0);
    static_assert(sizeof(IoVertex) == sizeof(VertexPosColourUV));
    for (int done = 0; done < count;) {
        int n = count - done;
        if (n > BATCH_MAX_VERTS) n = BATCH_MAX_VERTS - BATCH_MAX_VERTS % 3;
        auto* out = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(4, Graphics_WhitePixelDevice, 24, n));
        if (!out) break;
        std::memcpy(out, vertices + done, sizeof(VertexPosColourUV) * static_cast<size_t>(n));
        done += n;
    }
    Graphics_FlushBatch();
    Graphics_SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    Graphics_ViewArea = area;
    Matrix_Set(MATRIX_VIEW, &view);
    Matrix_Set(MATRIX_PROJECTION, &projection);
}

// The device texture of a surface, when it has one.
TDeviceTexture* DeviceTextureOf(const SurfaceEntry* e) {
    DeviceTexture* t = e ? Texture_GetHandle(e->texture) : nullptr;
    return t ? t->texture : nullptr;
}

// Whether an instance may draw in a pass after the room's views.
bool AnyInstancePerforms(int32_t subtype) {
    const ObjectEventList* list = Event_GetList(EVENT_DRAW, subtype);
    for (int32_t i = 0; list && i < list->count; ++i) {
        const CObject* o = Object_FindByIndex(list->items[i]);
        if (o && (o->instances.count > 0 || o->instancesWithDescendants.count > 0)) return true;
    }
    return false;
}

bool DrawsAfterTheViews() {
    for (int32_t sub : {DRAW_POST, DRAW_GUI_BEGIN, DRAW_GUI, DRAW_GUI_END})
        if (AnyInstancePerforms(sub)) return true;
    return Sprite_GetByIndex(g_GameGlobals.cursorSprite) != nullptr;
}

// Whether the surface, stretched over (x, y, width, height) with the states
// the presentation resets, lands on the back buffer pixel for pixel: of its
// size, at the origin, through the transforms the frame sets for the whole
// window, with no shader, every colour channel written and faces filled.
// The surface's own pixels then are what the back buffer gets.
bool ShownOneToOne(const SurfaceEntry* e, float x, float y, float width, float height) {
    const int W = g_GraphicsDevice->BackBufferWidth(), H = g_GraphicsDevice->BackBufferHeight();
    if (x != 0 || y != 0 || width != static_cast<float>(W) || height != static_cast<float>(H) || e->width != W ||
        e->height != H)
        return false;
    if (Shader_Requested || (GPUState_GetRenderState(24) & 15) != 15 ||
        D3D_TranslateFill(GPUState_GetRenderState(2)) != 3)
        return false;
    const ViewportRect& v = Graphics_Viewport;
    if (v.x != 0 || v.y != 0 || v.width != W || v.height != H) return false;
    // What the device draws with (the projection kept for the drawing code
    // may carry a half-pixel adjustment the device never sees).
    Matrix44 device[5], identity, wantView, wantProjection;
    Matrix_GetDevice(device);
    const Matrix44 &world = device[MATRIX_WORLD], &view = device[MATRIX_VIEW], &projection = device[MATRIX_PROJECTION];
    Matrix_Identity(&identity);
    Graphics_BuildViewTransform(0, 0, static_cast<float>(W), static_cast<float>(H), 0, &wantView, &wantProjection);
    return std::memcmp(&world, &identity, sizeof world) == 0 && std::memcmp(&view, &wantView, sizeof view) == 0 &&
           std::memcmp(&projection, &wantProjection, sizeof projection) == 0;
}

}  // namespace

void AppSurface_OfferToBackBuffer() {
    if (!g_GraphicsDevice || AppSurface_Lend == APP_SURFACE_LEND_NEVER || !g_AppSurfaceDrawEnabled) return;
    const SurfaceEntry* e = Surface_Get(g_AppSurfaceIds.id);
    TDeviceTexture* t = DeviceTextureOf(e);
    if (!t || e->width != g_GraphicsDevice->BackBufferWidth() || e->height != g_GraphicsDevice->BackBufferHeight())
        return;
    if (AppSurface_Lend == APP_SURFACE_LEND_WHEN_LAST && DrawsAfterTheViews()) return;
    g_GraphicsDevice->LendToBackBuffer(t);
}

void AppSurface_Update() {
    AppSurfaceInfo& a = g_AppSurface;
    AppSurfaceIds& ids = g_AppSurfaceIds;
    if (!a.enabled) {
        if (AppSurfaceExists()) {
            AppSurface_SavedWidth = a.width;
            AppSurface_SavedHeight = a.height;
            Surface_Free(ids.id, true);
        }
        ids.id = SURFACE_NONE_ID;
        a.width = ids.width = WindowWidth();
        a.height = ids.height = WindowHeight();
    } else {
        if (!a.enabledLastFrame && AppSurface_SavedWidth > 0 && AppSurface_SavedHeight > 0) {
            a.width = AppSurface_SavedWidth;
            a.height = AppSurface_SavedHeight;
        }
        // A surface never sized yet takes the window's size.
        if (a.width <= 0 || a.height <= 0) {
            a.width = WindowWidth();
            a.height = WindowHeight();
        }
        if (!AppSurfaceExists()) {
            AppSurface_Creating = true;
            const int32_t id = Surface_Create(a.width, a.height, -1);
            AppSurface_Creating = false;
            ids.id = id >= 0 ? id : SURFACE_NONE_ID;
            ids.width = a.width;
            ids.height = a.height;
            g_WindowState.windowedWidth = a.width;
            g_WindowState.windowedHeight = a.height;
        }
        if (ids.resizePending) {
            ids.resizePending = false;
            if (AppSurfaceExists() && Surface_Resize(ids.id, ids.newWidth, ids.newHeight)) {
                a.width = ids.newWidth;
                a.height = ids.newHeight;
            } else {
                ids.id = Surface_Exists(ids.id) ? ids.id : SURFACE_NONE_ID;
            }
        }
    }
    a.enabledLastFrame = a.enabled;
}

void Graphics_DrawAppSurface(int32_t id, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates) {
    Graphics_FlushBatch();
    SurfaceEntry* e = Surface_Get(id);
    if (!e || e->width <= 0 || e->height <= 0 || !Texture_GetHandle(e->texture)) return;
    if (resetStates) {
        // Culling, z test, lighting, fog, alpha blending, alpha test and
        // stencil, straight to the device.
        for (int state : {8, 1, 21, 13, 12, 5, 25}) GPUState_SendRenderState(state, 0);
    }
    float left = 0, top = 0, drawnW = width, drawnH = height;
    if (keepAspect) {
        const float sw = static_cast<float>(e->width), sh = static_cast<float>(e->height);
        const float a = sw / sh;
        if (width / a < height) {
            drawnH = (sh / sw) * width;
            top = (height - drawnH) * 0.5f;
        } else if (height < width / a) {
            drawnW = height * a;
            left = (width - drawnW) * 0.5f;
        }
    }
    // Shown one to one, a surface the device drew in the back buffer itself
    // is there already.
    if (resetStates && ShownOneToOne(e, x + left, y + top, drawnW, drawnH) &&
        g_GraphicsDevice->CoverWithLent(DeviceTextureOf(e))) {
        ++AppSurface_FramesInBackBuffer;
        GPUState_ApplyAll();
        return;
    }
    Surface_DrawStretched(id, x + left, y + top, drawnW, drawnH, 0xFFFFFF, 1.0f);
    Graphics_FlushBatch();
    if (resetStates) GPUState_ApplyAll();
}

void Graphics_GetGuiMatrices(Matrix44* gui, Matrix44* inverse, float* xscale, float* yscale, float* xoffset,
                             float* yoffset) {
    Matrix_Identity(gui);
    Matrix_Identity(inverse);
    const GuiLayerSettings& g = g_GuiLayer;
    float defaultW, defaultH;
    DefaultGuiSize(&defaultW, &defaultH);
    const float guiW = g.width != -1 ? static_cast<float>(g.width) : defaultW;
    const float guiH = g.height != -1 ? static_cast<float>(g.height) : defaultH;
    const float W = static_cast<float>(WindowWidth()), H = static_cast<float>(WindowHeight());
    float xs, ys, xo, yo;
    if (!g.maximise) {
        int left, top, right, bottom;
        Graphics_GetAppSurfaceRect(&left, &top, &right, &bottom);
        const float rw = static_cast<float>(right - left), rh = static_cast<float>(bottom - top);
        xs = rw / guiW;
        ys = rh / guiH;
        xo = -std::floor(rw * 0.5f);
        yo = -std::floor(rh * 0.5f);
    } else {
        xo = -std::floor(W * 0.5f);
        yo = -std::floor(H * 0.5f);
        if (g.xOffset != kUnsetOffset) xo += g.xOffset;
        if (g.yOffset != kUnsetOffset) yo += g.yOffset;
        xs = g.xScale;
        ys = g.yScale;
    }
    // A zero or unset size would give no scale to divide by: keep 1.
    if (!std::isfinite(xs) || xs == 0.0f) xs = 1.0f;
    if (!std::isfinite(ys) || ys == 0.0f) ys = 1.0f;
    for (int r = 0; r < 3; ++r) {
        gui->m[r][0] *= xs;
        gui->m[r][1] *= ys;
        inverse->m[r][0] *= 1.0f / xs;
        inverse->m[r][1] *= 1.0f / ys;
    }
    gui->m[3][0] += xo;
    gui->m[3][1] += yo;
    gui->m[3][2] += 1.0f;
    inverse->m[3][0] -= (W * 0.5f + xo) / xs;
    inverse->m[3][1] -= (H * 0.5f + yo) / ys;
    inverse->m[3][2] -= 1.0f;
    *xscale = xs;
    *yscale = ys;
    *xoffset = xo;
    *yoffset = yo;
}

void Graphics_ComputeGuiBounds() {
    Matrix44 gui;
    float xs, ys, xo, yo;
    Graphics_GetGuiMatrices(&gui, &Graphics_InverseGuiMatrix, &xs, &ys, &xo, &yo);
    Matrix_Set(MATRIX_VIEW, &gui);
    const float W = static_cast<float>(WindowWidth()), H = static_cast<float>(WindowHeight());
    IntRect c;
    c.left = static_cast<int32_t>(std::floor((-W / 2 - xo) / xs));
    c.right = static_cast<int32_t>(std::ceil((W / 2 - xo) / xs));
    c.top = static_cast<int32_t>(std::floor((-H / 2 - yo) / ys));
    c.bottom = static_cast<int32_t>(std::ceil((H / 2 - yo) / ys));
    // The culling of the GUI pass derives from these bounds.
    Graphics_ViewBounds = c;
    Graphics_CullRect = c;
    Graphics_InvalidateCullRect();
}

void Graphics_BeginGui() {
    const int W = WindowWidth(), H = WindowHeight();
    Graphics_SetViewport(0, 0, W, H);
    Matrix44 projection;
    Matrix_BuildOrtho(&projection, static_cast<float>(W), -static_cast<float>(H), 1.0f, 32000.0f);
    Matrix_Set(MATRIX_PROJECTION, &projection);
    Graphics_ComputeGuiBounds();
}

void AppSurface_Install() {
    Surface_BeginGui = Graphics_BeginGui;
    g_GraphicsServices.applicationSurfaceId = ApplicationSurfaceId;
    g_IoGetWindowToGui = WindowToGui;
    g_GuiLayerChanged = GuiLayerChanged;
    g_IoDrawScreenTriangles = DrawScreenTriangles;
}
