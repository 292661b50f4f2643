#include "GameFixture.h"
#include <cmath>

#include "runner/Random.h"
#include "vm/Instance.h"

namespace {

using MotionTest = GameTest;

struct Geometry {
    const char* name;
    std::vector<double> args;
    double expected;
};

TEST_F(MotionTest, GeometryTests) {
    const Geometry cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 10, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 0, 0, 10}, 0},  // x1 > x2 holds no point
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},  // the first corner
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},  // on the edge opposite it
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {20, 2, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.1, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 2, 2, 5, 5}, 2},  // the destination inside the source
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},  // touching at an edge
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_rectangle", {10, 10, 0, 0, -5, -5, 20, 20}, 1},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {-10, -10, 20, 20, 0, 0, 10, 0, 0, 10}, 0},  // the triangle inside: 0
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 0, 0, 5}, 2},
        {"rectangle_in_circle", {6, 6, 10, 10, 0, 0, 5}, 0},
    };
    for (const Geometry& g : cases) {
        std::vector<Held> held;
        for (double a : g.args) held.emplace_back(a);
        Held r;
        switch (held.size()) {
            case 5: r = Call(g.name, {held[0], held[1], held[2], held[3], held[4]}); break;
            case 6: r = Call(g.name, {held[0], held[1], held[2], held[3], held[4], held[5]}); break;
            case 7: r = Call(g.name, {held[0], held[1], held[2], held[3], held[4], held[5], held[6]}); break;
            case 8:
                r = Call(g.name, {held[0], held[1], held[2], held[3], held[4], held[5], held[6], held[7]});
                break;
            default:
                r = Call(g.name,
                         {held[0], held[1], held[2], held[3], held[4], held[5], held[6], held[7], held[8], held[9]});
                break;
        }
        EXPECT_EQ(r.Real(), g.expected) << g.name;
    }
}

TEST_F(MotionTest, MovesOfTheCallingInstance) {
    CInstance* self = Make(OBJ_UNIT, -1, 100);
    Call("move_wrap", {Held(1), Held(0), Held(0)}, self);
    EXPECT_EQ(self->x, 640 - 1);
    Call("motion_set", {Held(450), Held(3)}, self);
    EXPECT_EQ(self->direction, 90);
    EXPECT_EQ(self->vspeed, -3);
    Call("motion_add", {Held(0), Held(3)}, self);
    EXPECT_EQ(self->direction, 45);
    self->SetPosition(32.0004f, 64);
    EXPECT_EQ(Real("place_snapped", {Held(32), Held(32)}, self), 1);
    self->SetPosition(33, 64);
    EXPECT_EQ(Real("place_snapped", {Held(32), Held(32)}, self), 0);
    EXPECT_EQ(Real("place_snapped", {Held(0), Held(32)}, self), 1);
    // Random free places on the grid of the narrowed range, x drawn first.
    Make(OBJ_WALL, 300, 300);
    for (int i = 0; i < 20; ++i) {
        Call("move_random", {Held(32), Held(32)}, self);
        EXPECT_EQ(std::fmod(self->x, 32.0f), 0);
        EXPECT_EQ(std::fmod(self->y, 32.0f), 0);
        EXPECT_GE(self->x, 0);
        EXPECT_LE(self->x, 640 - 16);
    }
    // A room full of solid walls: the instance stays after its tries.
    for (int x = 0; x < 640; x += 16)
        for (int y = 0; y < 480; y += 16) Make(OBJ_WALL, float(x), float(y));
    self->SetPosition(1000, 1000);
    Random_SetSeed(9);
    Call("action_move_random", {Held(0), Held(0)}, self);
    EXPECT_EQ(self->x, 1000);
    Call("path_start", {Held(7), Held(4), Held(0), Held(1)}, self);
    EXPECT_EQ(self->pathIndex, -1);  // no such path
    Call("move_contact_solid", {Held(0), Held(5)}, self);
    EXPECT_EQ(self->x, 1005);
    Call("move_towards_point", {Held(1005), Held(1100), Held(2)}, self);
    EXPECT_EQ(self->direction, 270);
    EXPECT_EQ(self->speed, 2);
}

}  // namespace
