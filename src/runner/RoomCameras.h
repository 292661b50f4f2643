// The runner's side of the cameras: cameras made from the ROOM chunk's
// views, cloned and destroyed with their rooms, reset when the rooms are
// read again, the manager's script instance for each room, camera scripts
// run as scripts of the game, and the corners of a view's camera for the
// views' outside events.
#pragma once

#include <cstdint>

// Fills the camera routines of the frame services and the cameras'
// services.
void RoomCameras_Install();
// The four corners (x, y pairs) of the area view `index` of the current
// room shows through its camera; false when it has none.
bool RoomCameras_ViewCorners(int32_t index, float corners[8]);
