// The rooms of the dungeon (zone 0) and of the castle (zone 7), each in its
// turn of build state 4. Both lay the room's template, then on its free
// positions the way on (the rusty key of a room whose offshoot needs it, or
// the exit of a room without children), the key of the room's tier and the
// enemies, and last the template's chests. The dungeon may first sink a disc
// of soft cave wall (code 3) into the room's slot, which the template then
// cuts into, and after the chests gives the soft walls their dirt floors.
//
// The cave patch and the floor pass work on the room's slot from (xstart,
// ystart), 15 x 15 cells; the template lies at the room's settled (x, y).
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;
using WorldGrid::At;

struct Zone {
    double type;
    bool cavePatch;
    int32_t exit;
    double levelRate;
    bool floorPass;
};
const Zone DUNGEON = {0, true, GameObject::Stairs, 1.2, true};
const Zone CASTLE = {7, false, GameObject::CastleStairs, 1.5, false};

int32_t SlotSpan(CInstance* self) {
    return static_cast<int32_t>(Get(self, Seperation)) - 1;
}

void CavePatch(CInstance* self, CInstance* other) {
    if (IRandom(1) != 1) return;
    const double sep = Get(self, Seperation);
    const double r = 2 + IRandom(4);
    const double cx = r - 1 + IRandom(sep - 2 * r);
    const double cy = r - 1 + IRandom(sep - 2 * r);
    const int32_t x0 = static_cast<int32_t>(self->xstart), y0 = static_cast<int32_t>(self->ystart);
    for (int32_t i = 0; i < SlotSpan(self); ++i)
        for (int32_t j = 0; j < SlotSpan(self); ++j)
            if (CallBuiltin(self, other, Fn::point_distance, i, j, cx, cy).Real() < r - g_MathEpsilon)
                WorldGrid::Put(Wall_Data, x0 + i, y0 + j, 3);
}

void FloorPass(CInstance* self) {
    const int32_t x0 = static_cast<int32_t>(self->xstart), y0 = static_cast<int32_t>(self->ystart);
    for (int32_t i = 0; i < SlotSpan(self); ++i)
        for (int32_t j = 0; j < SlotSpan(self); ++j) {
            const int32_t cx = x0 + i, cy = y0 + j;
            if (WorldGrid::Equals(At(Wall_Data, cx, cy), 3)) {
                WorldGrid::Put(Floor_Data, cx, cy, 5);
                continue;
            }
            const double d = IRandom(1);
            if ((d == 1 || At(Floor_Data, cx, cy) <= 3 + g_MathEpsilon) && WorldGrid::Equals(At(Wall_Data, cx, cy), 2))
                WorldGrid::Put(Floor_Data, cx, cy, 6);
        }
}

struct Position {
    double x, y;
};
Position DrawPosition(CInstance* self) {
    const int32_t n = static_cast<int32_t>(IRandom(Get(self, Positions) - 1));
    return {RoomGen::At(self, PositionX, n), RoomGen::At(self, PositionY, n)};
}

void WayOnKeyAndEnemies(CInstance* self, CInstance* other, const Zone& z) {
    Position p = DrawPosition(self);
    if (Flag(self, hasChildren)) {
        if (Flag(self, RequiresIronKey)) {
            LocalValue key = CallScript(self, other, GameScript::CreateItem, 5.0, 1.0, p.x * 16 + 8, p.y * 16 + 8);
            const LocalValue roomId = RoomIdOf(self, other);
            CInstance *s = self, *o = other;
            for (WithLoop with(s, o, key.Int()); with.Next();) SetSlot(s, RoomID, roomId);
        }
    } else {
        Instance_CreateId(float(p.x * 16), float(p.y * 16), z.exit);
    }
    p = DrawPosition(self);
    if (Flag(self, WillSpawnKey))
        for (int32_t t = 0; t < 3; ++t)
            if (Is(self, Tier, t)) CallScript(self, other, GameScript::CreateItem, 6.0 + t, 1.0, p.x * 16 + 8, p.y * 16 + 8);

    const double tier = Get(self, Tier);
    const double enemies = WorldGrid::Equals(z.type, 0) ? 1 + IRandom(tier) : 2 * tier;
    const double level = std::floor(GlobalReal(Floor) * z.levelRate);
    for (double k = 0; k < enemies; ++k) {
        p = DrawPosition(self);
        CallScript(self, other, GameScript::GenerateEnemy, p.x * 16 + 8, p.y * 16 + 8, tier, level, z.type);
    }
}

void Fill(CInstance* self, CInstance* other, const Zone& z) {
    if (!Is(self, ZoneType, z.type) || !Is(self, BuildState, 4) || !IsItsTurn(self, other) ||
        Flag(self, PlacedRoom) || Is(self, RoomNum, -1))
        return;
    Set(self, PlacedRoom, 1);
    if (z.cavePatch) CavePatch(self, other);
    const LocalValue roomId = RoomIdOf(self, other);
    CallScript(self, other, GameScript::LoadPNGBlocks, self->x, self->y, Slot(self, FlipX), Slot(self, FlipY),
               Slot(self, RoomSprite), Slot(self, RoomIndex), 0.0, Slot(self, Tier), Slot(self, ZoneType), roomId);
    if (Get(self, Positions) >= 1 - g_MathEpsilon) WayOnKeyAndEnemies(self, other, z);
    CallScript(self, other, GameScript::LoadPNGChest, self->x, self->y, Slot(self, FlipX), Slot(self, FlipY),
               Slot(self, RoomSprite), Slot(self, RoomIndex), Slot(self, Tier), Slot(self, ZoneType));
    if (z.floorPass) FloorPass(self);
}
}  // namespace

namespace RoomGen {
void FillDungeonRoom(CInstance* self, CInstance* other) {
    Fill(self, other, DUNGEON);
}
void FillCastleRoom(CInstance* self, CInstance* other) {
    Fill(self, other, CASTLE);
}
}  // namespace RoomGen
