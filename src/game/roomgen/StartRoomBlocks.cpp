// The start room's blocks, in its turn of build state 4. Its shape template
// is laid first and the zone's further templates over it: in the dungeon
// two random extra templates, in the dungeon, the Melt, the Forges and the
// caverns one lever template for each branch leaving the room (frame 0 the
// top branch, 1 the middle, 2 the bottom, never mirrored). The castle's
// start room lays no shape but a foyer of twelve blocks around and below
// its square, and once the run has cleared the banquet hall it wrecks the
// hall's furniture and opens the hall's doors. Every block carries the start
// room's own room id, so its levers and doors belong to one room.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

struct Laying {
    CInstance* self;
    CInstance* other;
    LocalValue roomId;

    void Lay(double x, double y, double flipX, double flipY, double sprite, double frame, double tier) {
        CallScript(self, other, GameScript::LoadPNGBlocks, x, y, flipX, flipY, sprite, frame, 0.0, tier,
                   Slot(self, ZoneType), roomId);
    }
    void Shape() {
        Lay(self->x, self->y, Get(self, FlipX), Get(self, FlipY), Get(self, RoomSprite), Get(self, RoomIndex), -1);
    }
    void Levers(double sprite) {
        const int32_t branch[3] = {Top, Middle, Bottom};
        for (int32_t frame = 0; frame < 3; ++frame)
            if (Flag(self, branch[frame])) Lay(self->x, self->y, 0, 0, sprite, frame, -1);
    }
    // A random frame of start_extra_rooms with an even chance.
    void Extra(double flipY) {
        if (IRandom(1) != 1) return;
        const double frames =
            CallBuiltin(self, other, Fn::sprite_get_number, double(GameSprite::start_extra_rooms)).Real();
        const double frame = IRandom(frames - 1);
        Lay(self->x, self->y, Get(self, FlipX), flipY, GameSprite::start_extra_rooms, frame, -1);
    }
};

// A piece of furniture or a chair removed without its death effects (the
// creature step destroys it at -2 x its health), leaving debris half the time.
void Wreck(CInstance* piece) {
    SetSlotReal(piece, Death_Effects, 0);
    SetSlotReal(piece, Health, SlotReal(piece, HealthMax) * -2);
    if (IRandom(1) == 1)
        Instance_CreateId(float(std::floor(piece->x / 16) * 16 + 8), float(std::floor(piece->y / 16) * 16 + 8),
                          GameObject::Debris);
}

void ClearBanquetHall(CInstance* self, CInstance* other) {
    const double top = self->y * 16.0;
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, GameObject::FreeChest); with.Next();) Set(s, Opened, 1);
    const int32_t wrecked = Flag(GlobalReal(AlliedWithCastle)) ? GameObject::BanquetTable : GameObject::Furniture;
    for (WithLoop with(s, o, wrecked); with.Next();) Wreck(s);
    for (WithLoop with(s, o, GameObject::Chair); with.Next();) Wreck(s);
    // The doors of the hall rows above the start room's square.
    for (WithLoop with(s, o, GameObject::Door); with.Next();)
        if (s->y < top - g_MathEpsilon) Set(s, Unlocked, 1);
}

void Foyer(Laying& l) {
    static const int32_t OFFSET[12][2] = {{-13, -26}, {0, -26}, {13, -26}, {-13, -13}, {0, -13}, {13, -13},
                                          {-13, 0},   {0, 0},   {13, 0},   {0, 13},    {0, 26},  {0, 39}};
    for (int32_t frame = 0; frame < 12; ++frame)
        l.Lay(l.self->x + OFFSET[frame][0], l.self->y + OFFSET[frame][1], 0, 0, GameSprite::castle_foyer_spr,
              frame, 3);
}
}  // namespace

namespace RoomGen {
void LayStartRoom(CInstance* self, CInstance* other) {
    if (!Is(self, BuildState, 4) || !IsItsTurn(self, other) || Flag(self, PlacedRoom) || !Is(self, RoomNum, -1))
        return;
    Set(self, PlacedRoom, 1);
    Laying l{self, other, RoomIdOf(self, other)};
    if (Is(self, ZoneType, 0)) {
        l.Shape();
        l.Extra(Get(self, FlipY));
        l.Extra(Flag(self, FlipY) ? 0 : 1);
        l.Levers(GameSprite::lever_rooms);
    }
    if (Is(self, ZoneType, 7)) {
        Set(self, DisableMusicSwap, 1);
        Foyer(l);
        if (Flag(GlobalReal(ClearedBanquetHall))) ClearBanquetHall(self, other);
    }
    if (Is(self, ZoneType, 3) || Is(self, ZoneType, 4)) {
        l.Shape();
        l.Levers(GameSprite::forge_lever_room);
    }
    if (Is(self, ZoneType, 1) || Is(self, ZoneType, 2)) {
        l.Shape();
        l.Levers(GameSprite::cavern_levers_room);
    }
    if (Is(self, ZoneType, 5) || Is(self, ZoneType, 6)) l.Shape();
}
}  // namespace RoomGen
