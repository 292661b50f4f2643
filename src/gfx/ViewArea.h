// The viewport, the view area shown in it with its view and projection
// matrices, the cull rectangle of sprite drawing, and the mapping of window
// points into the room through the view ports of the last frame.
#pragma once

#include <cstdint>

#include "gfx/Matrix.h"

struct ViewportRect {
    int32_t x, y, width, height;
};
struct ViewAreaRect {
    float x, y, width, height, angle;
};
struct IntRect {
    int32_t left, top, right, bottom;
};
struct ProjectionState {
    bool orthographic;
    float znear, zfar;
};

extern ViewportRect Graphics_Viewport;
extern ViewAreaRect Graphics_ViewArea;
extern int32_t Graphics_ViewAreaWidth, Graphics_ViewAreaHeight;
extern IntRect Graphics_ViewBounds;
extern IntRect Graphics_CullRect;
extern bool Graphics_CullStale;
extern ProjectionState Graphics_Projection;
// The no-cull flag: while set (an orthographic projection chosen by the
// game, or the cursor pass) sprites are never culled against the view.
extern bool g_ProjectionSetByGame;

void Graphics_SetViewport(int x, int y, int width, int height);
void Graphics_SetViewArea(int width, int height);
void Graphics_GetViewAreaSize(int* width, int* height);
void Graphics_SetViewTransform(float x, float y, float width, float height, float angle);
// The view and projection matrices Graphics_SetViewTransform would set.
void Graphics_BuildViewTransform(float x, float y, float width, float height, float angle, Matrix44* view,
                                 Matrix44* proj);
void Graphics_SetViewBounds(float x, float y, float width, float height, float angle);
void Graphics_InvalidateCullRect();
void Graphics_UpdateCullRect();
void Graphics_SetPerspective(bool flag);

struct ViewPortEntry {
    uint8_t inUse;
    float roomX, roomY, roomWidth, roomHeight;
    float portX, portY, portWidth, portHeight;
    float angle;
    int32_t kept;
    int32_t camera;
};
constexpr int VIEWPORT_ENTRIES = 32;
extern ViewPortEntry g_ViewPorts[VIEWPORT_ENTRIES];
extern int g_ViewPortCount;

void ViewPort_Set(int n, float portX, float portY, float portW, float portH, float roomX, float roomY, float roomW,
                  float roomH, float angle, int32_t kept, int32_t camera);
void ViewPort_Clear(int n);
void ViewPort_ResetAll();

// What the mapping reads of the rest of the runtime: the room and its views,
// the application surface and the cameras. The runner fills these in; the
// defaults describe a run without a room.
struct ViewMappingSource {
    bool (*hasRoom)();
    float (*roomWidth)();
    float (*roomHeight)();
    // View n (0..7) of the current room is visible and drawn to the screen.
    bool (*isScreenView)(int n);
    // Camera id to its view-projection matrix (16 floats); false when none.
    bool (*cameraViewProjection)(int camera, float out[16]);
    // Mouse device n's raw window position.
    void (*mouseRaw)(int device, int* x, int* y);
};
extern ViewMappingSource g_ViewMapping;

// The application surface as the mapping sees it.
struct AppSurfaceInfo {
    int width, height;
    bool enabled, enabledLastFrame;
};
extern AppSurfaceInfo g_AppSurface;
extern float Graphics_PortScaleX, Graphics_PortScaleY;

void Graphics_GetAppSurfaceRect(int* left, int* top, int* right, int* bottom);
void View_WindowToRoomInView(int n, int x, int y, int* roomX, int* roomY);
void View_WindowToRoom(int x, int y, int* roomX, int* roomY);
int View_FindAtWindowPoint(int x, int y);
void View_RoomToWindow(int n, float roomX, float roomY, int* windowX, int* windowY);
void Mouse_GetRoomPosition(int device, int* x, int* y);
int Mouse_GetRoomX(int device);
int Mouse_GetRoomY(int device);
int Mouse_GetWindowX();
int Mouse_GetWindowY();
int Window_ViewMouseGetX(int n);
int Window_ViewMouseGetY(int n);
