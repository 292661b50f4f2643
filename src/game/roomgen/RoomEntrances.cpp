// Where a room settles in its slot and where its doorways are. In build
// state 3 every room but the start room moves by a random offset bounded by
// the white margin of its template (1 plus the number of all-white rings
// from the frame's edge in, tested on their top rows and left columns only),
// then reads its entrance points from the template's direction markers with
// the mirror flags applied; a direction without a marker keeps the room's
// centre cell. The start room stays and gets four fixed points.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

// East, north, west and south markers.
const double MARKER[4] = {Rgb(160, 160, 80), Rgb(80, 80, 160), Rgb(80, 160, 80), Rgb(160, 80, 80)};

int32_t MarginCount(CInstance* self, CInstance* other) {
    const double sprite = Get(self, RoomSprite), frame = Get(self, RoomIndex);
    int32_t a = 1;
    for (int32_t i = 0; i <= 5; ++i) {
        for (int32_t j = 0; j < ROOM_CELLS - 2 * i; ++j)
            if (!WorldGrid::Equals(RoomPixel(self, other, sprite, frame, i + j, i), WHITE) ||
                !WorldGrid::Equals(RoomPixel(self, other, sprite, frame, i, i + j), WHITE))
                return a;
        ++a;
    }
    return a;
}

void SetEntrance(CInstance* self, int32_t d, double x, double y) {
    Put(self, EntranceX, d, x);
    Put(self, EntranceY, d, y);
}

void ScanEntrances(CInstance* self, CInstance* other) {
    const double sprite = Get(self, RoomSprite), frame = Get(self, RoomIndex);
    const bool flipX = Flag(self, FlipX), flipY = Flag(self, FlipY);
    for (int32_t i = 0; i < ROOM_CELLS; ++i)
        for (int32_t j = 0; j < ROOM_CELLS; ++j) {
            const int32_t px = flipX ? 12 - i : i, py = flipY ? 12 - j : j;
            const double colour = RoomPixel(self, other, sprite, frame, px, py);
            Set(self, GameVar::colour, colour);
            auto is = [colour](int32_t marker) { return WorldGrid::Equals(colour, MARKER[marker]); };
            const bool match[4] = {
                (is(0) && !flipX) || (is(2) && flipX), (is(1) && !flipY) || (is(3) && flipY),
                (is(2) && !flipX) || (is(0) && flipX), (is(3) && !flipY) || (is(1) && flipY)};
            for (int32_t d = 0; d < 4; ++d)
                if (match[d]) SetEntrance(self, d, self->x + i, self->y + j);
        }
}
}  // namespace

namespace RoomGen {
void FindOffsetAndEntrances(CInstance* self, CInstance* other) {
    if (!Is(self, BuildState, 3) || Flag(self, FoundOffset)) return;
    Set(self, FoundOffset, 1);
    if (Get(self, RoomNum) >= -g_MathEpsilon) {
        const int32_t a = MarginCount(self, other);
        const double dx = IRandom(2 * a);
        self->SetPosition(float(self->x + dx - a - 1), self->y);
        const double dy = IRandom(2 * a);
        self->SetPosition(self->x, float(self->y + dy - a - 1));
        for (int32_t d = 0; d < 4; ++d) SetEntrance(self, d, self->x + 6, self->y + 6);
        ScanEntrances(self, other);
    } else {
        SetEntrance(self, 0, self->x + 11, self->y + 6);
        SetEntrance(self, 1, self->x + 6, self->y + 1);
        SetEntrance(self, 2, self->x + 1, self->y + 6);
        SetEntrance(self, 3, self->x + 6, self->y + 11);
    }
}
}  // namespace RoomGen
