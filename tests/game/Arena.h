// A hand-made floor for the fighting tests and benchmark: a World that runs
// a floor given as text rows ('#' rock, '.' stone), with the two motion
// grids the minds plan on built from it, and the creatures that fight on
// it made as the run start and the enemy generator make them.
#pragma once

#include <string>
#include <vector>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace Arena {
constexpr int32_t CELL = 16;
constexpr double ROCK_WORLD = 2, ROCK_WALL = 4, ROCK_FLOOR = 14, STONE_FLOOR = 4;

// Writes the rows into the world's grids; every cell outside them is rock.
inline void Lay(const std::vector<std::string>& rows, int32_t originX = 0, int32_t originY = 0) {
    using namespace GameVar;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const bool rock = rows[y][x] == '#';
            const int32_t cx = originX + int32_t(x), cy = originY + int32_t(y);
            SetElement(Global(World_Data), cx, cy, rock ? ROCK_WORLD : 0.0);
            SetElement(Global(Wall_Data), cx, cy, rock ? ROCK_WALL : 0.0);
            SetElement(Global(Floor_Data), cx, cy, rock ? ROCK_FLOOR : STONE_FLOOR);
        }
}

// The motion grids of `world` made afresh from the world's cells, as the
// World's own row passes make them.
inline void Paths(CInstance* world) {
    using namespace GameVar;
    const double w = GlobalReal(WorldWidth), h = GlobalReal(WorldHeight);
    for (int32_t grid : {WorldPath, WorldDangerPath}) {
        CallBuiltin(world, world, Fn::mp_grid_destroy, Slot(world, grid));
        SetSlot(world, grid, CallBuiltin(world, world, Fn::mp_grid_create, 0, 0, w, h, CELL, CELL));
    }
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            if (!(ElementReal(Global(World_Data), x, y) > 0)) continue;
            CallBuiltin(world, world, Fn::mp_grid_add_cell, Slot(world, WorldPath), x, y);
            CallBuiltin(world, world, Fn::mp_grid_add_cell, Slot(world, WorldDangerPath), x, y);
        }
}

// A World running the rows as its floor, without surfaces to paint and
// without the cleanse that would start its room afresh.
inline CInstance* World(const std::vector<std::string>& rows) {
    using namespace GameVar;
    CInstance* world = Instance_FindById(Instance_CreateId(0, 0, GameObject::World));
    SetSlotReal(world, FirstCleanse, 0);
    SetSlotReal(world, BuildState, 10);
    SetSlotReal(world, UsedFailSafe, 1);
    SetSlotReal(world, FloorSurfacesWidth, 0);
    SetSlotReal(world, FloorSurfacesHeight, 0);
    SetGlobal(WorldWidth, double(rows[0].size()));
    SetGlobal(WorldHeight, double(rows.size()));
    Lay(rows);
    Paths(world);
    return world;
}

inline double Make(CInstance* host, double x, double y) {
    return CallBuiltin(host, host, Fn::instance_create, x, y, GameObject::Character).Real();
}

// The player's creature as the run start makes it: a human on team 0 with
// the player's set-up, empty-handed unless a kit is given.
inline CInstance* Player(CInstance* host, double x, double y, int32_t kit = -1) {
    const double id = Make(host, x, y);
    CInstance* p = Instance_FindById(int32_t(id));
    SetSlotReal(p, GameVar::Team, 0);
    CallScript(host, host, GameScript::SetUp_Human, id, 1.0);
    CallScript(host, host, GameScript::SetUp_Player, id);
    if (kit >= 0) CallScript(host, host, kit, id);
    return p;
}

// A humanoid enemy as the generator makes one: a human of the role, its
// attributes, its loadout at the level.
inline CInstance* Enemy(CInstance* host, double x, double y, double role = -1, double level = 1) {
    const double id = Make(host, x, y);
    CInstance* e = Instance_FindById(int32_t(id));
    CallScript(host, host, GameScript::SetUp_Human, id, 1.0);
    CInstance *s = host, *o = host;
    for (WithLoop with(s, o, int32_t(id)); with.Next();) {
        CallScript(s, o, GameScript::SetUp_Attributes, 1.0);
        SetSlotReal(s, GameVar::AIClass, role);
    }
    CallScript(host, host, GameScript::SetUp_HumanoidEnemy, id, level, 1.0);
    return e;
}
}  // namespace Arena
