// The cameras' section of a saved game: the camera count, then per camera
// a present flag and the camera: id, its six matrices (16 f32 each, row by
// row), view area, speeds, borders and angle (f32), target and scripts,
// whether it is 2D and whether it is dirty (s32).
#pragma once

#include <cstdint>

class IBuffer;
struct CCamera;

void CameraManager_Save(IBuffer* buffer);

// The section read but not yet put in place.
struct SavedCameras {
    CCamera* cameras = nullptr;  // memory-manager block
    int32_t count = 0;
};
// False, with nothing kept, when the buffer ends inside the section.
bool SavedCameras_Read(SavedCameras* saved, IBuffer* buffer);
// Destroys every camera, then appends the saved ones with their ids (a
// saved id of -1 takes the next id); the next id, the cached slots and the
// active camera are otherwise left as they were.
void SavedCameras_Apply(SavedCameras* saved);
void SavedCameras_Free(SavedCameras* saved);
