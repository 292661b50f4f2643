// The room tree. Once in its life (its second Step) a room spawns up to
// three neighbours in free slots of the floor's grid of room slots and links
// itself and each child through Connection[] both ways. The start room
// spawns the first room of each branch its zone layout chose; any other room
// below the depth limit continues its chain with one room and may open up to
// two offshoots, the first of which raises the key tier of the rooms behind
// it and may lead into the partner zone (0 -> 7, 3 -> 4, 5 -> 6).
//
// The occupancy test must see every room that exists at that moment, the
// ones created earlier in the same step included: instance creation adds a
// room to the RoomGen list at once.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

struct Inherited {
    double roomNum, tier, roomPathMax, zone;
    bool pathMax;  // the start room's first rooms keep the Create value
};

// S1 to S3: the child one slot away in direction d, linked both ways.
void Spawn(CInstance* self, CInstance* other, int32_t d, const Inherited& with) {
    Put(self, CanGo, d, 0);
    const float sep = static_cast<float>(Get(self, Seperation));
    const double dx = CallBuiltin(self, other, Fn::round, Math_LengthDirX(sep, float(d * 90))).Real();
    const double dy = CallBuiltin(self, other, Fn::round, Math_LengthDirY(sep, float(d * 90))).Real();
    const int32_t child = Instance_CreateId(float(self->x + dx), float(self->y + dy), GameObject::RoomGen);
    Put(self, Connection, d, child);
    Set(self, hasChildren, 1);
    if (CInstance* c = Instance_FindById(child)) {
        Set(c, RoomNum, with.roomNum);
        Set(c, Tier, with.tier);
        if (with.pathMax) Set(c, RoomPathMax, with.roomPathMax);
        Set(c, ZoneType, with.zone);
        Put(c, Connection, (d + 2) % 4, self->id);
    }
}

// The start room's branch in direction d: RoomNum 0, its branch's zone, and
// every other variable at its Create value.
void SpawnBranch(CInstance* self, CInstance* other, int32_t d, double zone) {
    const float sep = static_cast<float>(Get(self, Seperation));
    const float x = self->x + (d == 0 ? sep : 0), y = self->y + (d == 1 ? -sep : d == 3 ? sep : 0);
    const int32_t child = Instance_CreateId(x, y, GameObject::RoomGen);
    Put(self, Connection, d, child);
    if (CInstance* c = Instance_FindById(child)) {
        Set(c, RoomNum, 0);
        Put(c, Connection, (d + 2) % 4, self->id);
        Set(c, ZoneType, zone);
    }
}

bool AnyOpen(CInstance* self, std::initializer_list<int32_t> dirs) {
    for (int32_t d : dirs)
        if (Flag(At(self, CanGo, d))) return true;
    return false;
}

// The offshoot flag: irandom(instance_number(RoomGen)) < 3, cleared in
// cavern rooms and on floor 1 outside the menu's backdrop.
bool OffshootDrawn(CInstance* self, CInstance* other) {
    bool drawn = IRandom(Instance_Number(self, other, GameObject::RoomGen)) < 3;
    if (Is(self, ZoneType, 1) || Is(self, ZoneType, 2)) drawn = false;
    if (WorldGrid::Equals(GlobalReal(Floor), 1) && Instance_Number(self, other, GameObject::Menu) == 0)
        drawn = false;
    return drawn;
}

// Every open direction, left included, equally likely; -1 when none is open.
int32_t AnyOpenDirection(CInstance* self) {
    int32_t d = -1;
    while (AnyOpen(self, {0, 1, 2, 3})) {
        d = static_cast<int32_t>(IRandom(3));
        if (Flag(At(self, CanGo, d))) break;
    }
    return d;
}

void GrowStartRoom(CInstance* self, CInstance* other) {
    if (Is(self, ZoneType, 7)) return;
    if (Flag(self, Middle)) SpawnBranch(self, other, 0, Get(self, MiddleZone));
    if (Flag(self, Top)) SpawnBranch(self, other, 1, Get(self, TopZone));
    if (Flag(self, Bottom)) SpawnBranch(self, other, 3, Get(self, BottomZone));
}

void GrowChain(CInstance* self, CInstance* other) {
    if (!(Get(self, RoomNum) < Get(self, RoomPathMax) - g_MathEpsilon)) return;
    // 1. Cavern tier.
    if (Is(self, ZoneType, 1) || Is(self, ZoneType, 2)) Set(self, Tier, 1 + IRandom(1) + IRandom(1));
    // 2. Key of the tier.
    if (Get(self, Tier) < 3 - g_MathEpsilon)
        Set(self, WillSpawnKey, IRandom(4 - Get(self, Tier)) == 0 ? 1 : 0);
    // 3. Slot bounds.
    const double col = std::floor(self->x / 16.0), row = std::floor(self->y / 16.0);
    Put(self, CanGo, 0, col < GlobalReal(RoomsWidth) - 2 ? 1 : 0);
    Put(self, CanGo, 1, row > 1 ? 1 : 0);
    Put(self, CanGo, 2, col > 1 ? 1 : 0);
    Put(self, CanGo, 3, row < GlobalReal(RoomsHeight) - 2 ? 1 : 0);
    // 4. Occupancy.
    const double sep = Get(self, Seperation);
    auto round = [&](double v) { return CallBuiltin(self, other, Fn::round, v).Real(); };
    const double rx = round(self->x), ry = round(self->y);
    CInstance *room = self, *s = self, *o = other;
    for (WithLoop with(s, o, GameObject::RoomGen); with.Next();) {
        const double ox = round(s->x), oy = round(s->y);
        if (WorldGrid::Equals(ox, rx)) {
            if (WorldGrid::Equals(round(room->y - sep), oy)) Put(room, CanGo, 1, 0);
            if (WorldGrid::Equals(round(room->y + sep), oy)) Put(room, CanGo, 3, 0);
        }
        if (WorldGrid::Equals(oy, ry)) {
            if (WorldGrid::Equals(round(room->x - sep), ox)) Put(room, CanGo, 2, 0);
            if (WorldGrid::Equals(round(room->x + sep), ox)) Put(room, CanGo, 0, 0);
        }
    }
    const double roomNum = Get(self, RoomNum) + 1, pathMax = Get(self, RoomPathMax),
                 zone = Get(self, ZoneType);
    // 5. Main child: right 3/5, up 1/5, down 1/5; left only as the fall-back.
    int32_t d = -1;
    while (AnyOpen(self, {0, 1, 3})) {
        d = static_cast<int32_t>(IRandom(3));
        if (IRandom(2) == 0) d = 0;
        if (d == 2) continue;
        if (Flag(At(self, CanGo, d))) break;
    }
    if (d >= 0 || Flag(At(self, CanGo, 2))) {
        if (d < 0) d = 2;
        Spawn(self, other, d, {roomNum, Get(self, Tier), pathMax, zone, true});
    }
    // 6. First offshoot: a raised tier and the partner zone behind it.
    bool drawn = OffshootDrawn(self, other);
    const bool raise = !(Get(self, Tier) >= 3 - g_MathEpsilon);
    if (drawn) {
        d = AnyOpenDirection(self);
        if (d >= 0) {
            double tier = Get(self, Tier);
            if (raise) {
                // The three draws in the script's order (operands of + and *
                // are not sequenced in C++).
                const double a = IRandom(1);
                const double b = IRandom(1);
                const double extra = (a + b) * IRandom(1);
                tier = std::min(Get(self, Tier) + 1 + extra, 3.0);
            }
            double childZone = zone;
            if (raise) {
                if (WorldGrid::Equals(zone, 3)) childZone = 4;
                if (WorldGrid::Equals(zone, 5)) childZone = 6;
                if (WorldGrid::Equals(zone, 0)) childZone = 7;
            }
            Spawn(self, other, d, {roomNum, tier, pathMax, childZone, true});
        }
        Set(self, RequiresIronKey, 1);
    }
    // 7. Second offshoot: the parent's tier and zone.
    drawn = OffshootDrawn(self, other);
    if (drawn) {
        d = AnyOpenDirection(self);
        if (d >= 0) Spawn(self, other, d, {roomNum, Get(self, Tier), pathMax, zone, true});
        Set(self, RequiresIronKey, 1);
    }
}
}  // namespace

namespace RoomGen {
void GrowChildren(CInstance* self, CInstance* other) {
    if (Is(self, RoomNum, -1))
        GrowStartRoom(self, other);
    else
        GrowChain(self, other);
}
}  // namespace RoomGen
