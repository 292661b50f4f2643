#include "gfx/ViewArea.h"

#include <cmath>
#include <cstring>

#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/VertexBatch.h"
#include "gfx/Window.h"
#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"

ViewportRect Graphics_Viewport = {0, 0, 1, 1};
ViewAreaRect Graphics_ViewArea = {};
int32_t Graphics_ViewAreaWidth = 0, Graphics_ViewAreaHeight = 0;
IntRect Graphics_ViewBounds = {};
IntRect Graphics_CullRect = {};
bool Graphics_CullStale = true;
ProjectionState Graphics_Projection = {true, 1.0f, 32000.0f};
bool g_ProjectionSetByGame = false;
ViewPortEntry g_ViewPorts[VIEWPORT_ENTRIES];
int g_ViewPortCount = 0;
AppSurfaceInfo g_AppSurface = {0, 0, true, true};
float Graphics_PortScaleX = 1.0f, Graphics_PortScaleY = 1.0f;

namespace {
bool NoRoom() { return false; }
float Zero() { return 0.0f; }
bool NoView(int) { return false; }
bool NoCamera(int, float*) { return false; }
// Device 0 is the window's own mouse until the input layer installs its devices.
void WindowMouse(int device, int* x, int* y) {
    *x = device == 0 ? g_WindowState.mouseX : 0;
    *y = device == 0 ? g_WindowState.mouseY : 0;
}
}  // namespace

ViewMappingSource g_ViewMapping = {NoRoom, Zero, Zero, NoView, NoCamera, WindowMouse};

void Graphics_SetViewport(int x, int y, int width, int height) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    Graphics_Viewport = {x, y, width, height};
    g_GraphicsDevice->SetViewport(x, y, width, height);
}

void Graphics_SetViewArea(int width, int height) {
    int sw, sh;
    Display_GetScreenSize(&sw, &sh);
    if (width > sw) width = sw;
    if (height > sh) height = sh;
    if (width == Graphics_ViewAreaWidth && height == Graphics_ViewAreaHeight) return;
    Graphics_ViewAreaWidth = width;
    Graphics_ViewAreaHeight = height;
    if (g_GraphicsDevice) Graphics_SetViewport(0, 0, width, height);
    Graphics_SetViewTransform(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
}

void Graphics_GetViewAreaSize(int* width, int* height) {
    *width = Graphics_ViewAreaWidth;
    *height = Graphics_ViewAreaHeight;
}

namespace {
// A bound in whole units; an area measured from a singular camera can give
// values that are not numbers or out of range: those give 0 or the limit.
int32_t Bound(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}
}  // namespace

void Graphics_SetViewBounds(float x, float y, float width, float height, float angle) {
    IntRect& b = Graphics_ViewBounds;
    if (std::fabs(angle) < 0.001f) {
        b.left = Bound(x - 0.999f);
        b.top = Bound(y - 0.999f);
        b.right = Bound(x + width + 0.999f);
        b.bottom = Bound(y + height + 0.999f);
        return;
    }
    float r = angle * 0.017453292f;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float W = c * width + s * height, H = s * width + c * height;
    b.left = Bound(x + (width - W) / 2);
    b.top = Bound(y + (height - H) / 2);
    b.right = Bound(x + (width + W) / 2);
    b.bottom = Bound(y + (height + H) / 2);
}

void Graphics_BuildViewTransform(float x, float y, float width, float height, float angle, Matrix44* view,
                                 Matrix44* proj) {
    float cx = x + width / 2, cy = y + height / 2;
    float r = -angle * 0.017453292f;
    Vec3 up = {std::sin(r), std::cos(r), 0};
    if (Graphics_3DMode && g_GPUCompanion.perspective) {
        Vec3 eye = {cx, cy, -width}, at = {cx, cy, 0};
        Matrix_BuildLookAt(view, &eye, &at, &up);
        Matrix_BuildPerspective(proj, 1.0f, height / width, 1.0f, 32000.0f);
    } else {
        Vec3 eye = {cx, cy, -16000.0f}, at = {cx, cy, 0};
        Matrix_BuildLookAt(view, &eye, &at, &up);
        Matrix_BuildOrtho(proj, width, Graphics_3DMode ? height : -height, 1.0f, 32000.0f);
    }
}

void Graphics_SetViewTransform(float x, float y, float width, float height, float angle) {
    Graphics_ViewArea = {x, y, width, height, angle};
    Graphics_SetViewBounds(x, y, width, height, angle);
    Matrix44 view, proj;
    Graphics_BuildViewTransform(x, y, width, height, angle, &view, &proj);
    Graphics_Projection.orthographic = !(Graphics_3DMode && g_GPUCompanion.perspective);
    Graphics_Projection.znear = 1.0f;
    Graphics_Projection.zfar = 32000.0f;
    Matrix_Set(MATRIX_VIEW, &view);
    Matrix_Set(MATRIX_PROJECTION, &proj);
}

void Graphics_InvalidateCullRect() { Graphics_CullStale = true; }

void Graphics_UpdateCullRect() {
    if (!Graphics_CullStale) return;
    Matrix44 w;
    Matrix_Get(MATRIX_WORLD, &w);
    Matrix_Invert(&w);
    const IntRect& b = Graphics_ViewBounds;
    float xs[4] = {float(b.left), float(b.right), float(b.right), float(b.left)};
    float ys[4] = {float(b.top), float(b.top), float(b.bottom), float(b.bottom)};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        float px = w.m[0][0] * xs[i] + w.m[1][0] * ys[i] + w.m[3][0];
        float py = w.m[0][1] * xs[i] + w.m[1][1] * ys[i] + w.m[3][1];
        if (i == 0 || px < minX) minX = px;
        if (i == 0 || px > maxX) maxX = px;
        if (i == 0 || py < minY) minY = py;
        if (i == 0 || py > maxY) maxY = py;
    }
    Graphics_CullRect = {static_cast<int32_t>(minX), static_cast<int32_t>(minY), static_cast<int32_t>(maxX),
                         static_cast<int32_t>(maxY)};
    Graphics_CullStale = false;
}

void Graphics_SetPerspective(bool flag) { g_GPUCompanion.perspective = flag; }

void ViewPort_Set(int n, float portX, float portY, float portW, float portH, float roomX, float roomY, float roomW,
                  float roomH, float angle, int32_t kept, int32_t camera) {
    if (n < 0 || n >= VIEWPORT_ENTRIES) return;
    ViewPortEntry& e = g_ViewPorts[n];
    if (!e.inUse) ++g_ViewPortCount;
    e = ViewPortEntry{1, roomX, roomY, roomW, roomH, portX, portY, portW, portH, angle, kept, camera};
}

void ViewPort_Clear(int n) {
    if (n < 0 || n >= VIEWPORT_ENTRIES) return;
    if (g_ViewPorts[n].inUse) --g_ViewPortCount;
    g_ViewPorts[n].inUse = 0;
}

void ViewPort_ResetAll() {
    std::memset(g_ViewPorts, 0, sizeof g_ViewPorts);
    g_ViewPortCount = 0;
    g_AppSurface.enabled = true;
    g_AppSurface.enabledLastFrame = true;
}

void Graphics_GetAppSurfaceRect(int* left, int* top, int* right, int* bottom) {
    int W = g_GraphicsSettings.backBufferWidth, H = g_GraphicsSettings.backBufferHeight;
    if (!g_GraphicsSettings.keepAspect || !g_AppSurface.enabledLastFrame || g_AppSurface.width <= 0 ||
        g_AppSurface.height <= 0) {
        *left = 0, *top = 0, *right = W, *bottom = H;
        return;
    }
    float sw = static_cast<float>(g_AppSurface.width), sh = static_cast<float>(g_AppSurface.height);
    float a = sw / sh;
    if (static_cast<float>(H) > static_cast<float>(W) / a) {
        float S = (sh / sw) * static_cast<float>(W);
        *top = static_cast<int>((static_cast<float>(H) - S) * 0.5f);
        *bottom = static_cast<int>(static_cast<float>(*top) + S);
        *left = 0;
        *right = W;
    } else {
        float S = static_cast<float>(H) * a;
        *left = static_cast<int>((static_cast<float>(W) - S) * 0.5f);
        *right = static_cast<int>(static_cast<float>(*left) + S);
        *top = 0;
        *bottom = H;
    }
}

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

struct WindowScale {
    float fx, fy;  // surface pixels per window pixel
    int L, T;
};

WindowScale ScaleOf() {
    int L, T, R, B;
    Graphics_GetAppSurfaceRect(&L, &T, &R, &B);
    int wc = g_WindowState.clientWidth, hc = g_WindowState.clientHeight;
    float sw = static_cast<float>(g_AppSurface.width > 0 ? g_AppSurface.width : wc);
    float sh = static_cast<float>(g_AppSurface.height > 0 ? g_AppSurface.height : hc);
    float dw = static_cast<float>(wc - 2 * L), dh = static_cast<float>(hc - 2 * T);
    return {dw != 0 ? sw / dw / Graphics_PortScaleX : 0.0f, dh != 0 ? sh / dh / Graphics_PortScaleY : 0.0f, L, T};
}

bool AnyScreenView() {
    if (!g_ViewMapping.hasRoom()) return false;
    for (int n = 0; n < 8; ++n)
        if (g_ViewPorts[n].inUse && g_ViewMapping.isScreenView(n)) return true;
    return false;
}

// The view test of View_WindowToRoom and View_FindAtWindowPoint.
bool ViewHolds(int n, int x, int y, bool mapped, int rx, int ry) {
    const ViewPortEntry& e = g_ViewPorts[n];
    if (g_GraphicsSettings.version2) {
        WindowScale s = ScaleOf();
        int px = static_cast<int>(s.fx * static_cast<float>(x)), py = static_cast<int>(s.fy * static_cast<float>(y));
        return px >= e.portX && px < e.portX + e.portWidth && py >= e.portY && py < e.portY + e.portHeight;
    }
    return mapped && rx >= e.roomX && rx < e.roomX + e.roomWidth && ry >= e.roomY && ry < e.roomY + e.roomHeight;
}

}  // namespace

void View_WindowToRoomInView(int n, int x, int y, int* roomX, int* roomY) {
    if (n < 0 || n >= VIEWPORT_ENTRIES) return;
    const ViewPortEntry& e = g_ViewPorts[n];
    if (!e.inUse || e.portWidth == 0 || e.portHeight == 0) return;
    WindowScale s = ScaleOf();
    float px = static_cast<float>(static_cast<int>(s.fx * static_cast<float>(x - s.L)));
    float py = static_cast<float>(static_cast<int>(s.fy * static_cast<float>(y - s.T)));
    px -= static_cast<float>(static_cast<int>(e.portX));
    py -= static_cast<float>(static_cast<int>(e.portY));
    if (g_GraphicsSettings.version2) {
        float m[16];
        if (!g_ViewMapping.cameraViewProjection(e.camera, m)) return;
        Matrix44 inv;
        std::memcpy(inv.m, m, sizeof m);
        Matrix_Invert(&inv);
        float nx = px / e.portWidth * 2 - 1, ny = py / e.portHeight * 2 - 1;
        *roomX = static_cast<int>(inv.m[0][0] * nx + inv.m[1][0] * ny + inv.m[3][0]);
        *roomY = static_cast<int>(inv.m[0][1] * nx + inv.m[1][1] * ny + inv.m[3][1]);
        return;
    }
    float ex = px * e.roomWidth / e.portWidth, ey = py * e.roomHeight / e.portHeight;
    if (std::fabs(e.angle) < 0.0001f) {
        *roomX = RoundEven(e.roomX + ex);
        *roomY = RoundEven(e.roomY + ey);
        return;
    }
    double r = -e.angle * M_PI / 180.0;
    double dx = ex - e.roomWidth / 2, dy = ey - e.roomHeight / 2;
    *roomX = RoundEven(std::sin(r) * dy + std::cos(r) * dx + e.roomX + e.roomWidth / 2);
    *roomY = RoundEven(std::cos(r) * dy + e.roomY + e.roomHeight / 2 - std::sin(r) * dx);
}

void View_WindowToRoom(int x, int y, int* roomX, int* roomY) {
    if (AnyScreenView()) {
        for (int n = VIEWPORT_ENTRIES - 1; n >= 0; --n) {
            if (!g_ViewPorts[n].inUse || n > 7 || !g_ViewMapping.isScreenView(n)) continue;
            // A view that cannot map leaves the point where it was.
            int rx = x, ry = y;
            View_WindowToRoomInView(n, x, y, &rx, &ry);
            *roomX = rx;
            *roomY = ry;
            if (ViewHolds(n, x, y, true, rx, ry)) return;
        }
        return;
    }
    WindowScale s = ScaleOf();
    int wc = g_WindowState.clientWidth, hc = g_WindowState.clientHeight;
    float f = 1.0f, g = 1.0f;
    if (g_ViewMapping.hasRoom()) {
        f = (wc - 2 * s.L) != 0 ? g_ViewMapping.roomWidth() / static_cast<float>(wc - 2 * s.L) : 0.0f;
        g = (hc - 2 * s.T) != 0 ? g_ViewMapping.roomHeight() / static_cast<float>(hc - 2 * s.T) : 0.0f;
    }
    *roomX = static_cast<int>(static_cast<float>(x - s.L) * f);
    *roomY = static_cast<int>(static_cast<float>(y - s.T) * g);
}

int View_FindAtWindowPoint(int x, int y) {
    if (!AnyScreenView()) return -1;
    for (int n = VIEWPORT_ENTRIES - 1; n >= 0; --n) {
        if (!g_ViewPorts[n].inUse || n > 7 || !g_ViewMapping.isScreenView(n)) continue;
        int rx = 0, ry = 0;
        bool mapped = g_ViewPorts[n].portWidth != 0 && g_ViewPorts[n].portHeight != 0;
        View_WindowToRoomInView(n, x, y, &rx, &ry);
        if (ViewHolds(n, x, y, mapped, rx, ry)) return n;
    }
    return -1;
}

void View_RoomToWindow(int n, float roomX, float roomY, int* windowX, int* windowY) {
    *windowX = RoundEven(roomX);
    *windowY = RoundEven(roomY);
    if (n < 0 || n >= VIEWPORT_ENTRIES) return;
    const ViewPortEntry& e = g_ViewPorts[n];
    if (!e.inUse || e.roomWidth == 0 || e.roomHeight == 0) return;
    if (g_GraphicsSettings.version2) {
        float m[16];
        if (!g_ViewMapping.cameraViewProjection(e.camera, m)) return;
        float w = m[3] * roomX + m[7] * roomY + m[15];
        *windowX = static_cast<int>(((m[0] * roomX + m[4] * roomY + m[12]) / w * 0.5f + 0.5f) * e.portWidth + e.portX);
        *windowY = static_cast<int>(((m[1] * roomX + m[5] * roomY + m[13]) / w * 0.5f + 0.5f) * e.portHeight + e.portY);
        return;
    }
    float cx = (roomX - e.roomX) * e.portWidth / e.roomWidth, cy = (roomY - e.roomY) * e.portHeight / e.roomHeight;
    if (std::fabs(e.angle) < 0.01f) {
        *windowX = RoundEven(e.portX + cx);
        *windowY = RoundEven(e.portY + cy);
        return;
    }
    double r = e.angle * M_PI / 180.0;
    double dx = cx - e.portWidth / 2, dy = cy - e.portHeight / 2;
    *windowX = RoundEven(std::sin(r) * dy + std::cos(r) * dx + e.portX + e.portWidth / 2);
    *windowY = RoundEven(std::cos(r) * dy + e.portY + e.portHeight / 2 - std::sin(r) * dx);
}

void Mouse_GetRoomPosition(int device, int* x, int* y) {
    if (device < 0 || device > 9) {
        *x = *y = 0;
        return;
    }
    int rx, ry;
    g_ViewMapping.mouseRaw(device, &rx, &ry);
    if (!g_ViewMapping.hasRoom()) {
        *x = rx;
        *y = ry;
        return;
    }
    *x = rx;
    *y = ry;
    View_WindowToRoom(rx, ry, x, y);
}

int Mouse_GetRoomX(int device) {
    int x, y;
    Mouse_GetRoomPosition(device, &x, &y);
    return x;
}

int Mouse_GetRoomY(int device) {
    int x, y;
    Mouse_GetRoomPosition(device, &x, &y);
    return y;
}

int Mouse_GetWindowX() {
    int x, y;
    g_ViewMapping.mouseRaw(0, &x, &y);
    return x;
}

int Mouse_GetWindowY() {
    int x, y;
    g_ViewMapping.mouseRaw(0, &x, &y);
    return y;
}

int Window_ViewMouseGetX(int n) {
    int x, y;
    g_ViewMapping.mouseRaw(0, &x, &y);
    int rx = x, ry = y;
    View_WindowToRoomInView(n, x, y, &rx, &ry);
    return rx;
}

int Window_ViewMouseGetY(int n) {
    int x, y;
    g_ViewMapping.mouseRaw(0, &x, &y);
    int rx = x, ry = y;
    View_WindowToRoomInView(n, x, y, &rx, &ry);
    return ry;
}
