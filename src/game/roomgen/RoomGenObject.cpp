// The RoomGen object: one instance per room of a floor. Its Create event
// gives the room record its start values; its Begin Step tells whether the
// player stands in the room; its Step copies the World's build state and
// runs, in a fixed order, every phase whose guard holds; its End Step
// switches the music, marks the zone as visited and titles the HUD while
// the room alone holds the player.
//
// The World and the rooms meet only through BuildState and BuildNum, which
// each room copies at the start of its own Step; in build state 4 exactly one
// room (the one instance_find(RoomGen, BuildNum) names) acts per step, so
// rooms filled later see what earlier rooms placed.
#include <cstring>

#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

// The room's centre in pixels: its x and y are cells.
double CentreX(CInstance* self) {
    return self->x * 16.0 + 104;
}
double CentreY(CInstance* self) {
    return self->y * 16.0 + 104;
}

// The script `!=` between two titles: texts by their characters, numbers
// within the epsilon, values of different kinds always differ.
bool Differs(RValue& a, RValue& b) {
    const bool textA = Value_Kind(&a) == VALUE_STRING, textB = Value_Kind(&b) == VALUE_STRING;
    if (textA || textB)
        return !(textA && textB) || std::strcmp(Value_GetStringText(&a), Value_GetStringText(&b)) != 0;
    const bool numberA = Value_Kind(&a) == VALUE_REAL, numberB = Value_Kind(&b) == VALUE_REAL;
    if (!numberA || !numberB) return numberA != numberB;
    return !WorldGrid::Equals(Value_ToReal(&a), Value_ToReal(&b));
}

// Build phase 4, the room's contents, in the room's turn. The start room,
// the dungeon and the castle are filled here; the branches of the other
// zones are not built yet: such a room is marked placed in its turn, as each
// branch does first, and keeps the rock the floor starts as.
void PlaceRoom(CInstance* self, CInstance* other) {
    LayStartRoom(self, other);
    FillDungeonRoom(self, other);
    FillCastleRoom(self, other);
    if (!Is(self, BuildState, 4) || !IsItsTurn(self, other) || Flag(self, PlacedRoom)) return;
    for (double zone : {5.0, 1.0, 3.0, 4.0, 6.0, 2.0})
        if (Is(self, ZoneType, zone)) {
            Set(self, PlacedRoom, 1);
            return;
        }
}
}  // namespace

namespace RoomGen {
LocalValue RoomIdOf(CInstance* self, CInstance* other) {
    LocalValue x = CallBuiltin(self, other, Fn::string, self->x);
    LocalValue y = CallBuiltin(self, other, Fn::string, self->y);
    const std::string id = std::string(Value_GetStringText(&x)) + "," + Value_GetStringText(&y);
    return LocalValue(id.c_str());
}

bool IsItsTurn(CInstance* self, CInstance* other) {
    const LocalValue found =
        CallBuiltin(self, other, Fn::instance_find, double(GameObject::RoomGen), Get(self, BuildNum));
    return WorldGrid::Equals(found, self->id);
}
}  // namespace RoomGen

void tsl_Object_RoomGen_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_RoomGen_Create_0", 1);
    Set(self, RoomNum, -1);
    Set(self, RoomPathMax, 3);
    Set(self, Seperation, 16);
    Set(self, SpawnedChildren, 2);
    Set(self, hasChildren, 0);
    for (int32_t d = 0; d < 4; ++d) {
        Put(self, Connection, d, NOONE);
        Put(self, EntranceX, d, self->x + 6);
        Put(self, EntranceY, d, self->y + 6);
    }
    Set(self, FoundOffset, 0);
    Set(self, FlipX, IRandom(1));
    Set(self, FlipY, IRandom(1));
    Set(self, RoomSprite, GameSprite::four_way_room);
    Set(self, RoomIndex, 0);
    Set(self, FourWayRoom, GameSprite::four_way_room);
    Set(self, ThreeWayHRoom, GameSprite::three_way_horizontal_room);
    Set(self, ThreeWayVRoom, GameSprite::three_way_vertical_room);
    Set(self, CornerRoom, GameSprite::two_way_corner_room);
    Set(self, ZoneType, 0);
    Set(self, TopZone, 4);
    Set(self, MiddleZone, 1);
    Set(self, BottomZone, 1);
    Set(self, Top, 0);
    Set(self, Middle, 0);
    Set(self, Bottom, 0);
    Set(self, Tier, 0);
    Set(self, WillSpawnKey, 0);
    Set(self, RequiresIronKey, 0);
    Set(self, BuildState, 0);
    Set(self, BuildNum, 0);
    Set(self, PlacedRoom, 0);
    Set(self, PlacedPaths, 0);
    Set(self, Positions, 0);
    Put(self, PositionX, 0, 0);
    Put(self, PositionY, 0, 0);
    Set(self, LeverCount, 0);
    SetSlot(self, MyAreaTitleText, Element(Global(ZoneName), 0, 0));
    Set(self, DisableMusicSwap, 0);
    Set(self, PlayerInZone, 0);
    self->imageSpeed = 0;
}

void tsl_Object_RoomGen_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_RoomGen_Step_1", 1);
    Set(self, PlayerInZone, 0);
    const double cx = CentreX(self), cy = CentreY(self);
    CInstance* room = self;
    for (WithLoop with(self, other, GameObject::Character); with.Next();) {
        // Read leniently: a creature whose set-up has not written Spirit yet
        // holds no player.
        RValue& spirit = Slot(self, Spirit);
        if (!Is(self, AI, 1) || Value_Kind(&spirit) != VALUE_REAL || !Flag(Value_ToReal(&spirit))) continue;
        const double d = CallBuiltin(self, other, Fn::point_distance, self->x, self->y, cx, cy).Real();
        if (d < 104) Set(room, PlayerInZone, 1);
    }
}

void tsl_Object_RoomGen_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_RoomGen_Step_0", 1);
    CInstance* room = self;
    for (WithLoop with(self, other, GameObject::World); with.Next();) {
        Set(room, BuildState, Get(self, BuildState));
        Set(room, BuildNum, Get(self, BuildNum));
    }
    trace.SetLine(2);
    ZoneRulesOfEveryStep(self, other);
    if (Get(self, RoomNum) <= -1 && !Flag(self, Top) && !Flag(self, Middle) && !Flag(self, Bottom))
        ZoneLayout(self, other);
    trace.SetLine(3);
    CavernKindAtPlacement(self, other);
    trace.SetLine(4);
    AreaTitle(self, other);
    trace.SetLine(5);
    if (Get(self, SpawnedChildren) > 0) {
        Set(self, SpawnedChildren, Get(self, SpawnedChildren) - 1);
        if (Is(self, SpawnedChildren, 0)) {
            GrowChildren(self, other);
            ChooseShape(self, other);
        }
    }
    trace.SetLine(6);
    FindOffsetAndEntrances(self, other);
    trace.SetLine(7);
    PlaceRoom(self, other);
    trace.SetLine(8);
    JoinRooms(self, other);
}

void tsl_Object_RoomGen_Step_2(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_RoomGen_Step_2", 1);
    int32_t overlaps = 0;
    {
        CInstance *s = self, *o = other;
        for (WithLoop with(s, o, GameObject::RoomGen); with.Next();)
            if (Flag(s, PlayerInZone)) ++overlaps;
    }
    Set(self, NumberOfOverlaps, overlaps);
    if (!(std::trunc(Get(self, PlayerInZone)) > 0) || overlaps != 1) return;
    trace.SetLine(3);
    if (!Flag(self, DisableMusicSwap)) {
        const LocalValue music = CallScript(self, other, GameScript::GetMusicFromZone, Slot(self, ZoneType));
        CallScript(self, other, GameScript::SwitchMusic, music);
    }
    trace.SetLine(4);
    const double zone = Get(self, ZoneType);
    if (WorldGrid::Equals(zone, 5)) SetGlobal(ClearedSewers, 1.0);
    if (WorldGrid::Equals(zone, 1) || WorldGrid::Equals(zone, 2)) SetGlobal(ClearedCaverns, 1.0);
    if (WorldGrid::Equals(zone, 3) || WorldGrid::Equals(zone, 4)) SetGlobal(ClearedMagma, 1.0);
    if (WorldGrid::Equals(zone, 7)) SetGlobal(ClearedCastle, 1.0);
    if (WorldGrid::Equals(zone, 6)) SetGlobal(ClearedLabs, 1.0);
    trace.SetLine(5);
    CInstance* room = self;
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) {
        if (Differs(Slot(room, MyAreaTitleText), Slot(self, AreaLastName)))
            SetSlot(self, AreaTitleText, Slot(room, MyAreaTitleText));
    }
}
