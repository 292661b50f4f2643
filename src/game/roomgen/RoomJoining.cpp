// The rooms joined, in the first step of build state 5: every room builds
// the connections it owns, those to neighbours that rank above it (a greater
// RoomNum, or an equal one and a greater Tier), so each link of the tree is
// built once, by its lower-ranked room; the start room (RoomNum -1) owns all
// of its own. A connection steps one cell out of this room's entrance and
// one cell out of the neighbour's facing entrance (the door cells), sets the
// doors of the zones involved there, steps once more (the caverns lay their
// way from the door cells) and lays the zone's way across the gap.
//
// The start room's doors are mechanical pairs, numbered by a counter over
// the connections it serves, so a lever of its lever templates opens each.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;
using WorldGrid::Equals;

struct Step {
    double dx, dy;
};
// One cell in direction `degrees` (exact -1, 0 or 1 at multiples of 90).
Step Towards(double degrees) {
    return {Math_LengthDirX(1, float(degrees)), Math_LengthDirY(1, float(degrees))};
}

bool InZones(double zone, std::initializer_list<double> zones) {
    for (double z : zones)
        if (Equals(zone, z)) return true;
    return false;
}

// This room's and the neighbour's working cells of one connection.
struct Link {
    CInstance* n;
    int32_t s;
    double nZone, nTier;
};

// The frame shared by every branch: the guard has passed and PlacedPaths is
// set; `build` runs for each side, in `order`, whose neighbour ranks above
// this room, with X, Y on this room's entrance point and X2, Y2 on the
// neighbour's facing one.
template <typename Build>
void ForEachOwnedLink(CInstance* self, CInstance* other, const int32_t (&order)[4], Build build) {
    for (int32_t s : order) {
        const double c = At(self, Connection, s);
        if (!CallBuiltin(self, other, Fn::instance_exists, c).On()) continue;
        CInstance* n = Instance_FindById(static_cast<int32_t>(c));
        if (!n) continue;
        const double nNum = Get(n, RoomNum), num = Get(self, RoomNum);
        if (!(nNum > num + g_MathEpsilon || (Equals(nNum, num) && Get(n, Tier) > Get(self, Tier) + g_MathEpsilon)))
            continue;
        const int32_t facing = (s + 2) % 4;
        Set(self, X, At(self, EntranceX, s));
        Set(self, Y, At(self, EntranceY, s));
        Set(self, X2, At(n, EntranceX, facing));
        Set(self, Y2, At(n, EntranceY, facing));
        build(Link{n, s, Get(n, ZoneType), Get(n, Tier)});
    }
}

// Both working cells one more cell out of their rooms, towards each other.
void StepOut(CInstance* self, int32_t s) {
    const Step out = Towards(s * 90.0), back = Towards(s * 90.0 + 180);
    Set(self, X, Get(self, X) + out.dx);
    Set(self, Y, Get(self, Y) + out.dy);
    Set(self, X2, Get(self, X2) + back.dx);
    Set(self, Y2, Get(self, Y2) + back.dy);
}

template <typename... Args>
void Call(CInstance* self, CInstance* other, int32_t script, const Args&... args) {
    CallScript(self, other, script, args...);
}

bool Guard(CInstance* self, bool start) {
    return Is(self, BuildState, 5) && !Flag(self, PlacedPaths) && (start == Is(self, RoomNum, -1));
}

const int32_t NORTH_WEST_EAST_SOUTH[4] = {1, 2, 0, 3};
const int32_t EAST_NORTH_WEST_SOUTH[4] = {0, 1, 2, 3};

void JoinStartRoom(CInstance* self, CInstance* other) {
    if (!Guard(self, true)) return;
    Set(self, PlacedPaths, 1);
    const LocalValue roomId = RoomIdOf(self, other);
    const double zs = Get(self, ZoneType);
    double counter = 0;
    ForEachOwnedLink(self, other, NORTH_WEST_EAST_SOUTH, [&](const Link& l) {
        StepOut(self, l.s);
        const double ax = Get(self, X), ay = Get(self, Y), bx = Get(self, X2), by = Get(self, Y2);
        const double zn = l.nZone;
        double order = 0, type = 0, lock = -2;
        if (InZones(zn, {3, 4})) {
            type = 1;
            if (Equals(zn, 3)) lock = -3;
        }
        if (InZones(zn, {1, 2})) lock = -3;
        const bool sewer = Equals(zn, 5) || Equals(zs, 5);
        if (sewer) order = 1, type = 1, lock = -2;
        if (order == 1)
            Call(self, other, GameScript::CreateMechDoors, ax, ay, bx, by, lock, counter, roomId, type);
        else
            Call(self, other, GameScript::CreateMechDoors, bx, by, ax, ay, lock, counter, roomId, type);
        counter += 1;
        if (sewer) {
            WorldGrid::Put(Wall_Data, static_cast<int32_t>(ax), static_cast<int32_t>(ay), 11);
            WorldGrid::Put(Wall_Data, static_cast<int32_t>(bx), static_cast<int32_t>(by), 11);
        }
        StepOut(self, l.s);
        const double x = Get(self, X), y = Get(self, Y), x2 = Get(self, X2), y2 = Get(self, Y2);
        if (Equals(zs, 5)) {
            Call(self, other, GameScript::CreatePipePath, x, y, x2, y2, 12.0);
        } else if (Equals(zn, 3)) {
            Call(self, other, GameScript::CreateBridge, x, y, bx, by);
        } else if (Equals(zn, 4)) {
            Call(self, other, GameScript::CreatePath, x, y, x2, y2, 7.0);
        } else if (InZones(zn, {1, 2})) {
            Set(self, X2, bx);
            Set(self, Y2, by);
            Call(self, other, GameScript::CreatePath, x, y, bx, by, 5.0);
        } else if (Equals(zn, 5)) {
            Call(self, other, GameScript::CreatePipePath, x, y, x2, y2, 12.0);
        } else {
            Call(self, other, GameScript::CreatePath, x, y, x2, y2, 1.0);
        }
    });
}

// The rooms that are not the start room, by their own zone.
void JoinRoom(CInstance* self, CInstance* other, std::initializer_list<double> zones) {
    if (!Guard(self, false) || !InZones(Get(self, ZoneType), zones)) return;
    Set(self, PlacedPaths, 1);
    const double zone = Get(self, ZoneType);
    const bool dungeonOrCastle = InZones(zone, {0, 7}), labs = Equals(zone, 6), sewers = Equals(zone, 5);
    const bool caverns = InZones(zone, {1, 2}), melt = Equals(zone, 3), forges = Equals(zone, 4);
    const LocalValue roomId = RoomIdOf(self, other);
    const double k = Flag(self, RequiresIronKey) ? 0 : -2;
    const bool northFirst = dungeonOrCastle || labs || sewers;
    ForEachOwnedLink(self, other, northFirst ? NORTH_WEST_EAST_SOUTH : EAST_NORTH_WEST_SOUTH, [&](const Link& l) {
        double rank = melt ? -2 : forges ? -1 : 0;
        if (l.nTier > Get(self, Tier) + g_MathEpsilon) rank = l.nTier;
        Set(self, Rank, rank);
        StepOut(self, l.s);
        const bool hasRank = rank > g_MathEpsilon, nMelt = Equals(l.nZone, 3);
        auto cells = [&] { return std::array<double, 4>{Get(self, X), Get(self, Y), Get(self, X2), Get(self, Y2)}; };
        const auto d = cells();

        // The doors on the two door cells.
        if (dungeonOrCastle || labs) {
            const double mine = nMelt ? (dungeonOrCastle && !hasRank ? k : 0) : -2;
            const double theirs = nMelt ? -3 : hasRank ? rank : dungeonOrCastle ? k : 0;
            if (!nMelt && hasRank)
                Call(self, other, GameScript::CreateDoors, d[0], d[1], d[2], d[3], mine, theirs, roomId, 0.0, 0.0, 1.0);
            else
                Call(self, other, GameScript::CreateDoors, d[0], d[1], d[2], d[3], mine, theirs, roomId, 0.0);
        }
        if (sewers) {
            if (nMelt)
                Call(self, other, GameScript::CreatePipeGrates, d[0], d[1], d[2], d[3], 0.0, -3.0, roomId);
            else if (hasRank)
                Call(self, other, GameScript::CreatePipeGrates, d[0], d[1], d[2], d[3], -2.0, rank, roomId, 0.0, 1.0);
            else
                Call(self, other, GameScript::CreatePipeGrates, d[0], d[1], d[2], d[3], -2.0, 0.0, roomId);
        }
        if (melt && Equals(l.nZone, 4))
            Call(self, other, GameScript::CreateDoors, d[0], d[1], d[2], d[3], -3.0, rank, roomId, 1.0);
        if (forges) {
            Call(self, other, GameScript::CreateDoors, d[0], d[1], d[2], d[3], rank, 0.0, roomId, 1.0);
            WorldGrid::Put(Floor_Data, static_cast<int32_t>(d[0]), static_cast<int32_t>(d[1]), 18);
            WorldGrid::Put(Floor_Data, static_cast<int32_t>(d[2]), static_cast<int32_t>(d[3]), 18);
        }
        if (Equals(zone, 7)) {
            WorldGrid::Put(Floor_Data, static_cast<int32_t>(d[0]), static_cast<int32_t>(d[1]), 19);
            WorldGrid::Put(Floor_Data, static_cast<int32_t>(d[2]), static_cast<int32_t>(d[3]), 19);
        }
        double w = 1;
        if (Equals(l.nZone, 1)) w = 5;
        if (Equals(zone, 7)) w = 15;

        // The way across the gap.
        if (!caverns) StepOut(self, l.s);
        const auto e = cells();
        const Step back = Towards(l.s * 90.0 + 180);
        auto bridgeToNeighboursDoor = [&] {
            Call(self, other, GameScript::CreateBridge, e[0], e[1], e[2] - back.dx, e[3] - back.dy);
        };
        if (dungeonOrCastle) {
            if (nMelt) {
                bridgeToNeighboursDoor();
                Call(self, other, GameScript::CreatePath, e[0], e[1], e[2], e[3], 6.0);
            } else {
                Call(self, other, Equals(zone, 0) ? GameScript::CreatePath : GameScript::CreatePassage, e[0], e[1],
                     e[2], e[3], w);
            }
        }
        if (labs) {
            if (nMelt) bridgeToNeighboursDoor();
            Call(self, other, GameScript::CreateSewerPath, e[0], e[1], e[2], e[3]);
        }
        if (sewers) {
            if (nMelt) {
                bridgeToNeighboursDoor();
                Call(self, other, GameScript::CreatePath, e[0], e[1], e[2], e[3], 6.0);
            } else {
                Call(self, other, GameScript::CreatePipePath, e[0], e[1], e[2], e[3], 12.0);
            }
        }
        if (caverns) {
            if (InZones(l.nZone, {1, 2}))
                Call(self, other, GameScript::CreateCavernTunnel, e[0], e[1], e[2], e[3]);
            else
                Call(self, other, GameScript::CreatePath, e[0], e[1], e[2], e[3], 5.0);
        }
        if (melt) Call(self, other, GameScript::CreateBridge, e[0], e[1], e[2], e[3]);
        if (forges) Call(self, other, GameScript::CreateEdgePath, e[0], e[1], e[2], e[3]);
    });
}
}  // namespace

namespace RoomGen {
void JoinRooms(CInstance* self, CInstance* other) {
    JoinStartRoom(self, other);
    JoinRoom(self, other, {0, 7});
    JoinRoom(self, other, {6});
    JoinRoom(self, other, {5});
    JoinRoom(self, other, {1, 2});
    JoinRoom(self, other, {3});
    JoinRoom(self, other, {4});
}
}  // namespace RoomGen
