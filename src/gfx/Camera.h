// Cameras of version-2 projects: a view and a projection matrix, the view
// area they were built from and the rules by which the area follows an
// instance. The manager keeps the cameras in ascending id order, nine cached
// slots (the default camera, then the current room's views 0-7) searched
// before the table, and a 16-entry cache of view areas for
// Camera_SetViewArea, so that the same rectangles set up frame after frame
// (surfaces, whole-window passes) cost no matrix rebuild or inversion.
#pragma once

#include <cstdint>

#include "gfx/Matrix.h"

class CInstance;

struct CCamera {
    int32_t id;
    Matrix44 projection;
    Matrix44 view;
    Matrix44 viewProjection;
    Matrix44 inverseProjection;
    Matrix44 inverseView;
    Matrix44 inverseViewProjection;
    float viewX, viewY, viewWidth, viewHeight;
    float speedX, speedY;
    float borderX, borderY;
    float angle;
    int32_t target;  // in the view-area cache: the frame of its last use, -1 free
    int32_t beginScript, endScript, updateScript;
    uint8_t is2D;
    uint8_t dirty;
};

constexpr int CAMERA_CACHED_SLOTS = 9;
constexpr int CAMERA_AREA_CACHE = 16;

struct CCameraManager {
    int32_t nextId;
    CCamera* active;
    CInstance* scriptInstance;
    CCamera** table;
    CCamera* slots[CAMERA_CACHED_SLOTS];
    int32_t capacity;
    int32_t count;
    int32_t lastIndex;
};
extern CCameraManager g_CameraManager;
extern int32_t Camera_DefaultId;

// What cameras ask of the rest of the runtime; installed by the runner.
struct CameraServices {
    // Runs a script with the camera script instance (or the global object)
    // as self and other; `event_object` reads the camera id meanwhile.
    void (*runScript)(int32_t script, int32_t cameraId);
    CInstance* (*createScriptInstance)();
    void (*deleteScriptInstance)(CInstance* inst);
    // The frame counter stamped on view-area cache entries.
    int64_t (*frameNumber)();
};
extern CameraServices g_CameraServices;

CCamera* Camera_Create();
CCamera* Camera_CreateDefault();
CCamera* Camera_CreateFromView(float x, float y, float w, float h, float speedX, float speedY, float borderX,
                               float borderY, int32_t target);
CCamera* Camera_Clone(int32_t id);
CCamera* Camera_Find(int32_t id);
int32_t CameraManager_IndexOf(int32_t id);
int32_t Camera_Destroy(int32_t id);
void Camera_SetActive(int32_t id);
CCamera* Camera_GetActive();
void Camera_SetView(CCamera* c, const Matrix44& m);
void Camera_SetProjection(CCamera* c, const Matrix44& m);
void Camera_BuildOrtho(CCamera* c, float cx, float cy);
void Camera_BuildPerspective(CCamera* c, float cx, float cy);
void Camera_Rebuild(CCamera* c);
void Camera_Update(CCamera* c);
void Camera_Apply(CCamera* c);
void Camera_SetViewArea(float x, float y, float w, float h, float angle);
// The view area through the default camera in version-2 projects, else
// through the legacy view transform.
void View_SetArea(float x, float y, float w, float h, float angle);
void Camera_RunBeginScript(CCamera* c);
void Camera_RunEndScript(CCamera* c);
void Camera_RunScript(CCamera* c, int32_t script);
void CameraManager_RefreshSlots();
void CameraManager_Init();
void CameraManager_FreeScriptInstance();
void CameraManager_Clear();
void CameraManager_Destroy();

// The follow rule shared by cameras and the views of older rooms: the new
// top-left corner of a view that keeps the followed point (tx, ty) inside
// its borders, clamped to the room and limited by the speeds (negative:
// unlimited).
void View_Follow(float tx, float ty, float viewX, float viewY, float viewW, float viewH, float borderX, float borderY,
                 float speedX, float speedY, float roomW, float roomH, float* outX, float* outY);
// The instance a view or camera follows: an instance id (100000 and above)
// or the first live instance of an object; null when none.
CInstance* View_FindTarget(int32_t target);
