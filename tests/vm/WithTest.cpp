#include "TestGame.h"
#include "vm/WithList.h"

using WithTest = VmTest;

namespace {

// Runs a with-statement the way compiled code does and records the visits.
std::vector<int32_t> Visit(CInstance*& self, CInstance*& other, int32_t target, int32_t* count = nullptr) {
    std::vector<int32_t> seen;
    WithLoop with(self, other, target);
    if (count) *count = with.Count();
    while (with.Next()) seen.push_back(self->id);
    return seen;
}

}  // namespace

TEST_F(WithTest, AllVisitsLiveInstancesFromTheLastBack) {
    CInstance* a = Spawn(OBJ_WALL);
    Spawn(OBJ_WALL)->marked = 1;
    CInstance* c = Spawn(OBJ_WALL);
    CInstance* self = a;
    CInstance* other = nullptr;
    int32_t n = 0;
    EXPECT_EQ(Visit(self, other, TARGET_ALL, &n), (std::vector<int32_t>{c->id, a->id}));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(self, a);
    EXPECT_EQ(other, nullptr);
}

TEST_F(WithTest, NoOneGlobalAndLocalVisitNothing) {
    CInstance* self = Spawn(OBJ_WALL);
    CInstance* other = self;
    for (int32_t target : {TARGET_NOONE, TARGET_GLOBAL, TARGET_LOCAL, -8}) {
        int32_t n = 99;
        EXPECT_TRUE(Visit(self, other, target, &n).empty());
        EXPECT_EQ(n, target == -8 ? 0 : -1);
    }
}

TEST_F(WithTest, SelfAndOtherTargets) {
    CInstance* a = Spawn(OBJ_WALL);
    CInstance* b = Spawn(OBJ_WALL);
    CInstance* self = a;
    CInstance* other = b;
    {
        WithLoop with(self, other, TARGET_SELF);
        ASSERT_TRUE(with.Next());
        EXPECT_EQ(self, a);
        EXPECT_EQ(other, a);
        EXPECT_FALSE(with.Next());
    }
    {
        WithLoop with(self, other, TARGET_OTHER);
        ASSERT_TRUE(with.Next());
        EXPECT_EQ(self, b);
        EXPECT_EQ(other, a);
    }
    EXPECT_EQ(self, a);
    EXPECT_EQ(other, b);
}

TEST_F(WithTest, ObjectTargetsGatherDescendantsAndPendingInstancesOnce) {
    CInstance* base = Spawn(OBJ_BASE);
    CInstance* grandchild = Spawn(OBJ_GRANDCHILD);
    Spawn(OBJ_WALL);
    CInstance* changed = Spawn(OBJ_WALL);
    changed->ChangeObject(OBJ_BASE);  // not yet in Base's lists
    InstanceArray_AddUnique(&g_ActivationArray, base);  // found twice, visited once
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    int32_t n = 0;
    EXPECT_EQ(Visit(self, other, OBJ_BASE, &n), (std::vector<int32_t>{base->id, changed->id, grandchild->id}));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(WithList_Count(), 0);
}

TEST_F(WithTest, AnIdOfADeactivatedInstanceVisitsNothing) {
    CInstance* a = Spawn(OBJ_WALL);
    CInstance* off = Spawn(OBJ_WALL);
    off->deactivated = 1;
    CInstance* self = a;
    CInstance* other = nullptr;
    int32_t n = 5;
    EXPECT_TRUE(Visit(self, other, off->id, &n).empty());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(self, a);
    EXPECT_EQ(Visit(self, other, a->id), (std::vector<int32_t>{a->id}));
}

TEST_F(WithTest, TheVisitsAreFixedWhenTheStatementBegins) {
    CInstance* a = Spawn(OBJ_WALL);
    CInstance* b = Spawn(OBJ_WALL);
    CInstance* self = a;
    CInstance* other = nullptr;
    std::vector<int32_t> seen;
    for (WithLoop with(self, other, OBJ_WALL); with.Next();) {
        seen.push_back(self->id);
        self->marked = 1;  // destroyed in the body: still visited
        Spawn(OBJ_WALL);   // created in the body: not visited
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{b->id, a->id}));
    EXPECT_EQ(self, a);
}

TEST_F(WithTest, BreakingOutRestoresSelfAndOther) {
    Spawn(OBJ_WALL);
    Spawn(OBJ_WALL);
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    for (WithLoop with(self, other, OBJ_WALL); with.Next();) {
        EXPECT_NE(self, nullptr);
        break;
    }
    EXPECT_EQ(self, nullptr);
}

TEST_F(WithTest, TheWithListKeepsEachInstanceOnceAtItsLastSighting) {
    CInstance* a = Spawn(OBJ_WALL);
    CInstance* b = Spawn(OBJ_WALL);
    CInstance* c = Spawn(OBJ_WALL);
    WithList_Reset();
    EXPECT_FALSE(WithList_Gather(a));
    WithList_Add(b);
    WithList_Add(c);
    EXPECT_TRUE(WithList_Gather(a));
    EXPECT_EQ(WithList_Next(nullptr), b);
    EXPECT_EQ(WithList_Next(b), c);
    EXPECT_EQ(WithList_Next(c), a);
    WithList_Reset();
    for (CInstance* i : {a, b, c}) {
        EXPECT_EQ(i->withLink.owner, nullptr);
        EXPECT_EQ(i->withLink.next, &i->withLink);
    }
}
