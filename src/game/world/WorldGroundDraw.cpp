// The World's Draw Begin: everything on or under the ground of the floor, in
// the order it must lie: sunken creatures and the armour of sunken bodies,
// the liquid cells of the view, the painted floor surfaces, the stairs, and
// the ground decals (sand, song auras, leader markers, moss). The pool
// bottoms lie under all of it (the WaterFloor, one depth further back).
//
// The liquid cache: a cell of Water_Cache is resolved once, the first frame
// it lies in the view, from the floor codes of its 3 x 3 neighbourhood (the
// smallest liquid floor code wins: lava, puddle, mana water, water), so
// liquid tiles reach one cell under the floor beside them; a grate cell shows
// mana water in its own cell only. It is drawn from the next frame on.
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/GameCode.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::CELL;
using WorldGrid::Equals;
constexpr double WHITE = 16777215;
using WorldGrid::FLOOR_SURFACE_SIZE;

// A number of an instance's state, 0 while the state is not a number (an
// object whose set-up has not run draws as if at rest).
double Num(CInstance* self, int32_t slot) {
    RValue& v = Slot(self, slot);
    const uint32_t kind = Value_Kind(&v);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL ? Value_ToReal(&v) : 0;
}
double Var(CInstance* self, const VariableRecord& var) { return BuiltinReal(self, var.id); }

// The liquid tile surfaces: which frame of water_spr each shows, and how opaque.
struct LiquidTile {
    int32_t slot;
    int32_t frame;
    double alpha;
};
const LiquidTile LIQUID_TILES[] = {
    {WaterSurface, 0, 0.7}, {ManaWaterSurface, 3, 0.9}, {LavaSurface, 2, 1.0}, {PuddleSurface, 1, 0.5}};

// Liquid code of the cache for a liquid floor code 0-3.
constexpr double LIQUID_OF_FLOOR[4] = {3, 2, 4, 1};

void DrawSunkenCreatures(CInstance* self, CInstance* other) {
    for (WithLoop with(self, other, GameObject::DrawParent); with.Next();) {
        const double sunken = Num(self, Sunken);
        if (!(sunken > 0) || !(Num(self, SelfDraw) > 0.5)) continue;
        const bool ghost = Object_IsAncestor(self->objectIndex, GameObject::Body) && Equals(Num(self, Corpse), 3);
        const double alpha = Var(self, BuiltinVar::image_alpha);
        if (ghost) CallBuiltin(self, other, Fn::shader_set, GameShader::GhostShader);
        CallBuiltin(self, other, Fn::draw_sprite_ext, Slot(self, Sprite), Slot(self, Frame), self->x,
                    self->y - Num(self, Z) + (ghost ? 0 : sunken), Var(self, BuiltinVar::image_xscale), 1,
                    Var(self, BuiltinVar::image_angle), Var(self, BuiltinVar::image_blend), ghost ? alpha * 0.8 : alpha);
        if (ghost) CallBuiltin(self, other, Fn::shader_reset);
    }
}

void DrawSunkenArmour(CInstance* self, CInstance* other) {
    for (WithLoop with(self, other, GameObject::Body); with.Next();) {
        if (!(Num(self, Sunken) > 0)) continue;
        const double corpse = Num(self, Corpse), frame = std::fmod(Num(self, Frame), 4);
        if (!((corpse < 2 || frame < 3) && corpse < 3)) continue;
        const int32_t surfaceIndex = static_cast<int32_t>(frame);
        for (int32_t c = 0; c < Num(self, BodyWidth); ++c)
            for (int32_t r = 0; r < Num(self, BodyHeight); ++r) {
                LocalValue slot(Element(Slot(self, BodySlot), c, r));
                CInstance* part = Instance_Exists(self, other, slot.Int()) ? Instance_FindById(slot.Int()) : nullptr;
                if (!part) continue;
                LocalValue equipped(Slot(part, Equipped));
                const LocalValue tags(Slot(part, Tags));
                if (!(CallBuiltin(self, other, Fn::string_count, "armour", tags).Real() >= 1)) continue;
                if (!Instance_Exists(self, other, equipped.Int())) continue;
                RValue* armour = Array_Lookup(&Slot(self, ArmourSurface), Array_Index(0, surfaceIndex));
                if (!armour || !WorldGrid::SurfaceExists(self, other, *armour)) continue;
                const LocalValue sprite(Slot(self, Sprite));
                const double xs = Var(self, BuiltinVar::image_xscale);
                CallBuiltin(self, other, Fn::draw_surface_ext, *armour,
                            self->x - CallBuiltin(self, other, Fn::sprite_get_xoffset, sprite).Real() * xs,
                            self->y - CallBuiltin(self, other, Fn::sprite_get_yoffset, sprite).Real() - Num(self, Z) +
                                Num(self, Sunken),
                            xs, 1, Var(self, BuiltinVar::image_angle), Var(self, BuiltinVar::image_blend),
                            Var(self, BuiltinVar::image_alpha));
            }
    }
}

void MakeLiquidTiles(CInstance* self, CInstance* other) {
    for (const LiquidTile& tile : LIQUID_TILES) {
        if (WorldGrid::SurfaceExists(self, other, Slot(self, tile.slot))) continue;
        SetSlot(self, tile.slot, CallBuiltin(self, other, Fn::surface_create, CELL, CELL));
        CallBuiltin(self, other, Fn::surface_set_target, Slot(self, tile.slot));
        CallBuiltin(self, other, Fn::draw_clear_alpha, 0, 0);
        CallBuiltin(self, other, Fn::draw_sprite_ext, GameSprite::water_spr, tile.frame, 0, 0, 1, 1, 0, WHITE, tile.alpha);
        CallBuiltin(self, other, Fn::surface_reset_target);
    }
}

void ResolveLiquid(int32_t x, int32_t y) {
    WorldGrid::Put(Water_Cache, x, y, 0);
    for (int32_t k = 0; k < 4; ++k) {
        bool present = false;
        for (int32_t i = -1; i <= 1 && !present; ++i)
            for (int32_t j = -1; j <= 1 && !present; ++j) present = Equals(Element(Global(Floor_Data), x + i, y + j), k);
        if (present) {
            WorldGrid::Put(Water_Cache, x, y, LIQUID_OF_FLOOR[k]);
            break;
        }
    }
    if (Equals(Element(Global(Floor_Data), x, y), 4)) WorldGrid::Put(Water_Cache, x, y, 4);
}

void DrawLiquids(CInstance* self, CInstance* other, const WorldGrid::Window& window) {
    const double speed = GameSpeed_Get(self, other);
    // 500 / speed, whole; a speed of 0 means no sparkle can ever be drawn.
    const double chance = std::trunc(500 / speed);
    const int32_t sparkle = std::isfinite(chance) && chance < INT_MAX ? static_cast<int32_t>(chance) : INT_MAX;
    for (int32_t x = window.startX; x < window.endX; ++x)
        for (int32_t y = window.startY; y < window.endY; ++y) {
            const double code = WorldGrid::At(Water_Cache, x, y);
            if (Equals(code, -1)) {
                ResolveLiquid(x, y);
                continue;
            }
            if (!(code > 0)) continue;
            const int32_t slot =
                Equals(code, 2) ? PuddleSurface : Equals(code, 3) ? LavaSurface : Equals(code, 4) ? ManaWaterSurface
                                                                                                   : WaterSurface;
            CallBuiltin(self, other, Fn::draw_surface, Slot(self, slot), x * CELL, y * CELL);
            if (slot == ManaWaterSurface && Math_IRandom(sparkle) == 0) {
                const int32_t ry = Math_IRandom(16);
                const int32_t rx = Math_IRandom(16);
                Instance_CreateId(float(x * CELL + rx), float(y * CELL + ry), GameObject::EnergySparkle);
            }
        }
}

void DrawFloorSurfaces(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < Num(self, FloorSurfacesWidth); ++i)
        for (int32_t j = 0; j < Num(self, FloorSurfacesHeight); ++j) {
            const LocalValue surface(Element(Slot(self, FloorSurface), i, j));
            if (!WorldGrid::SurfaceExists(self, other, surface)) continue;
            // A half-transparent copy one pixel lower gives every floor edge a lip.
            CallBuiltin(self, other, Fn::draw_surface_ext, surface, i * FLOOR_SURFACE_SIZE, j * FLOOR_SURFACE_SIZE + 1, 1, 1,
                        0, WHITE, 0.5);
            CallBuiltin(self, other, Fn::draw_surface, surface, i * FLOOR_SURFACE_SIZE, j * FLOOR_SURFACE_SIZE);
        }
}

void DrawDecals(CInstance* self, CInstance* other) {
    for (WithLoop with(self, other, GameObject::FloorSand); with.Next();)
        CallBuiltin(self, other, Fn::draw_sprite, GameSprite::sand_floor_spr, 0, self->x, self->y);
    for (WithLoop with(self, other, GameObject::SongAura); with.Next();)
        CallBuiltin(self, other, Fn::draw_sprite_ext, Var(self, BuiltinVar::sprite_index), 0, self->x, self->y,
                    Var(self, BuiltinVar::image_xscale), Var(self, BuiltinVar::image_yscale),
                    Var(self, BuiltinVar::image_angle), Var(self, BuiltinVar::image_blend),
                    Var(self, BuiltinVar::image_alpha));
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        LocalValue target(Slot(self, LeaderTarget));
        const uint32_t kind = Value_Kind(&target);
        if ((kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) &&
            Instance_Exists(self, other, target.Int()))
            for (WithLoop led(self, other, target.Int()); led.Next();)
                CallBuiltin(self, other, Fn::draw_sprite, GameSprite::leader_target_spr, 0, self->x, self->y);
        if (Num(self, HoldPosition) > 0.5)
            CallBuiltin(self, other, Fn::draw_sprite, GameSprite::leader_target_spr, 1, self->x, self->y);
    }
    for (WithLoop with(self, other, GameObject::MossPatch); with.Next();)
        for (int32_t layer = 0; layer < 3; ++layer)
            for (int32_t p = 0; p < Num(self, Patches); ++p) {
                const int32_t frame = layer == 2 && std::trunc(Num(self, Remedy)) <= 0 ? 4 : layer;
                CallBuiltin(self, other, Fn::draw_sprite_ext, GameSprite::moss_spr, frame,
                            self->x + ElementReal(Slot(self, PatchX), 0, p), self->y + ElementReal(Slot(self, PatchY), 0, p),
                            1, 1, 1, Var(self, BuiltinVar::image_blend), 1);
            }
}
}  // namespace

void tsl_Object_World_Draw_72(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Draw_72", 1);
    DrawSunkenCreatures(self, other);
    trace.SetLine(2);
    DrawSunkenArmour(self, other);
    trace.SetLine(3);
    if (SlotReal(self, BuildState) >= 9) {
        const WorldGrid::Window window = WorldGrid::ViewWindow(self);
        WorldGrid::StoreWindow(self, window);
        MakeLiquidTiles(self, other);
        const bool bloom = GlobalReal(Options_Bloom) > 0.5;
        if (bloom) {
            CallBuiltin(self, other, Fn::shader_set, GameShader::WaterShader);
            const LocalValue ripple = CallBuiltin(self, other, Fn::shader_get_uniform, GameShader::WaterShader, "ripple");
            const LocalValue wave = CallBuiltin(self, other, Fn::shader_get_uniform, GameShader::WaterShader, "wave");
            CallBuiltin(self, other, Fn::shader_set_uniform_f, ripple, std::clamp(SlotReal(self, Ripple), -0.5, 0.5));
            CallBuiltin(self, other, Fn::shader_set_uniform_f, wave, SlotReal(self, Wave));
        }
        DrawLiquids(self, other, window);
        if (bloom) CallBuiltin(self, other, Fn::shader_reset);
        trace.SetLine(4);
        DrawFloorSurfaces(self, other);
        for (WithLoop with(self, other, GameObject::Stairs); with.Next();) CallBuiltin(self, other, Fn::draw_self);
    }
    trace.SetLine(5);
    DrawDecals(self, other);
}

// The pool bottoms under every liquid cell of the view, drawn opaquely
// (blending off) before the World's liquids; varied by position only.
void tsl_Object_WaterFloor_Draw_72(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_WaterFloor_Draw_72", 1);
    const WorldGrid::Window window = WorldGrid::ViewWindow(self);
    WorldGrid::StoreWindow(self, window);
    CallBuiltin(self, other, Fn::draw_enable_alphablend, 0);
    for (int32_t x = window.startX; x < window.endX; ++x)
        for (int32_t y = window.startY; y < window.endY; ++y)
            if (WorldGrid::At(Water_Cache, x, y) > 0)
                CallBuiltin(self, other, Fn::draw_sprite, GameSprite::water_floor_spr, 5 * x + y, x * CELL, y * CELL);
    CallBuiltin(self, other, Fn::draw_enable_alphablend, 1);
}
