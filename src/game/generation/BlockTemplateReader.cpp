// LoadPNGBlocks: one frame of a room template laid onto the floor. Every
// cell of the room is read twice, layer 0 (what the room holds) over the
// whole room first, then layer 1 (its floor and wall tiling), rows top to
// bottom in world order whatever the mirror flags, so a rule that looks at
// the cell above sees it as the earlier rows of the same layer left it.
//
// A colour is tested against every rule below in the order written, each a
// test of its own: the free-position grey opens its cell, joins the room's
// position list and may drop a pile of coins. White matches nothing and
// leaves the cell as earlier passes (corridors, a cave patch, an earlier
// template) left it.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "game/generation/TemplatePixels.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using GameRandom::Choose;
using GameRandom::IRandom;
using TemplatePixels::Rgb;
using WorldGrid::At;
using WorldGrid::Put;

struct Block {
    double x, y;
    bool flipX, flipY;
    double sprite, frame, tier, zone;
    RValue* roomId;
};

// The cell being laid: its grids, its pixel corner, and its template pixel.
struct Cell {
    int32_t cx, cy;
    double X, Y;
    int32_t px, py;  // layer-0 template column and row
};

bool Is(double colour, int r, int g, int b) {
    return WorldGrid::Equals(colour, Rgb(r, g, b));
}

void Open(const Cell& c) {
    Put(World_Data, c.cx, c.cy, 0);
    Put(Wall_Data, c.cx, c.cy, 0);
}
void Set3(const Cell& c, double floor, double world, double wall) {
    Put(Floor_Data, c.cx, c.cy, floor);
    Put(World_Data, c.cx, c.cy, world);
    Put(Wall_Data, c.cx, c.cy, wall);
}

CInstance* Create(double x, double y, double object) {
    return Instance_FindById(Instance_CreateId(float(x), float(y), static_cast<int32_t>(object)));
}
CInstance* Centre(const Cell& c, double object) {
    return Create(c.X + 8, c.Y + 8, object);
}

// Table 1: the tiling colours of layer 1 (and black, the walls of layer 0).
void Tiling(const Cell& c, double colour) {
    const double old = At(Floor_Data, c.cx, c.cy);
    const double parity = std::fmod(old, 2);
    auto aboveOpen = [&] { return At(World_Data, c.cx, c.cy - 1) <= 1 + g_MathEpsilon; };
    auto floorAbove = [&](double code) { return WorldGrid::Equals(At(Floor_Data, c.cx, c.cy - 1), code); };
    auto floorOnly = [&](double code) { Put(Floor_Data, c.cx, c.cy, code); };

    if (Is(colour, 192, 192, 192)) {
        if (At(Wall_Data, c.cx, c.cy) > 1 + g_MathEpsilon)
            Put(Wall_Data, c.cx, c.cy, 1);
        else
            Set3(c, 17, 0, 0);
    }
    if (Is(colour, 50, 50, 60)) floorOnly(14);
    if (Is(colour, 100, 100, 120)) Set3(c, 17, 0, 0);
    if (Is(colour, 130, 60, 60)) Set3(c, 19, 0, 0);
    if (Is(colour, 30, 30, 60)) Set3(c, 21, 1, 0);
    if (Is(colour, 30, 30, 80)) Set3(c, 23, 0, 0);
    if (Is(colour, 10, 10, 30)) {
        const bool wasSoft = WorldGrid::Equals(At(Wall_Data, c.cx, c.cy), 3);
        floorOnly(14);
        if (aboveOpen() && floorAbove(17)) floorOnly(17);
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, wasSoft ? 2 : 1);
    }
    if (Is(colour, 40, 20, 20)) {
        floorOnly(13 + parity);
        if (aboveOpen()) {
            if (floorAbove(17)) floorOnly(17);
            if (floorAbove(19)) floorOnly(19);
        }
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, 15);
    }
    if (Is(colour, 60, 50, 50)) floorOnly(18);
    if (Is(colour, 60, 30, 30)) Set3(c, 22, 1, 0);
    if (Is(colour, 80, 30, 30)) Set3(c, 24, 0, 0);
    if (Is(colour, 30, 10, 10)) {
        if (floorAbove(18)) floorOnly(18);
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, 7);
    }
    if (Is(colour, 255, 0, 0)) Set3(c, 0, 0, 0);
    if (Is(colour, 40, 80, 40)) Set3(c, 1, 0, 0);
    if (Is(colour, 10, 30, 30)) {
        floorOnly(floorAbove(20) ? 20 : 11 + parity);
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, 9);
    }
    if (Is(colour, 50, 60, 60)) floorOnly(20);
    if (Is(colour, 100, 120, 120)) floorOnly(11 + parity);
    if (Is(colour, 128, 128, 192)) floorOnly(4);
    if (Is(colour, 30, 30, 10)) {
        floorOnly(7);
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, 13);
    }
    if (Is(colour, 60, 60, 50)) floorOnly(7);
    if (Is(colour, 50, 50, 50)) floorOnly(8);
    if (Is(colour, 30, 30, 30)) {
        floorOnly(8);
        Put(World_Data, c.cx, c.cy, 2);
        Put(Wall_Data, c.cx, c.cy, 10);
    }
    if (Is(colour, 0, 0, 0)) Put(World_Data, c.cx, c.cy, 2);
}

// Table 2: the markers of layer 0.
void Markers(CInstance* self, const Cell& c, double colour) {
    if (Is(colour, 128, 128, 128)) {
        const int32_t n = SlotInt(self, Positions);
        SetElement(Slot(self, PositionX), 0, n, c.cx);
        SetElement(Slot(self, PositionY), 0, n, c.cy);
        SetSlotReal(self, Positions, n + 1);
    }
    static const int OPENING[][3] = {{128, 128, 128}, {64, 64, 64},    {160, 80, 80},   {80, 160, 80},
                                     {80, 80, 160},   {160, 160, 80},  {200, 255, 60},  {255, 200, 100},
                                     {255, 200, 70},  {255, 170, 70},  {150, 0, 200},   {200, 200, 255}};
    for (const auto& rgb : OPENING)
        if (Is(colour, rgb[0], rgb[1], rgb[2])) {
            Open(c);
            break;
        }
    if (Is(colour, 32, 32, 32)) {
        if (IRandom(1) == 0) {
            Open(c);
        } else {
            Put(World_Data, c.cx, c.cy, 2);
            Put(Wall_Data, c.cx, c.cy, 1);
        }
    }
}

double LockFromTier(double tier) {
    return std::fmin(tier + 1, 3);
}

// Table 3: the objects that stand alone.
void SingleObjects(CInstance* self, const Block& b, const Cell& c, double colour) {
    auto door = [&](auto set) {
        if (CInstance* d = Create(c.X, c.Y, GameObject::Door)) {
            set(d);
            SetSlot(d, RoomID, *b.roomId);
        }
    };
    if (Is(colour, 255, 128, 128)) door([&](CInstance* d) { SetSlotReal(d, LockRank, LockFromTier(b.tier)); });
    if (Is(colour, 200, 128, 128)) door([&](CInstance* d) { SetSlotReal(d, Unlocked, 1); });
    if (Is(colour, 200, 128, 200))
        door([&](CInstance* d) {
            SetSlotReal(d, Unlocked, 1);
            SetSlotReal(d, Type, 1);
            SetSlotReal(d, Sprite, GameSprite::grate_spr);
        });
    if (Is(colour, 255, 128, 255))
        door([&](CInstance* d) {
            SetSlotReal(d, LockRank, LockFromTier(b.tier));
            SetSlotReal(d, Type, 1);
            SetSlotReal(d, Sprite, GameSprite::grate_spr);
        });
    if (Is(colour, 230, 150, 150)) door([&](CInstance* d) { SetSlotReal(d, LockRank, -1); });

    struct Plain {
        int r, g, b;
        int32_t object;
        double dx, dy;
    };
    static const Plain PLAIN[] = {{0, 128, 0, GameObject::Stairs, 0, 0},
                                  {64, 232, 132, GameObject::EscapeStairs, 0, 0},
                                  {255, 192, 192, GameObject::PeddlersMat, 8, 8},
                                  {200, 100, 100, GameObject::PeddlerMat, 8, 8},
                                  {230, 230, 255, GameObject::Anvil, 8, 8},
                                  {60, 100, 160, GameObject::RockStatue, 7.5, 8},
                                  {60, 100, 200, GameObject::Pillar, 0, 0},
                                  {0, 255, 0, GameObject::PowerCrystal, 8, 8},
                                  {192, 100, 0, GameObject::FlowerPot, 8, 8},
                                  {200, 150, 50, GameObject::Torch, 8, 8}};
    for (const Plain& p : PLAIN)
        if (Is(colour, p.r, p.g, p.b)) {
            Create(c.X + p.dx, c.Y + p.dy, p.object);
            Open(c);
        }
    if (Is(colour, 255, 150, 50)) {
        CInstance* lamp = Centre(c, GameObject::Lamp);
        if (lamp && WorldGrid::Equals(b.zone, 7)) SetSlotReal(lamp, Lit, 1);
        Open(c);
    }
    // The banquet table reaches up into the row above and leaves the grids.
    if (Is(colour, 180, 180, 255)) Create(c.X, c.Y - 10, GameObject::BanquetTable);
    if (Is(colour, 255, 255, 60)) {
        if (CInstance* chest = Create(c.X + 8, c.Y + 15, GameObject::FreeChest))
            SetSlotReal(chest, LockRank, LockFromTier(b.tier));
        Open(c);
    }
    if (Is(colour, 150, 40, 200)) {
        if (CInstance* lever = Create(c.X, c.Y, GameObject::Lever)) {
            SetSlot(lever, RoomID, *b.roomId);
            SetSlot(lever, LeverNum, Slot(self, LeverCount));
            SetSlotReal(self, LeverCount, SlotReal(self, LeverCount) + 1);
        }
        Open(c);
    }
    for (int32_t object : {GameObject::StairsDown, GameObject::LadderUp}) {
        const bool down = object == GameObject::StairsDown;
        if (!Is(colour, 32, down ? 232 : 132, down ? 132 : 232)) continue;
        Create(c.X, c.Y, object);
        SetSlotReal(self, StartX, c.X + 8);
        SetSlotReal(self, StartY, c.Y + 8);
        Open(c);
    }
    // The peddler's goods: on the first floor of an advanced run, mats only.
    const bool table = Is(colour, 150, 100, 100), jar = Is(colour, 200, 150, 100);
    if (table || jar) {
        const bool matsOnly = WorldGrid::Equals(GlobalReal(Floor), 1) && std::trunc(GlobalReal(Advanced_Mode)) > 0;
        Centre(c, matsOnly ? GameObject::PeddlerMat : table ? GameObject::PeddlerTable : GameObject::PeddlerJar);
        Open(c);
    }
}

// A golem statue at the cell: set up, on the golems' team, levelled with
// the floor.
void Golem(CInstance* self, CInstance* other, const Cell& c) {
    CInstance* statue = Create(c.X + 8, c.Y + 12, GameObject::Statue);
    if (!statue) return;
    for (WithLoop with(self, other, statue->id); with.Next();) {
        const double id = self->id;
        CallScript(self, other, GameScript::SetUp_Golem, id, 35.0);
        CallScript(self, other, GameScript::SetUp_Attributes, 35.0);
        SetSlotReal(self, Team, 4);
        const double floor = GlobalReal(Floor);
        const double times = floor + IRandom(std::trunc(floor * 2)) + 1;
        for (double k = 0; k < times; ++k) CallScript(self, other, GameScript::LevelUp, id);
    }
}
// The rarer the more golems already stand on the floor: 1 in 50 n + 51.
bool GolemDraw(CInstance* self, CInstance* other) {
    const int32_t n = Instance_Number(self, other, GameObject::Statue);
    return IRandom(50.0 * n + 50) == 0;
}

// Table 4: random clutter and golem statues.
void Clutter(CInstance* self, CInstance* other, const Block& b, const Cell& c, double colour) {
    using namespace GameObject;
    if (Is(colour, 128, 100, 0)) {
        if (GolemDraw(self, other))
            Golem(self, other, c);
        else if (IRandom(5) > 0)
            Centre(c, Choose({Crate, Jar, Debris, Barrel}));
        Open(c);
    }
    if (Is(colour, 128, 128, 0)) {
        if (GolemDraw(self, other)) {
            Golem(self, other, c);
        } else if (IRandom(3) > 0) {
            const double object = Choose({Crate, Crate, Jar, Jar, Debris, MossPatch, Barrel, Barrel});
            CInstance* made = Centre(c, object);
            if (object == MossPatch) {
                Put(Floor_Data, c.cx, c.cy, 6);
                if (made) SetSlot(made, HerbType, CallScript(self, other, GameScript::GetHerb, b.zone));
            }
        }
        Open(c);
    }
    if (Is(colour, 128, 100, 64)) {
        const double object = Choose({SideTable, FlowerPot});
        CInstance* made = Centre(c, object);
        if (made && object == FlowerPot) {
            // The pot's own herb gives way to a discovered one. The pot's
            // create may not have given it a herb yet: nothing to destroy then.
            RValue& herb = Slot(made, GameVar::herb);
            if (Value_Kind(&herb) == VALUE_REAL) {
                CInstance *s = self, *o = other;
                for (WithLoop with(s, o, Value_ToInt32(&herb)); with.Next();) Instance_DestroyArgs(s, o, 0, nullptr);
            }
            CInstance* grown = Create(made->x, made->y, Choose({Yesterday, SpringOnion, HerbParent}));
            Value_SetReal(&Slot(made, GameVar::herb), grown ? grown->id : -4);
            if (grown) SetSlotReal(grown, Discovered, 1);
            SetSlotReal(made, SetFrame, 2);
        }
        Open(c);
    }
    if (Is(colour, 128, 110, 0)) {
        if (IRandom(5) > 0) {
            const double object = Choose({WasteBarrel, WasteCrate, Debris, Crate});
            CInstance* made = Centre(c, object);
            if (made && object == Crate) {
                const double sprite = Choose({GameSprite::metal_crate_spr, GameSprite::closed_metal_crate_spr});
                SetBuiltinReal(made, BuiltinVar::sprite_index.id, sprite);
                SetSlotReal(made, Frame, sprite);
            }
        }
        Open(c);
    }
}

// The layer-0 colour of the room cell west (-1) or east (+1) of this one; a
// cell outside the room matches nothing.
double Neighbour(CInstance* self, CInstance* other, const Block& b, const Cell& c, int32_t side) {
    const int32_t px = c.px + (b.flipX ? -side : side);
    if (px < 0 || px >= TemplatePixels::ROOM_CELLS) return TemplatePixels::WHITE;
    return TemplatePixels::Read(self, other, b.sprite, b.frame, px, c.py);
}

// Tables 5 and 6: two-cell furniture standing on the border between its cells, and chairs.
void PairedFurniture(CInstance* self, CInstance* other, const Block& b, const Cell& c, double colour) {
    struct Pair {
        int r, g, bl;
        int32_t object;
    };
    static const Pair PAIRS[] = {{255, 200, 70, GameObject::Shelf},
                                 {255, 200, 100, GameObject::Rack},
                                 {200, 200, 255, GameObject::Workbench}};
    const double partner = Rgb(255, 170, 70);
    for (const Pair& p : PAIRS) {
        if (!Is(colour, p.r, p.g, p.bl)) continue;
        CInstance* made = nullptr;
        if (WorldGrid::Equals(Neighbour(self, other, b, c, -1), partner))
            made = Create(c.X, c.Y + 8, p.object);
        else if (WorldGrid::Equals(Neighbour(self, other, b, c, 1), partner))
            made = Create(c.X + 16, c.Y + 8, p.object);
        if (made && p.object == GameObject::Rack) SetSlotReal(made, Looted, 0);
    }
    if (Is(colour, 150, 150, 255)) {
        const double chair = Rgb(150, 150, 255);
        if (WorldGrid::Equals(Neighbour(self, other, b, c, 1), chair)) {
            if (IRandom(2) == 0) {
                Create(c.X + 8, c.Y + 8, GameObject::Chair);
                Create(c.X + 24, c.Y + 8, GameObject::Chair);
            } else if (IRandom(2) == 0) {
                Create(c.X + 16, c.Y + 8, GameObject::Chair);
            } else if (IRandom(1) == 0) {
                Create(c.X + 24, c.Y + 8, GameObject::Chair);
            } else {
                Create(c.X + 8, c.Y + 8, GameObject::Chair);
            }
        } else if (!WorldGrid::Equals(Neighbour(self, other, b, c, -1), chair)) {
            Create(c.X + 8, c.Y + 8, GameObject::Chair);
        }
        Open(c);
    }
}

// Table 7: a pile of coins on a free position, likelier and richer with the
// tier; none in the castle.
void Coins(CInstance* self, CInstance* other, const Block& b, const Cell& c, double colour) {
    if (WorldGrid::Equals(b.zone, 7) || !Is(colour, 128, 128, 128)) return;
    struct Draw {
        double n, worth;
    };
    static const Draw TIER_0[] = {{9, 0}}, TIER_1[] = {{9, 1}, {4, 0}}, TIER_2[] = {{14, 2}, {9, 1}, {4, 0}},
                      TIER_3[] = {{9, 2}, {4, 1}, {1, 0}};
    struct Row {
        const Draw* draws;
        int32_t count;
    };
    static const Row ROWS[] = {{TIER_0, 1}, {TIER_1, 2}, {TIER_2, 3}, {TIER_3, 3}};
    for (int32_t t = 0; t < 4; ++t) {
        if (!WorldGrid::Equals(b.tier, t)) continue;
        for (int32_t k = 0; k < ROWS[t].count; ++k) {
            if (IRandom(ROWS[t].draws[k].n) != 0) continue;
            const double coins = IRandom(20) + 10;
            for (double n = 0; n < coins; ++n) {
                const float lx = float(IRandom(8)), ax = float(IRandom(360));
                const double dx = Math_LengthDirX(lx, ax);
                const float ly = float(IRandom(8)), ay = float(IRandom(360));
                const double dy = Math_LengthDirX(ly, ay);
                const double px = CallBuiltin(self, other, Fn::round, c.X + 8 + dx).Real();
                const double py = CallBuiltin(self, other, Fn::round, c.Y + 8 + dy).Real();
                if (CInstance* coin = Create(px, py, GameObject::Coin))
                    SetSlotReal(coin, Worth, ROWS[t].draws[k].worth);
            }
            break;
        }
    }
}
}  // namespace

// (x, y, flip x, flip y, sprite, frame, unused, tier, zone type, room id)
RValue* tsl_Script_LoadPNGBlocks(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGBlocks", 1);
    ScriptResult_Begin(result);
    const Block b = {Value_ToReal(args[0]), Value_ToReal(args[1]), Value_ToReal(args[2]) > 0.5,
                     Value_ToReal(args[3]) > 0.5, Value_ToReal(args[4]), Value_ToReal(args[5]),
                     Value_ToReal(args[7]), Value_ToReal(args[8]), args[9]};
    SetSlotReal(self, Positions, 0);
    SetElement(Slot(self, PositionX), 0, 0, 0.0);
    SetElement(Slot(self, PositionY), 0, 0, 0.0);
    trace.SetLine(2);
    for (int32_t layer = 0; layer < 2; ++layer)
        for (int32_t j = 0; j < TemplatePixels::ROOM_CELLS; ++j)
            for (int32_t i = 0; i < TemplatePixels::ROOM_CELLS; ++i) {
                Cell c;
                c.cx = static_cast<int32_t>(std::floor(b.x)) + i;
                c.cy = static_cast<int32_t>(std::floor(b.y)) + j;
                c.X = 16.0 * c.cx;
                c.Y = 16.0 * c.cy;
                c.px = TemplatePixels::Mirror(i, b.flipX);
                c.py = TemplatePixels::Mirror(j, b.flipY);
                const double colour =
                    TemplatePixels::Read(self, other, b.sprite, b.frame, c.px + TemplatePixels::LAYER_1 * layer, c.py);
                SetSlotReal(self, GameVar::colour, colour);
                Tiling(c, colour);
                Markers(self, c, colour);
                SingleObjects(self, b, c, colour);
                Clutter(self, other, b, c, colour);
                PairedFurniture(self, other, b, c, colour);
                Coins(self, other, b, c, colour);
            }
    return result;
}
