// The instance whose default sprite is being drawn. It lives apart from the
// room drawing: sprite drawing reads it, and a program that draws sprites
// without rooms must not pull in the whole frame to link.
#include "runner/RoomDraw.h"

CInstance* Room_DrawingInstance = nullptr;
