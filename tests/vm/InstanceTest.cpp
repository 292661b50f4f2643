#include <cmath>

#include "TestGame.h"
#include "vm/Object.h"
#include "vm/Services.h"

using InstanceTest = VmTest;

namespace {

int s_Moves = 0;
void CountMove(CInstance*) { ++s_Moves; }

// Sprite 7 has 3 frames; sprite 2 has 10.
bool TestSprite(int32_t sprite, SpriteInfo* out) {
    if (sprite != 7 && sprite != 2) return false;
    *out = SpriteInfo{sprite == 7 ? 3 : 10, 32, 16, 4, 8, false};
    return true;
}

// Path 0: a straight line of length 100 from (0, 0) to (100, 0).
bool TestPathLength(int32_t path, double* length) {
    if (path != 0) return false;
    *length = 100;
    return true;
}
void TestPathPosition(int32_t, double t, double* x, double* y, double* speed) {
    *x = 100 * t;
    *y = 0;
    *speed = 100;
}

}  // namespace

TEST_F(InstanceTest, AnInstanceWithoutObjectHasTheDefaults) {
    CInstance inst(3, 4, 123456, -1, true);
    EXPECT_EQ(inst.objectIndex, 0);
    EXPECT_EQ(inst.object, nullptr);
    EXPECT_EQ(inst.objectKind, OBJECT_KIND_INSTANCE);
    EXPECT_EQ(inst.xstart, 3);
    EXPECT_EQ(inst.yprevious, 4);
    EXPECT_EQ(inst.spriteIndex, -1);
    EXPECT_EQ(inst.maskIndex, -1);
    EXPECT_EQ(inst.imageSpeed, 1);
    EXPECT_EQ(inst.imageBlend, 0xFFFFFFu);
    EXPECT_EQ(inst.gravityDirection, 270);
    EXPECT_EQ(inst.GetAlarm(11), -1);
    EXPECT_EQ(inst.pathIndex, -1);
    EXPECT_EQ(inst.timelineSpeed, 1);
    EXPECT_EQ(inst.mouseState, 2u);
    EXPECT_EQ(inst.layerId, -1);
    EXPECT_EQ(inst.visible, 0);
    EXPECT_EQ(inst.bboxDirty, 0);
    EXPECT_EQ(inst.slotCount, TEST_SLOT_COUNT);
    EXPECT_EQ(Value_Kind(inst.GetSlot(SLOT_HP)), VALUE_UNSET);
}

TEST_F(InstanceTest, AnInstanceTakesItsObjectsDefaults) {
    CObject* wall = Object_FindByIndex(OBJ_WALL);
    wall->flags |= OBJECT_SOLID | OBJECT_PERSISTENT;
    wall->depth = 25;
    wall->maskIndex = 4;
    CInstance* inst = Spawn(OBJ_WALL);
    EXPECT_EQ(inst->object, wall);
    EXPECT_EQ(inst->depth, 25);
    EXPECT_EQ(inst->maskIndex, 4);
    EXPECT_TRUE(inst->solid && inst->visible && inst->persistent);
    EXPECT_EQ(inst->bboxDirty, 1);
    EXPECT_EQ(wall->instances.count, 1);
}

TEST_F(InstanceTest, DirectionWrapsAndSpeedComponentsSnap) {
    CInstance inst(0, 0, 1, -1, false);
    const struct {
        float set, stored;
    } cases[] = {{-30, 330}, {720, 0}, {360, 0}, {400, 40}};
    for (auto c : cases) {
        inst.SetDirection(c.set);
        EXPECT_EQ(inst.direction, c.stored) << c.set;
    }
    inst.SetSpeed(5);
    inst.SetDirection(90);
    EXPECT_EQ(inst.vspeed, -5);
    EXPECT_EQ(inst.hspeed, 0);
    inst.SetHSpeed(3);
    EXPECT_FLOAT_EQ(inst.speed, std::sqrt(34.0f));
    inst.SetHSpeed(0);
    inst.SetVSpeed(0);
    EXPECT_EQ(inst.direction, 0);
    EXPECT_EQ(inst.speed, 0);
}

TEST_F(InstanceTest, FrictionStopsAndGravityPulls) {
    CInstance inst(0, 0, 1, -1, false);
    inst.SetSpeed(0.5f);
    inst.friction = 1;
    inst.ApplyFrictionAndGravity();
    EXPECT_EQ(inst.speed, 0);
    inst.friction = 0;
    inst.gravity = 2;
    inst.ApplyFrictionAndGravity();
    EXPECT_EQ(inst.vspeed, 2);
    EXPECT_EQ(inst.direction, 270);
}

TEST_F(InstanceTest, UnchangedSettersQueueNoTreeUpdate) {
    g_CollisionServices.markMoved = CountMove;
    CInstance inst(5, 5, 1, -1, false);
    s_Moves = 0;
    inst.SetPosition(5, 5);
    inst.SetImageAngle(0);
    inst.SetMaskIndex(-1);
    EXPECT_EQ(s_Moves, 0);
    inst.SetPosition(6, 5);
    inst.SetImageXScale(2);
    EXPECT_EQ(s_Moves, 2);
}

TEST_F(InstanceTest, SpriteChangesResetAnImageIndexBeyondTheFrames) {
    g_ResourceServices.spriteInfo = TestSprite;
    CInstance inst(0, 0, 1, -1, false);
    inst.SetSpriteIndex(2);
    inst.imageIndex = 5;
    inst.SetSpriteIndex(7);
    EXPECT_EQ(inst.imageIndex, 0);
    EXPECT_EQ(inst.GetImageNumber(), 3);
    inst.SetSpriteIndex(99);
    EXPECT_EQ(inst.GetImageNumber(), 0);
}

TEST_F(InstanceTest, PathEndActionsRestartAndReverse) {
    g_ResourceServices.pathLength = TestPathLength;
    g_ResourceServices.pathPosition = TestPathPosition;
    CInstance inst(0, 0, 1, -1, false);
    inst.SetPath(0, 20, 1, 0, false, 1);
    inst.pathPosition = 0.9f;
    EXPECT_TRUE(inst.UpdatePath());
    EXPECT_NEAR(inst.pathPosition, 0.1f, 1e-6);
    inst.SetPath(0, 30, 1, 0, false, 3);
    inst.pathPosition = 0.9f;
    inst.SetPosition(90, 0);
    EXPECT_TRUE(inst.UpdatePath());
    EXPECT_NEAR(inst.pathPosition, 0.8f, 1e-6);
    EXPECT_LT(inst.pathSpeed, 0);
    // Following the path: the speed fields read 0, the direction is the travel's.
    EXPECT_EQ(inst.speed, 0);
    EXPECT_EQ(inst.hspeed, 0);
    EXPECT_EQ(inst.direction, 180);
    inst.SetPath(5, 1, 1, 0, false, 0);
    EXPECT_EQ(inst.pathIndex, -1);
}

TEST_F(InstanceTest, EqualDepthsKeepInsertionOrder) {
    InstanceList list{};
    CInstance a(0, 0, 1, -1, false), b(0, 0, 2, -1, false), c(0, 0, 3, -1, false), front(0, 0, 4, -1, false);
    front.depth = -10;
    for (CInstance* i : {&a, &b, &c, &front}) InstanceList_InsertByDepth(&list, i);
    std::vector<int32_t> order;
    for (CInstance* i = list.head; i; i = i->next) order.push_back(i->id);
    EXPECT_EQ(order, (std::vector<int32_t>{4, 1, 2, 3}));
    for (CInstance* i : {&a, &b, &c, &front}) InstanceList_Remove(&list, i);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
}

TEST_F(InstanceTest, AnObjectChangeMovesTheListsAfterTheStage) {
    CInstance* inst = Spawn(OBJ_WALL);
    inst->ChangeObject(OBJ_CHILD);
    EXPECT_EQ(inst->objectIndex, OBJ_CHILD);
    EXPECT_EQ(Object_FindByIndex(OBJ_WALL)->instances.count, 1);
    EXPECT_EQ(Object_FindByIndex(OBJ_CHILD)->instances.count, 0);
    ASSERT_EQ(g_ObjectChangeArray.count, 1);
    inst->ApplyObjectChange();
    EXPECT_EQ(Object_FindByIndex(OBJ_WALL)->instances.count, 0);
    EXPECT_EQ(Object_FindByIndex(OBJ_CHILD)->instances.count, 1);
    EXPECT_EQ(Object_FindByIndex(OBJ_BASE)->instancesWithDescendants.count, 1);
}

TEST_F(InstanceTest, DestroyingAnInstanceLeavesEveryTable) {
    CInstance* inst = Spawn(OBJ_GRANDCHILD);
    const int32_t id = inst->id;
    InstanceArray_AddUnique(&g_DepthChangeArray, inst);
    InstanceArray_AddUnique(&g_ActivationArray, inst);
    InstanceList_Remove(&room.active, inst);
    delete inst;
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(g_DepthChangeArray.count, 0);
    EXPECT_EQ(g_ActivationArray.count, 0);
    for (int32_t o : {OBJ_BASE, OBJ_CHILD, OBJ_GRANDCHILD})
        EXPECT_EQ(Object_FindByIndex(o)->instancesWithDescendants.count, 0);
}

TEST_F(InstanceTest, CopyFromCopiesStateAndVariables) {
    CInstance* source = Spawn(OBJ_BASE, 10, 20);
    SetSlotReal(source, SLOT_HP, 3);
    source->SetAlarm(2, 7);
    CInstance* copy = Spawn(OBJ_WALL);
    copy->CopyFrom(source, true);
    EXPECT_EQ(copy->x, 10);
    EXPECT_EQ(copy->objectIndex, OBJ_BASE);
    EXPECT_EQ(copy->GetAlarm(2), 7);
    EXPECT_EQ(SlotReal(copy, SLOT_HP), 3);
    SetSlotReal(copy, SLOT_HP, 4);
    EXPECT_EQ(SlotReal(source, SLOT_HP), 3);
    EXPECT_EQ(Object_FindByIndex(OBJ_BASE)->instances.count, 2);
    EXPECT_EQ(Object_FindByIndex(OBJ_WALL)->instances.count, 0);
    copy->id = nextId++;  // as the copying command gives it its own id
}
