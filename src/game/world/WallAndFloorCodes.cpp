// The wall-type and floor-type codes of the cell grids and the scripts that
// classify them. Pure functions of their arguments: no grid is touched.
//
// Wall types 1-15 each have a tile sprite; natural walls are rock the carvers
// may cut through; shadow walls are the ones whose enclosed cells stay hidden;
// types that tile together join into one mass ({1, 15}, {2, 3}, {6, 7, 8},
// {10, 14}, {12, 13}, every other code only itself). Floor 4 (the grate) is
// see-through, floor 19 (carpet) joins only itself.
#include <cmath>

#include "game/GameCode.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
const int32_t WALL_SPRITE[16] = {
    GameSprite::hard_walls_spr,      GameSprite::hard_walls_spr,  GameSprite::soft_walls_spr,
    GameSprite::soft_cave_spr,       GameSprite::hard_cave_spr,   GameSprite::hard_caverns_spr,
    GameSprite::lava_cave_spr,       GameSprite::forge_walls_spr, GameSprite::lava_cave_spr,
    GameSprite::waterworks_wall_spr, GameSprite::pipe_wall_spr,   GameSprite::brass_pipe_wall_spr,
    GameSprite::putrid_cave_spr,     GameSprite::sewer_walls_spr, GameSprite::brass_pipe_spr,
    GameSprite::castle_walls_spr};

}  // namespace

bool WallCodes_IsNatural(const RValue& code) {
    for (double n : {3, 4, 5, 6, 8, 12})
        if (WorldGrid::Equals(code, n)) return true;
    return false;
}

int32_t WallCodes_Sprite(double code) {
    const double whole = std::trunc(code);
    return whole >= 1 && whole <= 15 ? WALL_SPRITE[static_cast<int32_t>(whole)] : GameSprite::hard_walls_spr;
}

bool WallCodes_TileTogether(const RValue& a, const RValue& b) {
    if (Value_Compare(&a, &b, g_MathEpsilon) == 0) return true;
    RValue* args[2] = {const_cast<RValue*>(&a), const_cast<RValue*>(&b)};
    LocalValue low, high;
    Math_Min(&low, 2, args);
    Math_Max(&high, 2, args);
    switch (static_cast<int64_t>(std::trunc(low.Real()))) {
        case 1: return WorldGrid::Equals(high, 15);
        case 2: return WorldGrid::Equals(high, 3);
        case 6: return WorldGrid::Equals(high, 7) || WorldGrid::Equals(high, 8);
        case 7: return WorldGrid::Equals(high, 8);
        case 10: return WorldGrid::Equals(high, 14);
        case 12: return WorldGrid::Equals(high, 13);
        default: return false;
    }
}

bool WallCodes_IsShadow(const RValue& code) {
    return WorldGrid::Equals(code, 7) || WorldGrid::Equals(code, 13) || WallCodes_IsNatural(code);
}

// (wall type)
RValue* tsl_Script_WallDataToSprite(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_WallDataToSprite", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WallCodes_Sprite(Value_ToReal(args[0])));
    return result;
}

// (wall type)
RValue* tsl_Script_IsNaturalWall(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsNaturalWall", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WallCodes_IsNatural(*args[0]) ? 1 : 0);
    return result;
}

// (wall type)
RValue* tsl_Script_IsShadowWall(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_IsShadowWall", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WallCodes_IsShadow(*args[0]) ? 1 : 0);
    return result;
}

// (wall type, wall type)
RValue* tsl_Script_TileTogether(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_TileTogether", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WallCodes_TileTogether(*args[0], *args[1]) ? 1 : 0);
    return result;
}

// (floor type)
RValue* tsl_Script_FloorSeeThrough(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_FloorSeeThrough", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WorldGrid::Equals(*args[0], 4) ? 1 : 0);
    return result;
}

// (floor type)
RValue* tsl_Script_FloorConnectSelfOnly(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_FloorConnectSelfOnly", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, WorldGrid::Equals(*args[0], 19) ? 1 : 0);
    return result;
}
