#include "runner/RoomCameras.h"

#include "core/RValue.h"
#include "gfx/Camera.h"
#include "runner/DataFile.h"
#include "runner/FrameServices.h"
#include "runner/RoomClass.h"
#include "runner/RoomDraw.h"
#include "runner/ScriptTable.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Room.h"

namespace {

// A ROOM chunk view entry: visible, x, y, width, height, port x, y, width,
// height, border x, y, speed x, y, followed object (14 little-endian i32).
int32_t FromView(const DataImage& image, uint32_t entry) {
    if (!image.bytes || entry > image.size || image.size - entry < ROOM_VIEW_ENTRY_BYTES) return -1;
    const uint8_t* e = image.bytes + entry;
    auto f = [&](uint32_t at) { return static_cast<float>(RoomEntry_I32(e, at)); };
    CCamera* c = Camera_CreateFromView(f(4), f(8), f(12), f(16), f(44), f(48), f(36), f(40), RoomEntry_I32(e, 52));
    return c ? c->id : -1;
}

int32_t Clone(int32_t id) {
    CCamera* c = Camera_Clone(id);
    return c ? c->id : -1;
}

void Destroy(int32_t id) { Camera_Destroy(id); }

void Reset() {
    CameraManager_Clear();
    Camera_CreateDefault();
}

void StartRoom(CRoom*) { CameraManager_Init(); }

void RunScript(int32_t script, int32_t cameraId) {
    CInstance* self = g_CameraManager.scriptInstance;
    if (!self) return;
    const int32_t savedObject = g_CurrentEventObject;
    g_CurrentEventObject = cameraId;
    RValue result = Value_Undefined();
    Script_Perform(script, self, self, 0, &result, nullptr);
    Value_ReleaseHeld(&result);
    g_CurrentEventObject = savedObject;
}

CInstance* CreateScriptInstance() { return new CInstance(0, 0, 0, -1, false); }
void DeleteScriptInstance(CInstance* inst) { delete inst; }
int64_t FrameNumber() { return Room_CursorFrame; }

// A clip-space point through a matrix in row-vector form, divided by w.
void Through(const Matrix44& m, float x, float y, float* ox, float* oy) {
    const float w = x * m.m[0][3] + y * m.m[1][3] + m.m[3][3];
    const float d = w != 0.0f ? w : 1.0f;
    *ox = (x * m.m[0][0] + y * m.m[1][0] + m.m[3][0]) / d;
    *oy = (x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]) / d;
}

}  // namespace

bool RoomCameras_ViewCorners(int32_t index, float corners[8]) {
    CRoom* room = g_CurrentRoom;
    if (!room || index < 0 || index >= ROOM_VIEW_COUNT) return false;
    CCamera* c = Camera_Find(room->views[index].cameraId);
    if (!c) return false;
    if (c->dirty) Camera_Rebuild(c);
    if (!c->is2D) {
        // A perspective camera shows the whole room, as when it is applied.
        const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
        const float whole[8] = {0, 0, w, 0, w, h, 0, h};
        for (int i = 0; i < 8; ++i) corners[i] = whole[i];
        return true;
    }
    // Top-left, top-right, bottom-right, bottom-left of the area; the
    // camera's own projection keeps room y growing with clip y.
    const float clip[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
        Through(c->inverseViewProjection, clip[k][0], clip[k][1], &corners[2 * k], &corners[2 * k + 1]);
    return true;
}

void RoomCameras_Install() {
    FrameServices& f = g_FrameServices;
    f.cameraFromView = FromView;
    f.cameraClone = Clone;
    f.cameraDestroy = Destroy;
    f.camerasReset = Reset;
    f.camerasStartRoom = StartRoom;
    f.camerasEndRoom = CameraManager_FreeScriptInstance;
    f.viewCorners = RoomCameras_ViewCorners;
    g_CameraServices.runScript = RunScript;
    g_CameraServices.createScriptInstance = CreateScriptInstance;
    g_CameraServices.deleteScriptInstance = DeleteScriptInstance;
    g_CameraServices.frameNumber = FrameNumber;
}
