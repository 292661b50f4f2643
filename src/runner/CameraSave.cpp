#include "runner/CameraSave.h"

#include <algorithm>

#include "core/Memory.h"
#include "core/ValueArgs.h"
#include "gfx/Camera.h"
#include "buffers/Buffer.h"

namespace {
constexpr const char* CAMERA_SAVE_FILE = "Files/Camera/Camera_Manager";
// Flag, id, six matrices, nine floats, four scripts and target, two flags.
constexpr int32_t CAMERA_RECORD_BYTES = 4 * (2 + 6 * 16 + 9 + 4 + 2);

Matrix44 CCamera::*const MATRICES[] = {&CCamera::projection,     &CCamera::view,
                                       &CCamera::viewProjection, &CCamera::inverseProjection,
                                       &CCamera::inverseView,    &CCamera::inverseViewProjection};
float CCamera::*const FLOATS[] = {&CCamera::viewX,      &CCamera::viewY,   &CCamera::viewWidth,
                                  &CCamera::viewHeight, &CCamera::speedX,  &CCamera::speedY,
                                  &CCamera::borderX,    &CCamera::borderY, &CCamera::angle};
int32_t CCamera::*const INTS[] = {&CCamera::target, &CCamera::beginScript, &CCamera::endScript,
                                  &CCamera::updateScript};

}  // namespace

void CameraManager_Save(IBuffer* b) {
    const CCameraManager& m = g_CameraManager;
    b->WriteS32(m.count);
    for (int32_t i = 0; i < m.count; ++i) {
        const CCamera* c = m.table[i];
        b->WriteS32(c ? 1 : 0);
        if (!c) continue;
        b->WriteS32(c->id);
        for (auto matrix : MATRICES)
            for (const auto& row : (c->*matrix).m)
                for (float f : row) b->WriteF32(f);
        for (auto field : FLOATS) b->WriteF32(c->*field);
        for (auto field : INTS) b->WriteS32(c->*field);
        b->WriteS32(c->is2D);
        b->WriteS32(c->dirty);
    }
}

bool SavedCameras_Read(SavedCameras* saved, IBuffer* b) {
    SavedCameras_Free(saved);
    const int32_t count = b->ReadS32();
    // Every entry takes at least its 4-byte flag and every camera kept a
    // whole record: the table is sized, in 64 bits, by the cameras the rest
    // of the buffer can hold, never by the count alone (count x the size of
    // a camera passes 32 bits long before the count is implausible).
    const int64_t left = int64_t(b->size) - b->position;
    if (count < 0 || count > left / 4) return false;
    const int64_t room = std::min<int64_t>(count, left / CAMERA_RECORD_BYTES);
    if (room > 0)
        saved->cameras = static_cast<CCamera*>(
            Memory_Alloc(uint64_t(room) * sizeof(CCamera), CAMERA_SAVE_FILE, __LINE__, true));
    for (int32_t i = 0; i < count && !b->readFailed; ++i) {
        b->Read(BUFFER_S32, &b->scratch);
        if (Value_GetArgReal(&b->scratch, 0) <= 0.5) continue;
        if ((b->size - b->position) < CAMERA_RECORD_BYTES - 4 || saved->count >= room) {
            b->readFailed = true;
            break;
        }
        CCamera& c = saved->cameras[saved->count++];
        c.id = b->ReadS32();
        for (auto matrix : MATRICES)
            for (auto& row : (c.*matrix).m)
                for (float& f : row) f = b->ReadF32();
        for (auto field : FLOATS) c.*field = b->ReadF32();
        for (auto field : INTS) c.*field = b->ReadS32();
        c.is2D = b->ReadS32() != 0;
        c.dirty = b->ReadS32() != 0;
    }
    if (b->readFailed) SavedCameras_Free(saved);
    return !b->readFailed;
}

void SavedCameras_Apply(SavedCameras* saved) {
    CCameraManager& m = g_CameraManager;
    while (m.count > 0) Camera_Destroy(m.table[0]->id);
    for (int32_t i = 0; i < saved->count; ++i) {
        const int32_t nextId = m.nextId;
        CCamera* c = Camera_Create();
        const int32_t id = c->id;
        *c = saved->cameras[i];
        if (c->id == -1)
            c->id = id;
        else
            m.nextId = nextId;
    }
    CameraManager_RefreshSlots();
    SavedCameras_Free(saved);
}

void SavedCameras_Free(SavedCameras* saved) {
    Memory_Free(saved->cameras);
    *saved = SavedCameras{};
}
