#include <cmath>
#include <algorithm>
#include <random>
#include <set>

#include "CollisionFixture.h"
#include "vm/CollisionQuery.h"
#include "vm/CollisionTree.h"
#include "vm/InstanceCommands.h"
#include "vm/RTree.h"
#include "vm/Services.h"

namespace {

using QueryTest = CollisionTest;

std::set<CInstance*> Found(InstanceArray* a) {
    std::set<CInstance*> s(a->items, a->items + a->count);
    a->count = 0;
    return s;
}

// Every query (rectangle, line, ellipse, point, circle, placed instance)
// through the tree and by walking the target finds the same instances, on
// random scenes with scaled, turned and precise masks.
TEST_F(QueryTest, TreeAndWalkAgreeOnRandomScenes) {
    // Boxes round in both modes, so the two strategies see the same boxes.
    g_CollisionIntegerMode = true;
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> pos(-100, 900), len(0, 120), unit(0, 1);
    const int32_t objects[] = {OBJ_BASE, OBJ_CHILD, OBJ_GRANDCHILD, OBJ_WALL, OBJ_OTHER};
    const int32_t sprites[] = {SPR_BLOCK16, SPR_CENTRED32, SPR_DISC32, SPR_ROTATED16, -1};
    std::vector<CInstance*> all;
    for (int i = 0; i < 400; ++i) {
        CInstance* inst = Make(objects[rng() % 5], pos(rng), pos(rng), sprites[rng() % 5]);
        if (inst->spriteIndex != SPR_DISC32 && unit(rng) < 0.3f) {
            inst->SetImageXScale(unit(rng) < 0.5f ? -1.5f : 0.5f);
            inst->SetImageAngle(unit(rng) * 360);
        }
        inst->solid = unit(rng) < 0.3f;
        all.push_back(inst);
    }
    all[5]->marked = 1;
    all[6]->deactivated = 1;
    InstanceArray walk{}, tree{};
    CInstance* self = all[0];
    for (int q = 0; q < 400; ++q) {
        const float x1 = pos(rng), y1 = pos(rng), x2 = x1 + len(rng) - 60, y2 = y1 + len(rng) - 60;
        const int32_t target = q % 7 == 0 ? TARGET_ALL : q % 7 == 1 ? all[rng() % all.size()]->id : objects[rng() % 5];
        const bool precise = q % 2 == 0;
        const int32_t kind = q % 6;
        const float r = len(rng) / 4;
        auto run = [&](InstanceArray* out) -> CInstance* {
            switch (kind) {
                case 0: return Collision_Rectangle(self, x1, y1, x2, y2, target, precise, true, out);
                case 1: return Collision_Line(self, x1, y1, x2, y2, target, precise, false, out);
                case 2: return Collision_Ellipse(self, x1, y1, x2, y2, target, precise, false, out);
                case 3: return Collision_Point(self, x1, y1, target, precise, true, out);
                case 4: return Collision_Ellipse(self, x1 - r, y1 - r, x1 + r, y1 + r, target, precise, false, out);
                default: return Collision_InstancePlace(self, x1, y1, target, out);
            }
        };
        SetTreeMode(false);
        run(&walk);
        const bool emptyWalk = Collision_PlaceEmpty(self, x1, y1), freeWalk = Collision_PlaceFree(self, x1, y1);
        const bool hitWalk = run(nullptr) != nullptr;
        SetTreeMode(true);
        run(&tree);
        EXPECT_EQ(Collision_PlaceEmpty(self, x1, y1), emptyWalk) << q;
        EXPECT_EQ(Collision_PlaceFree(self, x1, y1), freeWalk) << q;
        const std::set<CInstance*> a = Found(&walk), b = Found(&tree);
        EXPECT_EQ(a, b) << "query " << q << " kind " << kind;
        // The first-hit forms agree on whether anything is there.
        EXPECT_EQ(run(nullptr) != nullptr, !a.empty()) << q;
        EXPECT_EQ(hitWalk, !a.empty()) << q;
        const int32_t px = static_cast<int32_t>(x1), py = static_cast<int32_t>(y1);
        if (target != TARGET_ALL && target < INSTANCE_ID_FIRST)
            EXPECT_EQ(Collision_TreePointTest(px, py, target) != nullptr,
                      Collision_PositionMeeting(float(px), float(py), target)) << q;
    }
    EXPECT_TRUE(Collision_GetTree()->Validate());
    InstanceArray_Free(&walk);
    InstanceArray_Free(&tree);
}

TEST_F(QueryTest, PlaceFreeIgnoresNonSolidInstances) {
    for (bool treeMode : {false, true}) {
        SetTreeMode(treeMode);
        CInstance* self = Make(OBJ_BASE, 0, 0, SPR_BLOCK16);
        CInstance* ghost = Make(OBJ_WALL, 100, 0, SPR_BLOCK16);
        EXPECT_TRUE(Collision_PlaceFree(self, 95, 0));
        EXPECT_FALSE(Collision_PlaceEmpty(self, 95, 0));
        ghost->solid = 1;
        EXPECT_FALSE(Collision_PlaceFree(self, 95, 0));
        EXPECT_EQ(self->x, 0);  // put back
        EXPECT_TRUE(Collision_PlaceMeeting(self, OBJ_WALL, 95, 0));
        EXPECT_FALSE(Collision_PlaceMeeting(self, OBJ_OTHER, 95, 0));
        EXPECT_EQ(Collision_InstancePlace(self, 95, 0, ghost->id, nullptr), ghost);
        Instance_DeleteAll();
        room.active = InstanceList{};
    }
}

TEST_F(QueryTest, CountsNearestAndPositions) {
    CInstance* a = Make(OBJ_CHILD, 10, 0, SPR_BLOCK16);
    CInstance* b = Make(OBJ_BASE, -10, 0, SPR_BLOCK16);
    Make(OBJ_WALL, 500, 500, SPR_BLOCK16);
    EXPECT_EQ(Instance_Count(OBJ_BASE), 2);
    EXPECT_EQ(Instance_Count(TARGET_ALL), 3);
    EXPECT_EQ(Instance_Count(a->id), 1);
    EXPECT_EQ(Instance_Count(9999), 0);
    // Ties go to the instance met first.
    EXPECT_EQ(Instance_Nearest(0, 0, OBJ_BASE, true), a);
    EXPECT_EQ(Instance_Furthest(0, 0, TARGET_ALL, false)->objectIndex, OBJ_WALL);
    EXPECT_EQ(Instance_Nearest(0, 0, a->id, false), nullptr);
    // An instance changed into the object this step counts before it is filed.
    CInstance* w = Make(OBJ_WALL, 0, 300, SPR_BLOCK16);
    Instance_ChangeObject(w, OBJ_OTHER, false);
    EXPECT_EQ(Instance_Count(OBJ_OTHER), 1);
    Instance_ChangeObject(b, OBJ_GRANDCHILD, false);
    EXPECT_EQ(Instance_Count(OBJ_CHILD), 1);
    EXPECT_TRUE(Collision_PositionMeeting(12, 5, OBJ_CHILD));
    EXPECT_EQ(Collision_InstancePosition(12, 5, TARGET_ALL, nullptr), a);
    EXPECT_EQ(Collision_Point(a, 12, 5, TARGET_ALL, false, true, nullptr), nullptr);  // not me
    EXPECT_EQ(Collision_Point(a, 12, 5, a->id, false, true, nullptr), nullptr);
    EXPECT_EQ(Collision_Point(nullptr, 12, 5, TARGET_SELF, false, false, nullptr), nullptr);
    Instance_DestroyAtPosition(12, 5);
    EXPECT_TRUE(a->marked);
    EXPECT_FALSE(Collision_PositionMeeting(12, 5, TARGET_ALL));
}

TEST_F(QueryTest, Moves) {
    SetTreeMode(true);
    CInstance* self = Make(OBJ_BASE, 0, 0, SPR_BLOCK16);
    CInstance* wall = Make(OBJ_WALL, 100, 0, SPR_BLOCK16);
    wall->solid = 1;
    Instance_MoveContact(self, 0, -1, false);
    EXPECT_EQ(self->x, 84);
    self->SetPosition(0, 200);
    Instance_MoveContact(self, 90, 0, false);  // no limit given: at most 1000 pixels
    EXPECT_FLOAT_EQ(self->y, -800);
    self->SetPosition(0, 200);
    Instance_MoveContact(self, 90, NAN, false);  // no usable limit: as if none were given
    EXPECT_FLOAT_EQ(self->y, -800);
    self->SetPosition(1e9f, 0);  // so far out that a one-pixel step no longer moves it
    Instance_MoveContact(self, 180, INFINITY, false);
    EXPECT_EQ(self->x, 1e9f);
    self->SetPosition(95, 0);
    EXPECT_TRUE(Instance_MoveOutside(self, 180, 100, true));
    EXPECT_EQ(self->x, 84);
    self->SetPosition(10.4f, 26);
    Instance_MoveSnap(self, 8, 8);
    EXPECT_EQ(self->x, 8);
    EXPECT_EQ(self->y, 24);
    Instance_MoveTowardsPoint(self, 8, 124, 5);
    EXPECT_FLOAT_EQ(self->direction, 270);
    EXPECT_FLOAT_EQ(self->vspeed, 5);
    // Bouncing off the wall to the right reverses the horizontal speed only.
    self->SetPosition(80, 0);
    self->xprevious = 80;
    self->yprevious = 0;
    self->SetHSpeed(6);
    self->SetVSpeed(0);
    Instance_MoveBounce(self, false, false);
    EXPECT_FLOAT_EQ(self->hspeed, -6);
    self->SetHSpeed(6);
    Instance_MoveBounce(self, true, false);
    EXPECT_FLOAT_EQ(self->direction, 180);
    // Wrapping by the sprite's width.
    self->SetPosition(-3, 0);
    Instance_MoveWrap(self, true, false);
    EXPECT_EQ(self->x, 640 - 3 + 16);
}

}  // namespace
