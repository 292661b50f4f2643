// The room's template: which sprite, which frame and which mirror flags. A
// room's template opens towards every neighbour it has (the shape table
// picks a corner, three-way or four-way room and mirrors it), two random
// upgrades may add openings, and most zones then swap the shape for their
// own template set, keeping the mirror flags. The start room takes a start
// template. Runs once, right after the room's growth, so it sees the final
// set of neighbours.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

bool Exists(CInstance* self, CInstance* other, int32_t d) {
    return CallBuiltin(self, other, Fn::instance_exists, At(self, Connection, d)).On();
}

// The zone's own template of a room that is not the start room; -1 keeps the
// shape template.
double ZoneTemplate(double zone) {
    const int32_t z = WorldGrid::Equals(zone, std::round(zone)) ? static_cast<int32_t>(std::round(zone)) : -1;
    switch (z) {
        case 1:
        case 2:
            return GameSprite::waterworks_rooms;
        case 4:
            return GameSprite::forge_room;
        case 5:
            return GameSprite::sewer_rooms;
        case 6:
            return GameSprite::power_lab_rooms;
        case 7:
            return GameSprite::castle_rooms;
        default:
            return -1;
    }
}

// The start template; `keepFlipY` false where the zone's start room lies flat.
double StartTemplate(double zone, bool& keepFlipY) {
    const int32_t z = WorldGrid::Equals(zone, std::round(zone)) ? static_cast<int32_t>(std::round(zone)) : -1;
    keepFlipY = true;
    switch (z) {
        case 1:
        case 2:
            keepFlipY = false;
            return GameSprite::cavern_start_room;
        case 3:
        case 4:
            return GameSprite::forge_start_room;
        case 5:
        case 6:
            keepFlipY = false;
            return GameSprite::sewer_start_room;
        default:
            return GameSprite::start_rooms;
    }
}

void ShapeByNeighbours(CInstance* self, CInstance* other) {
    const bool east = Exists(self, other, 0), north = Exists(self, other, 1), west = Exists(self, other, 2),
               south = Exists(self, other, 3);
    const int32_t connections = east + north + west + south;
    Set(self, Connections, connections);
    Set(self, RoomSprite, Get(self, FourWayRoom));
    switch (connections) {
        case 3:
            if (east && west) {
                Set(self, RoomSprite, Get(self, ThreeWayHRoom));
                Set(self, FlipY, south ? 1 : 0);
            }
            if (north && south) {
                Set(self, RoomSprite, Get(self, ThreeWayVRoom));
                Set(self, FlipX, east ? 1 : 0);
            }
            break;
        case 2:
            if (north && south) {
                Set(self, RoomSprite, Get(self, ThreeWayVRoom));
            } else if (north) {
                Set(self, RoomSprite, Get(self, CornerRoom));
                Set(self, FlipX, east ? 1 : 0);
                Set(self, FlipY, 0);
            } else if (south) {
                Set(self, RoomSprite, Get(self, CornerRoom));
                Set(self, FlipX, east ? 1 : 0);
                Set(self, FlipY, 1);
            } else {
                Set(self, RoomSprite, Get(self, ThreeWayHRoom));
            }
            break;
        case 1:
            Set(self, RoomSprite, Get(self, CornerRoom));
            Set(self, FlipX, east ? 1 : 0);
            Set(self, FlipY, south ? 1 : 0);
            break;
        default:
            break;  // 4 and 0: the four-way room with the flags as created
    }
}
}  // namespace

namespace RoomGen {
void ChooseShape(CInstance* self, CInstance* other) {
    if (!Is(self, SpawnedChildren, 0)) return;
    Set(self, SpawnedChildren, -1);
    if (Get(self, RoomNum) >= -g_MathEpsilon) {
        ShapeByNeighbours(self, other);
        if (Is(self, RoomSprite, Get(self, CornerRoom)) && IRandom(2) > 0)
            Set(self, RoomSprite, Choose({Get(self, ThreeWayVRoom), Get(self, ThreeWayHRoom)}));
        if ((Is(self, RoomSprite, Get(self, ThreeWayVRoom)) ||
             Is(self, RoomSprite, Get(self, ThreeWayHRoom))) &&
            IRandom(2) > 0)
            Set(self, RoomSprite, Get(self, FourWayRoom));
        const double zoneTemplate = ZoneTemplate(Get(self, ZoneType));
        if (zoneTemplate >= 0) Set(self, RoomSprite, zoneTemplate);
    } else {
        Set(self, RoomSprite, GameSprite::start_rooms);
        Set(self, FlipX, 0);
        bool keepFlipY;
        Set(self, RoomSprite, StartTemplate(Get(self, ZoneType), keepFlipY));
        if (!keepFlipY) Set(self, FlipY, 0);
    }
    const double frames = CallBuiltin(self, other, Fn::sprite_get_number, Get(self, RoomSprite)).Real();
    Set(self, RoomIndex, IRandom(frames - 1));
}
}  // namespace RoomGen
