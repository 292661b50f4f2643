#include <cmath>

#include "GameFixture.h"
#include "builtins/MotionPlanning.h"
#include "vm/CollisionQuery.h"
#include "vm/Instance.h"

namespace {

class PlanningTest : public GameTest {
protected:
    void TearDown() override {
        g_PotentialSettings = PotentialSettings{};
        GameTest::TearDown();
    }
};

TEST_F(PlanningTest, LinearStepsStopAtTheFirstBlockedPoint) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Make(OBJ_WALL, 40, 0);
    EXPECT_FALSE(Motion_LinearStep(self, 100, 0, 10, TARGET_ALL, false));
    EXPECT_EQ(self->x, 10);
    EXPECT_EQ(self->direction, 0);
    Motion_LinearStep(self, 100, 0, 10, TARGET_ALL, false);
    EXPECT_EQ(self->x, 20);
    // The box at 30 would reach the wall's at 40: self stays.
    EXPECT_FALSE(Motion_LinearStep(self, 100, 0, 10, TARGET_ALL, false));
    EXPECT_EQ(self->x, 20);
    // Towards a goal within the step: reached, also when blocked.
    EXPECT_TRUE(Motion_LinearStep(self, 28, 0, 10, TARGET_ALL, false));
    EXPECT_EQ(self->x, 20);
    EXPECT_TRUE(Motion_LinearStep(self, 20, -8, 10, TARGET_ALL, false));
    EXPECT_EQ(self->y, -8);
    EXPECT_EQ(self->direction, 90);
    EXPECT_TRUE(Motion_LinearStep(self, 20, -8, 10, TARGET_ALL, false));
}

TEST_F(PlanningTest, ObstaclesFollowTheTargetAndTheFlag) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Make(OBJ_SOLDIER, 20, 0);  // not solid
    struct Case {
        int32_t target;
        bool all;
        bool free;
    } cases[] = {{TARGET_ALL, false, true}, {TARGET_ALL, true, false}, {OBJ_WALL, true, true},
                 {OBJ_SOLDIER, false, false}, {OBJ_UNIT, false, false}};  // a Soldier is a Unit
    for (const Case& c : cases) {
        self->SetPosition(0, 0);
        EXPECT_EQ(Motion_IsFree(self, 10, 0, c.target, c.all), c.free) << c.target << c.all;
        Motion_LinearStep(self, 50, 0, 10, c.target, c.all);
        EXPECT_EQ(self->x, c.free ? 10 : 0) << c.target << c.all;
    }
}

TEST_F(PlanningTest, PotentialStepsWalkAroundAWall) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    CInstance* wall = Make(OBJ_WALL, 30, 0);
    // Every direction within the maximum rotation of 0 is blocked ahead:
    // the instance turns on the spot.
    EXPECT_FALSE(Motion_PotentialStep(self, 200, 0, 10, TARGET_ALL, false));
    EXPECT_EQ(self->x, 0);
    EXPECT_EQ(self->direction, 30);
    bool reached = false;
    for (int i = 0; i < 60 && !reached; ++i) {
        const float x = self->x, y = self->y;
        reached = Motion_PotentialStep(self, 200, 0, 10, TARGET_ALL, false);
        EXPECT_LE(std::hypot(self->x - x, self->y - y), 10.001f) << i;
        EXPECT_FALSE(Collision_PlaceMeeting(self, OBJ_WALL, self->x, self->y)) << i;
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(self->x, 200);
    EXPECT_EQ(self->y, 0);
    EXPECT_TRUE(Motion_PotentialStep(self, 200, 0, 10, TARGET_ALL, false));
    // Without turning on the spot a boxed-in instance keeps its direction.
    Motion_PotentialSettings(0, 0, 0, false);
    EXPECT_EQ(g_PotentialSettings.maxRotation, 1);
    EXPECT_EQ(g_PotentialSettings.rotationStep, 1);
    EXPECT_EQ(g_PotentialSettings.lookAhead, 1);
    self->SetPosition(0, 0);
    self->SetDirection(0);
    wall->SetPosition(12, 0);
    EXPECT_FALSE(Motion_PotentialStep(self, 200, 0, 10, TARGET_ALL, false));
    EXPECT_EQ(self->x, 0);
    EXPECT_EQ(self->direction, 0);
}

TEST_F(PlanningTest, ActionsStepRelativeToTheInstance) {
    CInstance* self = Make(OBJ_UNIT, 100, 100);
    Call("action_linear_step", {Held(200), Held(100), Held(5), Held(0)}, self);
    EXPECT_EQ(self->x, 105);
    Call("action_set_relative", {Held(1)});
    Call("action_linear_step", {Held(0), Held(20), Held(5), Held(0)}, self);
    EXPECT_EQ(self->y, 105);
    Call("action_potential_step", {Held(-3), Held(0), Held(5), Held(1)}, self);
    EXPECT_EQ(self->x, 102);
    Call("action_set_relative", {Held(0)});
    Call("action_potential_step", {Held(103), Held(105), Held(5), Held(0)}, self);
    EXPECT_EQ(self->x, 103);
    EXPECT_EQ(self->y, 105);
}

}  // namespace
