// The path scripts on a patch of rock in the corner slot of the menu's
// backdrop floor, which the room generator never uses (slot column and row
// 0): corridors, passages and doors, cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;

double At(int32_t grid, int32_t x, int32_t y) {
    return ElementReal(Global(grid), x, y);
}
void Put(int32_t grid, int32_t x, int32_t y, double v) {
    SetElement(Global(grid), x, y, v);
}

// Cells 1 to 14 of the corner slot as rock of natural wall 4 over floor 14.
void Rock() {
    for (int32_t x = 1; x <= 14; ++x)
        for (int32_t y = 1; y <= 14; ++y)
            Put(World_Data, x, y, 2), Put(Wall_Data, x, y, 4), Put(Floor_Data, x, y, 14);
}

int32_t Count(CInstance* self, int32_t object) {
    return Instance_Number(self, self, object);
}

// Runs `check` once, on the backdrop World's first step.
void OnTheFloor(const std::function<void(CInstance*)>& check) {
    bool done = false;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_World_Step_0"] = [&](CInstance* world) {
        if (done) return;
        done = true;
        check(world);
        Run_RequestGameEnd();
    };
    EXPECT_EQ(GameBoot::Run(after, 2000), 0);
    EXPECT_TRUE(done);
}
}  // namespace

TEST(PathCarving, CorridorsOpenTheirWalkAndWallTheRockBesideIt) {
    OnTheFloor([](CInstance* w) {
        Rock();
        Put(Wall_Data, 2, 6, 7);   // a built wall stays
        Put(Floor_Data, 3, 7, 2);  // a liquid floor is paved
        Put(Floor_Data, 3, 8, 4);  // a grate keeps its code
        CallScript(w, w, GameScript::CreatePath, 3.0, 5.0, 3.0, 9.0, 5.0);
        for (int32_t y = 5; y <= 9; ++y) {
            EXPECT_EQ(At(World_Data, 3, y), 0);
            EXPECT_EQ(At(Wall_Data, 3, y), 0);
        }
        EXPECT_EQ(At(Floor_Data, 3, 7), 16);
        EXPECT_EQ(At(Floor_Data, 3, 8), 4);
        EXPECT_EQ(At(Floor_Data, 3, 5), 14);
        EXPECT_EQ(At(Wall_Data, 4, 7), 5);
        EXPECT_EQ(At(World_Data, 4, 7), 2);
        EXPECT_EQ(At(Wall_Data, 2, 6), 7);
        EXPECT_EQ(At(Wall_Data, 5, 7), 4) << "two cells away";

        // From (2, 2) to (5, 4) every cell of the walk is one step from the last.
        Rock();
        CallScript(w, w, GameScript::CreatePath, 2.0, 2.0, 5.4, 3.6, 0.0);
        int32_t open = 0;
        for (int32_t x = 1; x <= 6; ++x)
            for (int32_t y = 1; y <= 5; ++y) open += At(World_Data, x, y) == 0;
        EXPECT_EQ(open, 6);
        EXPECT_EQ(At(World_Data, 2, 2), 0);
        EXPECT_EQ(At(World_Data, 5, 4), 0);
        EXPECT_EQ(At(Wall_Data, 1, 1), 4) << "wall type 0 changes no neighbour";

        // The mid-point torch: the middle cell open beside a see-through cell
        // (wall type 0, so that the rock beside it is not walled in).
        Rock();
        const int32_t torches = Count(w, GameObject::Torch);
        Put(World_Data, 8, 9, 1);
        CallScript(w, w, GameScript::CreatePath, 6.0, 8.0, 10.0, 8.0, 0.0);
        EXPECT_EQ(Count(w, GameObject::Torch), torches + 1);
        Put(World_Data, 8, 9, 2);
        Put(World_Data, 9, 9, 1);  // a diagonal see-through cell gives none
        CallScript(w, w, GameScript::CreatePath, 6.0, 8.0, 10.0, 8.0, 0.0);
        EXPECT_EQ(Count(w, GameObject::Torch), torches + 1);
    });
}

TEST(PathCarving, PassagesAreThreeWideAndFurnishedAtTheirCorners) {
    OnTheFloor([](CInstance* w) {
        Rock();
        Put(Wall_Data, 9, 5, 15);
        Put(Floor_Data, 9, 5, 3);
        const int32_t lamps = Count(w, GameObject::Lamp);
        CallScript(w, w, GameScript::CreatePassage, 10.0, 4.0, 10.0, 8.0, 1.0);
        for (int32_t x = 9; x <= 11; ++x)
            for (int32_t y = 3; y <= 9; ++y) {
                if (x == 9 && y == 5) continue;
                EXPECT_EQ(At(World_Data, x, y), 0) << x << "," << y;
                EXPECT_EQ(At(Floor_Data, x, y), x == 10 && y >= 4 && y <= 8 ? 19 : 17) << x << "," << y;
            }
        EXPECT_EQ(At(Wall_Data, 9, 5), 15) << "a built wall narrows the passage";
        EXPECT_EQ(At(Floor_Data, 9, 5), 3);
        EXPECT_EQ(At(Wall_Data, 8, 6), 1) << "rock beside the passage takes the wall type";
        EXPECT_EQ(At(Wall_Data, 12, 12), 4) << "rock outside the box keeps its type";
        EXPECT_GT(Count(w, GameObject::Lamp), lamps) << "the inner corners get lamps";
    });
}

TEST(PathCarving, DoorsGratesAndLeverDoors) {
    OnTheFloor([](CInstance* w) {
        Rock();
        // Doors made at a cell's corner (px, py); their create moves them to its centre.
        auto doorsAt = [w](double px, double py) {
            std::vector<CInstance*> found;
            CInstance *s = w, *o = w;
            for (WithLoop with(s, o, GameObject::Door); with.Next();)
                if (s->x == px + 8 && s->y == py + 8) found.push_back(s);
            return found;
        };
        const LocalValue room("4,5");
        CallScript(w, w, GameScript::CreateDoors, 2.0, 2.0, 3.0, 2.0, -3.0, -3.0, room, 0.0);
        EXPECT_TRUE(doorsAt(32, 32).empty());
        EXPECT_EQ(At(World_Data, 2, 2), 0);
        EXPECT_EQ(At(World_Data, 3, 2), 0);

        CallScript(w, w, GameScript::CreateDoors, 10.00000001, 4.0, 11.0, 4.0, -2.0, 5.0, room, 0.0, 0.0,
                   1.0);
        ASSERT_EQ(doorsAt(160, 64).size(), 1u);
        ASSERT_EQ(doorsAt(176, 64).size(), 1u);
        CInstance* first = doorsAt(160, 64)[0];
        CInstance* second = doorsAt(176, 64)[0];
        EXPECT_EQ(SlotReal(first, Unlocked), 1);
        EXPECT_EQ(SlotReal(second, LockRank), 5);
        EXPECT_EQ(SlotReal(second, DualLock), 1);
        EXPECT_STREQ(Value_GetStringText(&Slot(second, RoomID)), "4,5");

        CallScript(w, w, GameScript::CreatePipeGrates, 6.0, 6.0, 7.0, 6.0, 0.0, -3.0, room);
        ASSERT_EQ(doorsAt(96, 96).size(), 1u);
        EXPECT_TRUE(doorsAt(112, 96).empty());
        EXPECT_EQ(SlotReal(doorsAt(96, 96)[0], Type), 1);
        EXPECT_EQ(SlotReal(doorsAt(96, 96)[0], Sprite), GameSprite::grate_spr);
        for (int32_t x : {6, 7}) {
            EXPECT_EQ(At(Wall_Data, x, 6), 11);
            EXPECT_EQ(At(World_Data, x, 6), 0);
            EXPECT_EQ(At(Floor_Data, x, 6), 1);
        }

        CallScript(w, w, GameScript::CreateMechDoors, 8.0, 10.0, 9.0, 10.0, -3.0, 2.0, room, 0.0);
        EXPECT_TRUE(doorsAt(128, 160).empty());
        ASSERT_EQ(doorsAt(144, 160).size(), 1u);
        EXPECT_EQ(SlotReal(doorsAt(144, 160)[0], LockRank), -1);
        EXPECT_EQ(SlotReal(doorsAt(144, 160)[0], LeverNum), 2);
    });
}
