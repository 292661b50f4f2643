#include "GameFixture.h"
#include "builtins/SpriteBuiltins.h"
#include "vm/Object.h"

namespace {

// The object rows belong to the resource family, which the game fixture
// does not register.
class ObjectTreeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ObjectBuiltins_Register();
    }
};

// Reparents an object for one test and puts the fixture's tree back after.
class Reparent {
public:
    Reparent(int32_t object, int32_t parent) : object_(Object_FindByIndex(object)), old_(object_->parentIndex) {
        object_->parentIndex = parent;
    }
    ~Reparent() { object_->parentIndex = old_; }

private:
    CObject* object_;
    int32_t old_;
};

TEST_F(ObjectTreeTest, AncestorIsAnyObjectUpTheParentChain) {
    Reparent wallUnderSoldier(OBJ_WALL, OBJ_SOLDIER);  // Wall -> Soldier -> Unit
    struct Case {
        int32_t object, ancestor;
        double expected;
    } cases[] = {
        {OBJ_SOLDIER, OBJ_UNIT, 1},     // parent
        {OBJ_WALL, OBJ_SOLDIER, 1},     // parent
        {OBJ_WALL, OBJ_UNIT, 1},        // grandparent
        {OBJ_UNIT, OBJ_SOLDIER, 0},     // a child is no ancestor
        {OBJ_UNIT, OBJ_UNIT, 0},        // nor is the object itself
        {OBJ_SOLDIER, 77, 0},           // no such ancestor
        {77, OBJ_UNIT, 0},              // no such object
        {-1, OBJ_UNIT, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real("object_is_ancestor", {Held(c.object), Held(c.ancestor)}), c.expected)
            << c.object << " under " << c.ancestor;
}

TEST_F(ObjectTreeTest, AParentLoopEndsTheWalk) {
    Reparent loop(OBJ_UNIT, OBJ_SOLDIER);  // Soldier -> Unit -> Soldier -> ...
    EXPECT_EQ(Real("object_is_ancestor", {Held(OBJ_SOLDIER), Held(OBJ_WALL)}), 0);
    EXPECT_EQ(Real("object_is_ancestor", {Held(OBJ_UNIT), Held(OBJ_SOLDIER)}), 1);
}

}  // namespace
