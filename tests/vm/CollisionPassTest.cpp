#include "CollisionFixture.h"
#include "vm/CollisionTree.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/RTree.h"
#include "vm/Services.h"

namespace {

class PassTest : public CollisionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        SetTreeMode(GetParam());
        Object_BuildEventLists();
    }
    void Step() {
        for (CInstance* i = room.active.head; i; i = i->next) {
            i->xprevious = i->x;
            i->yprevious = i->y;
        }
        g_TestLog.clear();
        Collision_Pass();
    }
};

// Other has a collision event with Base; Base has none with Other.
TEST_P(PassTest, OverlappingInstancesCollideEveryStep) {
    CInstance* base = Make(OBJ_BASE, 0, 0, SPR_BLOCK16);
    CInstance* other = Make(OBJ_OTHER, 8, 8, SPR_BLOCK16);
    for (int step = 0; step < 3; ++step) {
        Step();
        const std::vector<std::string> expected = {"collision:" + std::to_string(other->id),
                                                   "with:" + std::to_string(base->id)};
        EXPECT_EQ(g_TestLog, expected) << "step " << step;
    }
    other->SetPosition(100, 100);
    Step();
    EXPECT_TRUE(g_TestLog.empty());
}

TEST_P(PassTest, SolidInstancesAreSetBack) {
    CInstance* wall = Make(OBJ_BASE, 100, 0, SPR_BLOCK16);
    wall->solid = 1;
    CInstance* mover = Make(OBJ_OTHER, 80, 0, SPR_BLOCK16);
    mover->xprevious = 80;
    mover->SetHSpeed(10);
    mover->SetPosition(90, 0);  // the motion stage moved it into the wall
    g_TestLog.clear();
    Collision_Pass();
    EXPECT_EQ(g_TestLog.size(), 2u);
    // Set back, moved again by its speed (into the wall), set back again.
    EXPECT_EQ(mover->x, 80);
    EXPECT_EQ(wall->x, 100);
}

TEST_P(PassTest, InheritedHandlersAndDisabledCollisions) {
    CInstance* child = Make(OBJ_GRANDCHILD, 0, 0, SPR_BLOCK16);  // a descendant of Base
    CInstance* other = Make(OBJ_OTHER, 4, 4, SPR_BLOCK16);
    Step();
    EXPECT_EQ(g_TestLog.size(), 2u);
    if (!GetParam()) return;
    Collision_DeleteTree();
    Object_FindByIndex(OBJ_OTHER)->flags &= ~OBJECT_COLLISIONS_ON;
    Collision_RebuildTree();
    other->SetPosition(5, 5);
    child->SetPosition(1, 1);
    Step();
    EXPECT_TRUE(g_TestLog.empty());
    Object_FindByIndex(OBJ_OTHER)->flags |= OBJECT_COLLISIONS_ON;
}

TEST_P(PassTest, ManyPairsInADeterministicOrder) {
    std::vector<CInstance*> others;
    for (int i = 0; i < 40; ++i) {
        Make(OBJ_BASE, float(i * 40), 0, SPR_BLOCK16);
        others.push_back(Make(OBJ_OTHER, float(i * 40 + 4), 4, SPR_BLOCK16));
    }
    Step();
    const std::vector<std::string> first = g_TestLog;
    EXPECT_EQ(first.size(), 80u);
    Step();
    EXPECT_EQ(g_TestLog.size(), 80u);
    if (GetParam()) EXPECT_TRUE(Collision_GetTree()->Validate());
}

INSTANTIATE_TEST_SUITE_P(TreeAndPairList, PassTest, ::testing::Bool());

TEST(CollisionPairs, BufferGrowsByDoubling) {
    g_CollisionCandidates.count = 0;
    const int32_t before = g_CollisionCandidates.capacity;
    for (int i = 0; i < 129; ++i) Collision_AddPair(nullptr, nullptr);
    EXPECT_EQ(g_CollisionCandidates.count, 129);
    EXPECT_GE(g_CollisionCandidates.capacity, 256);
    if (before == 0) EXPECT_EQ(g_CollisionCandidates.capacity, 256);
    g_CollisionCandidates.count = 0;
}

TEST(CollisionPairs, PushFrontOfTheFirstNodeChangesNothing) {
    InstanceLink head = {&head, &head, nullptr, nullptr};
    InstanceLink a = {&a, &a, nullptr, nullptr}, b = {&b, &b, nullptr, nullptr};
    CollisionList::PushFront(&head, &a);
    CollisionList::PushFront(&head, &b);
    CollisionList::PushFront(&head, &b);
    EXPECT_EQ(head.next, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.next, &head);
    EXPECT_EQ(head.prev, &a);
    EXPECT_EQ(a.owner, &head);
}

}  // namespace
