// The wall and floor code scripts against the code tables: sprites, groups,
// joins and the two floor rules, with the edge cases of non-whole and
// non-numeric codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/String.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "vm/GameApi.h"

namespace {
double Call(ScriptRoutine script, std::initializer_list<RValue> values) {
    RValue args[2] = {Value_Real(0), Value_Real(0)};
    RValue* argv[2] = {&args[0], &args[1]};
    int32_t n = 0;
    for (const RValue& v : values) Value_Copy(&args[n++], &v);
    RValue result = Value_Real(-99);
    script(nullptr, nullptr, &result, n, argv);
    for (RValue& v : args) Value_Release(&v);
    return Value_ToReal(&result);
}
double Call(ScriptRoutine script, double a) { return Call(script, {Value_Real(a)}); }
double Call(ScriptRoutine script, double a, double b) { return Call(script, {Value_Real(a), Value_Real(b)}); }

TEST(WallAndFloorCodes, WallSpritesByTruncatedCode) {
    using namespace GameSprite;
    const std::pair<double, int32_t> cases[] = {
        {1, hard_walls_spr},       {2, soft_walls_spr},     {3, soft_cave_spr},     {4, hard_cave_spr},
        {5, hard_caverns_spr},     {6, lava_cave_spr},      {7, forge_walls_spr},   {8, lava_cave_spr},
        {9, waterworks_wall_spr},  {10, pipe_wall_spr},     {11, brass_pipe_wall_spr}, {12, putrid_cave_spr},
        {13, sewer_walls_spr},     {14, brass_pipe_spr},    {15, castle_walls_spr}, {0, hard_walls_spr},
        {16, hard_walls_spr},      {-3, hard_walls_spr},    {2.9, soft_walls_spr},  {8.7, lava_cave_spr}};
    for (const auto& [code, sprite] : cases) EXPECT_EQ(Call(tsl_Script_WallDataToSprite, code), sprite) << code;
}

TEST(WallAndFloorCodes, NaturalAndShadowGroups) {
    for (int code = -1; code <= 16; ++code) {
        const bool natural = code == 3 || code == 4 || code == 5 || code == 6 || code == 8 || code == 12;
        const bool shadow = natural || code == 7 || code == 13;
        EXPECT_EQ(Call(tsl_Script_IsNaturalWall, code), natural ? 1 : 0) << code;
        EXPECT_EQ(Call(tsl_Script_IsShadowWall, code), shadow ? 1 : 0) << code;
    }
    // Not numbers: never equal to a code.
    RValue text = Value_Undefined();
    Value_SetString(&text, "3");
    EXPECT_EQ(Call(tsl_Script_IsNaturalWall, {text}), 0);
    EXPECT_EQ(Call(tsl_Script_IsShadowWall, {Value_Undefined()}), 0);
    EXPECT_EQ(Call(tsl_Script_FloorSeeThrough, {text}), 0);
    Value_Release(&text);
}

TEST(WallAndFloorCodes, TileTogetherIsSymmetricAndJoinsItsClasses) {
    const std::vector<std::vector<int>> classes = {{1, 15}, {2, 3}, {6, 7, 8}, {10, 14}, {12, 13}};
    const auto sameClass = [&](int a, int b) {
        if (a == b) return true;
        for (const auto& c : classes)
            if (std::count(c.begin(), c.end(), a) && std::count(c.begin(), c.end(), b)) return true;
        return false;
    };
    for (int a = 0; a <= 16; ++a)
        for (int b = 0; b <= 16; ++b)
            EXPECT_EQ(Call(tsl_Script_TileTogether, a, b), sameClass(a, b) ? 1 : 0) << a << "," << b;
    EXPECT_EQ(Call(tsl_Script_TileTogether, 15, 1), 1);
    EXPECT_EQ(Call(tsl_Script_TileTogether, 11, 14), 0);
    // The smaller code is truncated, the larger compared as it is.
    EXPECT_EQ(Call(tsl_Script_TileTogether, 1.5, 15), 1);
    EXPECT_EQ(Call(tsl_Script_TileTogether, 1, 15.5), 0);
}

TEST(WallAndFloorCodes, FloorRules) {
    for (int code = 0; code <= 24; ++code) {
        EXPECT_EQ(Call(tsl_Script_FloorSeeThrough, code), code == 4 ? 1 : 0) << code;
        EXPECT_EQ(Call(tsl_Script_FloorConnectSelfOnly, code), code == 19 ? 1 : 0) << code;
    }
}
}  // namespace
