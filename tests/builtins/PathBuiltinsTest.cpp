// The path and timeline built-ins through the built-in table, and the
// planners that fill paths (mp_linear_path, mp_potential_path, mp_grid_path)
// with instances in a room.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "builtins/MotionGrid.h"
#include "builtins/SpriteBuiltins.h"
#include "resources/Path.h"
#include "resources/PathTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Timeline.h"
#include "support/ConsoleCapture.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {
class PathBuiltins : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Resource_RegisterBuiltins();
        saved = g_ResourceServices;
        Path_InstallServices();
    }
    void TearDown() override {
        Path_FreeTable();
        Timeline_FreeTable();
        MotionGrid_FreeAll();
        g_ResourceServices = saved;
        GameTest::TearDown();
    }
    int32_t NewPath(std::initializer_list<std::pair<float, float>> points) {
        const int32_t p = int32_t(Real("path_add"));
        for (auto [x, y] : points) Call("path_add_point", {Held(p), Held(double(x)), Held(double(y)), Held(100)});
        return p;
    }
    ResourceServices saved;
};
}  // namespace

TEST_F(PathBuiltins, QueriesOfPathsThatExistAndDoNot) {
    const int32_t p = NewPath({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(p, 0);
    EXPECT_EQ(Call("path_get_name", {Held(p)}).Text(), "__newpath0");
    EXPECT_EQ(Call("path_name", {Held(7)}).Text(), "<undefined>");
    EXPECT_EQ(Real("path_exists", {Held(p)}), 1);
    EXPECT_EQ(Real("path_get_number", {Held(p)}), 3);
    EXPECT_EQ(Real("path_get_closed", {Held(p)}), 1);
    EXPECT_EQ(Real("path_get_kind", {Held(p)}), 0);
    EXPECT_EQ(Real("path_get_precision", {Held(p)}), 4);
    EXPECT_NEAR(Real("path_get_length", {Held(p)}), 341.42, 0.01);
    EXPECT_NEAR(Real("path_get_time", {Held(p), Held(0.5)}), 170.71, 0.01);
    EXPECT_NEAR(Real("path_get_y", {Held(p), Held(0.5)}), 70.71, 0.01);
    EXPECT_EQ(Real("path_get_x", {Held(p), Held(0.5)}), 100);
    EXPECT_EQ(Real("path_get_speed", {Held(p), Held(0.5)}), 100);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(5)}), 0);
    EXPECT_EQ(Real("path_get_point_speed", {Held(p), Held(5)}), 1);
    for (const char* query : {"path_get_length", "path_get_kind", "path_get_precision", "path_get_number"})
        EXPECT_EQ(Real(query, {Held(9)}), -1) << query;
    for (const char* query : {"path_get_point_x", "path_get_point_y", "path_get_point_speed", "path_get_x",
                              "path_get_y", "path_get_speed", "path_get_time"})
        EXPECT_EQ(Real(query, {Held(9), Held(0)}), -1) << query;
    EXPECT_EQ(Real("path_get_closed", {Held(9)}), 0);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(PathBuiltins, ChangesCopiesAndTheirMessages) {
    const int32_t p = NewPath({{0, 0}, {10, 0}});
    Call("path_set_closed", {Held(p), Held(0)});
    Call("path_set_kind", {Held(p), Held(1)});
    Call("path_set_precision", {Held(p), Held(12)});
    EXPECT_EQ(Real("path_get_precision", {Held(p)}), 8);
    Call("path_insert_point", {Held(p), Held(1), Held(5), Held(5), Held(100)});
    Call("path_change_point", {Held(p), Held(2), Held(20), Held(0), Held(50)});
    Call("path_delete_point", {Held(p), Held(0)});
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(1)}), 20);
    Call("path_shift", {Held(p), Held(1), Held(1)});
    Call("path_reverse", {Held(p)});
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(0)}), 21);
    for (const char* change : {"path_mirror", "path_flip", "path_clear_points", "path_set_kind"})
        Call(change, {Held(99), Held(1)});

    EXPECT_EQ(Real("path_duplicate", {Held(p)}), 1);
    EXPECT_EQ(Real("path_get_number", {Held(1)}), 2);
    EXPECT_EQ(Real("path_duplicate", {Held(-1)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to duplicate non-existing path.");
    errors.Clear();

    Call("path_assign", {Held(p), Held(p)});
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[0], "ERROR: Can not assign a path to itself!");
    EXPECT_EQ(errors.Messages()[1], "Error assigning a path.");
    errors.Clear();

    Call("path_append", {Held(p), Held(42)});
    EXPECT_EQ(errors.Only(), "Appending a non-existing path.");
    EXPECT_EQ(Real("path_get_number", {Held(p)}), 2);
    errors.Clear();
    Call("path_append", {Held(42), Held(p)});
    EXPECT_EQ(errors.Only(), "Appending to non-existing path.");
    errors.Clear();
    Call("path_append", {Held(p), Held(1)});
    EXPECT_EQ(Real("path_get_number", {Held(p)}), 4);

    EXPECT_EQ(Real("path_delete", {Held(1)}), 1);
    EXPECT_EQ(Real("path_delete", {Held(1)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to delete non-existing path.");
    EXPECT_EQ(Real("path_add"), 2);  // indices are never reused
}

TEST_F(PathBuiltins, TimelineBuiltins) {
    const int32_t t = int32_t(Real("timeline_add"));
    EXPECT_EQ(Call("timeline_name", {Held(t)}).Text(), "__newtimeline0");
    EXPECT_EQ(Real("timeline_size", {Held(t)}), 0);
    EXPECT_EQ(Real("timeline_max_moment", {Held(t)}), 0);
    Call("timeline_moment_add_script", {Held(t), Held(10), Held(3)});
    Call("timeline_moment_add_script", {Held(t), Held(10), Held(5)});
    Call("timeline_moment_add_script", {Held(t), Held(4), Held(1)});
    EXPECT_EQ(Real("timeline_size", {Held(t)}), 2);
    EXPECT_EQ(Real("timeline_max_moment", {Held(t)}), 10);
    EXPECT_EQ(Timeline_GetByIndex(t)->GetMomentEvent(1), 11u);
    Call("timeline_moment_clear", {Held(t), Held(4)});
    EXPECT_EQ(Real("timeline_size", {Held(t)}), 1);
    {
        ConsoleCapture console;
        Call("timeline_moment_add", {Held(t), Held(1), Held(2)});
        EXPECT_EQ(console.Debug(), "timeline_moment_add :: deprecated function\n");
    }
    Call("timeline_clear", {Held(t)});
    EXPECT_EQ(Real("timeline_size", {Held(t)}), 0);
    EXPECT_EQ(Real("timeline_exists", {Held(t)}), 1);
    EXPECT_EQ(Real("timeline_delete", {Held(t)}), 1);
    EXPECT_EQ(Real("timeline_exists", {Held(t)}), 0);
    EXPECT_EQ(Real("timeline_size", {Held(t)}), -1);
    EXPECT_EQ(Real("timeline_max_moment", {Held(t)}), -1);
    EXPECT_EQ(Real("timeline_delete", {Held(t)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to delete non-existing timeline.");
}

TEST_F(PathBuiltins, PlannersFillPathsAndPutSelfBack) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    self->SetDirection(45);
    const int32_t p = NewPath({{5, 5}});
    Call("path_set_kind", {Held(p), Held(1)});

    // Straight towards a free goal: every step a point, then the goal.
    EXPECT_EQ(Real("mp_linear_path", {Held(p), Held(100), Held(0), Held(30), Held(1)}, self), 1);
    EXPECT_EQ(Real("path_get_number", {Held(p)}), 5);  // 0, 30, 60, 90, then 100
    EXPECT_EQ(Real("path_get_kind", {Held(p)}), 0);
    EXPECT_EQ(Real("path_get_closed", {Held(p)}), 0);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(3)}), 90);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(4)}), 100);
    EXPECT_EQ(self->x, 0);
    EXPECT_EQ(self->direction, 45);

    // A wall on the way: the straight planner stops in front of it.
    Make(OBJ_WALL, 60, -8);
    EXPECT_EQ(Real("mp_linear_path", {Held(p), Held(100), Held(0), Held(10), Held(0)}, self), 0);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(-1 + int32_t(Real("path_get_number", {Held(p)})))}), 40);
    // The potential planner walks round it.
    EXPECT_EQ(Real("mp_potential_path", {Held(p), Held(100), Held(0), Held(4), Held(4), Held(0)}, self), 1);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(-1 + int32_t(Real("path_get_number", {Held(p)})))}), 100);
    EXPECT_EQ(self->x, 0);
    EXPECT_EQ(Real("mp_potential_path", {Held(p), Held(100), Held(0), Held(4), Held(0.5), Held(0)}, self), 0);

    // A step far too small for the distance finds no path instead of
    // walking without end.
    EXPECT_EQ(Real("mp_linear_path_object", {Held(p), Held(0), Held(1e9), Held(0.001), Held(OBJ_WALL)}, self), 0);
    EXPECT_EQ(Real("mp_potential_path_object", {Held(p), Held(0), Held(1e9), Held(0.001), Held(2), Held(OBJ_WALL)},
                   self),
              0);
    EXPECT_EQ(self->y, 0);

    // A path that does not exist: the message, the result left undefined.
    Held r = Call("mp_linear_path", {Held(9), Held(1), Held(1), Held(1), Held(0)}, self);
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(errors.Only(), "Trying to assign to a non-existing path.");
}

TEST_F(PathBuiltins, GridPathsFillARealPath) {
    const int32_t g = int32_t(Real("mp_grid_create", {Held(0), Held(0), Held(3), Held(3), Held(10), Held(10)}));
    Call("mp_grid_add_cell", {Held(g), Held(1), Held(0)});
    Call("mp_grid_add_cell", {Held(g), Held(1), Held(1)});
    const int32_t p = int32_t(Real("path_add"));
    EXPECT_EQ(Real("mp_grid_path", {Held(g), Held(p), Held(5), Held(5), Held(25), Held(5), Held(0)}), 1);
    // Down round the wall and up again: start, cell centres, goal.
    EXPECT_EQ(Real("path_get_number", {Held(p)}), 7);
    EXPECT_EQ(Real("path_get_point_y", {Held(p), Held(3)}), 25);
    EXPECT_EQ(Real("path_get_point_x", {Held(p), Held(6)}), 25);
    EXPECT_NEAR(Real("path_get_length", {Held(p)}), 60, 1e-4);
}
