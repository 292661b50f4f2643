#include <string>
#include <vector>

#include "GameFixture.h"
#include "builtins/MotionGrid.h"
#include "builtins/MotionPlanning.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {

class GridTest : public GameTest {
protected:
    void TearDown() override {
        MotionGrid_FreeAll();
        GameTest::TearDown();
    }
    // Cells of the grid as rows of '#' (blocked) and '.' (free).
    static std::string Picture(const CGrid* g) {
        std::string s;
        for (int32_t r = 0; r < g->rows; ++r) {
            for (int32_t c = 0; c < g->columns; ++c) s += g->GetCell(c, r) == -1 ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    static std::vector<GridPoint> Path(CGrid* g, int xs, int ys, int xg, int yg, bool diagonal) {
        std::vector<GridPoint> points;
        EXPECT_TRUE(g->FindPath(xs, ys, xg, yg, diagonal, &points));
        return points;
    }
};

TEST_F(GridTest, CellsRectanglesAndTheTable) {
    const int32_t id = int32_t(Real("mp_grid_create", {Held(0), Held(0), Held(4), Held(3), Held(10), Held(10)}));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Real("mp_grid_create", {Held(0), Held(0), Held(1), Held(1), Held(10), Held(10)}), 1);
    Call("mp_grid_add_cell", {Held(id), Held(3), Held(2)});
    Call("mp_grid_add_cell", {Held(id), Held(4), Held(0)});  // outside: ignored
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(id), Held(3), Held(2)}), -1);
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(id), Held(0), Held(0)}), 0);
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(id), Held(-1), Held(0)}), -1);
    Call("mp_grid_clear_cell", {Held(id), Held(3), Held(2)});
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(id), Held(3), Held(2)}), 0);
    // Corners in any order give the same block; a rectangle partly left of
    // the grid starts at column 0 (division truncates toward zero).
    Call("mp_grid_add_rectangle", {Held(id), Held(25), Held(19), Held(-15), Held(5)});
    CGrid* g = MotionGrid_Get(id);
    EXPECT_EQ(Picture(g), "###.\n###.\n....\n");
    Call("mp_grid_clear_all", {Held(id)});
    Call("mp_grid_add_rectangle", {Held(id), Held(-15), Held(5), Held(25), Held(19)});
    EXPECT_EQ(Picture(g), "###.\n###.\n....\n");
    Call("mp_grid_clear_rectangle", {Held(id), Held(10), Held(0), Held(10), Held(1000)});
    EXPECT_EQ(Picture(g), "#.#.\n#.#.\n....\n");
    // Destroyed: every operation does nothing, the slot is reused.
    Call("mp_grid_destroy", {Held(id)});
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(id), Held(0), Held(0)}), -1);
    Call("mp_grid_add_cell", {Held(id), Held(0), Held(0)});
    Call("mp_grid_draw", {Held(id)});
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(99), Held(0), Held(0)}), -1);
    EXPECT_EQ(Real("mp_grid_create", {Held(0), Held(0), Held(2), Held(2), Held(8), Held(8)}), 0);
    // Bad sizes: negative counts give an empty grid, zero cell sizes count
    // as 1, a grid too large to hold is refused.
    const int32_t empty = int32_t(Real("mp_grid_create", {Held(0), Held(0), Held(-3), Held(5), Held(0), Held(0)}));
    Call("mp_grid_add_rectangle", {Held(empty), Held(0), Held(0), Held(100), Held(100)});
    EXPECT_EQ(Real("mp_grid_get_cell", {Held(empty), Held(0), Held(0)}), -1);
    EXPECT_EQ(MotionGrid_Get(empty)->cellWidth, 1);
    EXPECT_EQ(Real("mp_grid_create", {Held(0), Held(0), Held(100000), Held(100000), Held(1), Held(1)}), -1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(GridTest, InstancesBlockTheCellsUnderTheirBoxes) {
    const int32_t id = int32_t(Real("mp_grid_create", {Held(0), Held(0), Held(5), Held(5), Held(10), Held(10)}));
    Make(OBJ_WALL, 12, 12);  // box 12..27
    CInstance* gone = Make(OBJ_WALL, 40, 40);
    gone->marked = 1;
    Make(OBJ_UNIT, 0, 40);
    Call("mp_grid_add_instances", {Held(id), Held(OBJ_WALL), Held(1)});
    EXPECT_EQ(Picture(MotionGrid_Get(id)), ".....\n.##..\n.##..\n.....\n.....\n");
    Call("mp_grid_add_instances", {Held(id), Held(OBJ_UNIT), Held(0)});
    EXPECT_EQ(Picture(MotionGrid_Get(id)), ".....\n.##..\n.##..\n.....\n##...\n");
}

TEST_F(GridTest, PathsRunBreadthFirstWithoutCuttingCorners) {
    CGrid* g = MotionGrid_Get(MotionGrid_Create(0, 0, 3, 3, 10, 10));
    EXPECT_EQ(Path(g, 5, 5, 25, 5, false), (std::vector<GridPoint>{{5, 5}, {15, 5}, {25, 5}}));
    EXPECT_EQ(Path(g, 2, 3, 25, 25, true), (std::vector<GridPoint>{{2, 3}, {15, 15}, {25, 25}}));
    EXPECT_EQ(Path(g, 5, 5, 7, 8, true), (std::vector<GridPoint>{{5, 5}, {7, 8}}));
    // A blocked cell beside the diagonal forbids it.
    g->AddCell(1, 0);
    EXPECT_EQ(Path(g, 5, 5, 15, 15, true), (std::vector<GridPoint>{{5, 5}, {5, 15}, {15, 15}}));
    // Around a wall.
    g->AddCell(1, 1);
    EXPECT_EQ(Path(g, 5, 5, 25, 5, false),
              (std::vector<GridPoint>{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {25, 15}, {25, 5}}));
    // No way, a blocked end, or an end outside the grid: false, the points
    // untouched; the search leaves no marks behind.
    g->AddCell(1, 2);
    std::vector<GridPoint> points{{1, 1}};
    EXPECT_FALSE(g->FindPath(5, 5, 25, 5, true, &points));
    EXPECT_FALSE(g->FindPath(15, 5, 5, 5, true, &points));
    EXPECT_FALSE(g->FindPath(5, 5, 30, 5, true, &points));
    EXPECT_FALSE(g->FindPath(-1, 5, 5, 5, true, &points));
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(Picture(g), ".#.\n.#.\n.#.\n");
}

TEST_F(GridTest, QueueGrowsOnALargeOpenGrid) {
    CGrid* g = MotionGrid_Get(MotionGrid_Create(0, 0, 200, 200, 1, 1));
    std::vector<GridPoint> points;
    ASSERT_TRUE(g->FindPath(0, 0, 199, 199, false, &points));
    EXPECT_EQ(points.size(), 399u);  // 398 steps: start, 397 centres, goal
    ASSERT_TRUE(g->FindPath(0, 0, 199, 199, true, &points));
    EXPECT_EQ(points.size(), 200u);
}

std::vector<float> g_Written;
int32_t g_WrittenPath = -1;
bool PathLength(int32_t path, double* length) {
    *length = 0;
    return path == 3;
}
void SetPoints(int32_t path, const float* xy, int32_t count) {
    g_WrittenPath = path;
    g_Written.assign(xy, xy + 2 * count);
}

TEST_F(GridTest, GridPathFillsAnExistingPath) {
    Real("mp_grid_create", {Held(0), Held(0), Held(2), Held(1), Held(10), Held(10)});
    Held result = Call("mp_grid_path", {Held(0), Held(3), Held(5), Held(5), Held(15), Held(5), Held(0)});
    EXPECT_EQ(result.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(errors.Only(), "Trying to assign to a non-existing path.");
    g_ResourceServices.pathLength = PathLength;
    g_ResourceServices.pathSetPoints = SetPoints;
    EXPECT_EQ(Real("mp_grid_path", {Held(0), Held(3), Held(5), Held(5), Held(15), Held(5), Held(0)}), 1);
    EXPECT_EQ(g_WrittenPath, 3);
    EXPECT_EQ(g_Written, (std::vector<float>{5, 5, 15, 5}));
    EXPECT_EQ(Real("mp_grid_path", {Held(7), Held(3), Held(5), Held(5), Held(15), Held(5), Held(0)}), 0);
    // The ends are room coordinates with their fractions: the path keeps
    // them, and a point a fraction left of or below the grid is outside it.
    const int32_t shifted = int32_t(Real("mp_grid_create", {Held(100), Held(0), Held(2), Held(1), Held(10), Held(10)}));
    struct Ends {
        int32_t grid;
        double xs, ys, xg, yg;
        std::vector<float> written;  // empty: no way
    } ends[] = {
        {shifted, 100.5, 5.25, 119.75, 9.5, {100.5f, 5.25f, 119.75f, 9.5f}},
        {shifted, 119.5, 5, 100.25, 0, {119.5f, 5, 100.25f, 0}},
        {shifted, 99.5, 5, 115, 5, {}},
        {shifted, 105, 5, 120, 5, {}},
        {0, -0.5, 5, 15, 5, {}},
        {0, 5, 5, 15, 9.75, {5, 5, 15, 9.75f}},
        {0, 5, 5, 15, 10.25, {}},
    };
    for (const Ends& e : ends) {
        SCOPED_TRACE(testing::Message() << e.grid << ": " << e.xs << ", " << e.ys << " to " << e.xg << ", " << e.yg);
        g_Written.clear();
        EXPECT_EQ(Real("mp_grid_path", {Held(e.grid), Held(3), Held(e.xs), Held(e.ys), Held(e.xg), Held(e.yg), Held(0)}),
                  e.written.empty() ? 0 : 1);
        EXPECT_EQ(g_Written, e.written);
    }
    errors.Clear();
    Call("mp_grid_path", {Held(0), Held(4), Held(5), Held(5), Held(15), Held(5), Held(0)});
    EXPECT_EQ(errors.Only(), "Trying to assign to a non-existing path.");
}

TEST_F(GridTest, CopiesIntoADsGridOfTheSameSize) {
    const int32_t id = int32_t(Real("mp_grid_create", {Held(0), Held(0), Held(3), Held(2), Held(10), Held(10)}));
    Call("mp_grid_add_cell", {Held(id), Held(2), Held(1)});
    const Held ds = Call("ds_grid_create", {Held(3), Held(2)});
    Call("ds_grid_set", {ds, Held(0), Held(0), Held(5)});
    Call("mp_grid_to_ds_grid", {Held(id), ds});
    EXPECT_EQ(Real("ds_grid_get", {ds, Held(2), Held(1)}), -1);
    EXPECT_EQ(Real("ds_grid_get", {ds, Held(0), Held(0)}), 0);
    const Held small = Call("ds_grid_create", {Held(2), Held(2)});
    Call("mp_grid_to_ds_grid", {Held(id), small});
    EXPECT_EQ(errors.Only(), "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    errors.Clear();
    Call("mp_grid_to_ds_grid", {Held(id + 5), ds});
    EXPECT_EQ(errors.Only(), "Invalid source or destination grid");
}

TEST_F(GridTest, StepBuiltinsAnswerWhetherTheGoalWasReached) {
    CInstance* self = Make(OBJ_UNIT, 0, 0);
    Make(OBJ_WALL, 40, 0);
    EXPECT_EQ(Real("mp_linear_step", {Held(100), Held(0), Held(10), Held(0)}, self), 0);
    EXPECT_EQ(self->x, 10);
    EXPECT_EQ(Real("mp_linear_step", {Held(15), Held(0), Held(10), Held(0)}, self), 1);
    EXPECT_EQ(self->x, 15);
    // The object form is blocked by that object only.
    EXPECT_EQ(Real("mp_linear_step_object", {Held(100), Held(0), Held(10), Held(OBJ_SOLDIER)}, self), 0);
    EXPECT_EQ(self->x, 25);
    EXPECT_EQ(Real("mp_potential_step_object", {Held(28), Held(0), Held(10), Held(OBJ_WALL)}, self), 1);
    EXPECT_EQ(self->x, 25);
    EXPECT_EQ(Real("mp_potential_step", {Held(25), Held(0), Held(10), Held(1)}, self), 1);
    Call("mp_potential_settings", {Held(0), Held(45), Held(0.5), Held(0)});
    EXPECT_EQ(g_PotentialSettings.maxRotation, 1);
    EXPECT_EQ(g_PotentialSettings.rotationStep, 45);
    EXPECT_EQ(g_PotentialSettings.lookAhead, 1);
    EXPECT_FALSE(g_PotentialSettings.turnOnSpot);
    g_PotentialSettings = PotentialSettings{};
}

}  // namespace
