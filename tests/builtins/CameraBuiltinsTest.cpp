// The camera and view built-ins: the answer -1 of failed calls, the count
// check with each built-in's own text, the optional arguments of
// camera_create_view, the 16-entry matrices, and the views of the current
// room by index.
#include "BuiltinTest.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "gfx/Camera.h"
#include "vm/Room.h"

namespace {

class CameraBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        CameraBuiltins_Register();
        CameraManager_Clear();
    }
    void TearDown() override {
        CameraManager_Clear();
        g_CurrentRoom = nullptr;
        BuiltinTest::TearDown();
    }
    // A real array of one row.
    static Held Row(int n) {
        Held a;
        for (int i = n - 1; i >= 0; --i) Value_SetReal(Array_Write2D(&a.v, i), i);
        return a;
    }
};

TEST_F(CameraBuiltins, WrongCountsShowTheirTextAndChangeNothing) {
    const double id = Real("camera_create");
    ASSERT_GE(id, 0);
    EXPECT_EQ(Real("camera_set_view_pos", {Held(id), Held(5)}), -1);
    EXPECT_EQ(errors.Only(), "camera_set_view_pos() - wrong number of arguments");
    EXPECT_EQ(Real("camera_get_view_x", {Held(id)}), 0);
    errors.Clear();
    EXPECT_EQ(Real("camera_create", {Held(1)}), -1);
    EXPECT_EQ(errors.Only(), "camera_create() - doesn't take any arguments");
    errors.Clear();
    EXPECT_EQ(Real("camera_create_view", {Held(0), Held(0), Held(10)}), -1);
    EXPECT_EQ(errors.Only(), "camera_create_view() - must have at least 4 arguments");
}

TEST_F(CameraBuiltins, CreateViewTakesItsOptionalArgumentsInOrder) {
    const double id = Real("camera_create_view", {Held(10), Held(20), Held(320), Held(240), Held(30)});
    EXPECT_EQ(Real("camera_get_view_angle", {Held(id)}), 30);
    EXPECT_EQ(Real("camera_get_view_target", {Held(id)}), -1);
    EXPECT_EQ(Real("camera_get_view_speed_x", {Held(id)}), -1);
    EXPECT_EQ(Real("camera_get_view_speed_y", {Held(id)}), -1);
    EXPECT_EQ(Real("camera_get_view_border_x", {Held(id)}), 0);
    EXPECT_EQ(Real("camera_get_view_width", {Held(id)}), 320);
    // Setters of the area make the camera rebuild its matrices; speeds do not.
    CCamera* c = Camera_Find(static_cast<int32_t>(id));
    ASSERT_NE(c, nullptr);
    c->dirty = 0;
    Call("camera_set_view_speed", {Held(id), Held(4), Held(5)});
    EXPECT_EQ(c->dirty, 0);
    Call("camera_set_view_pos", {Held(id), Held(7), Held(8)});
    EXPECT_EQ(c->dirty, 1);
    EXPECT_EQ(Real("camera_get_view_y", {Held(id)}), 8);
}

TEST_F(CameraBuiltins, DestroyedCamerasAnswerMinusOne) {
    const double id = Real("camera_create");
    Call("camera_apply", {Held(id)});
    Call("camera_destroy", {Held(id)});
    EXPECT_EQ(Real("camera_get_view_x", {Held(id)}), -1);
    EXPECT_EQ(Real("camera_get_active"), -1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(CameraBuiltins, MatricesTravelAsSixteenReals) {
    const double id = Real("camera_create");
    Held m = Row(16);
    Call("camera_set_view_mat", {Held(id), m});
    Held back = Call("camera_get_view_mat", {Held(id)});
    ASSERT_EQ(back.Kind(), VALUE_ARRAY);
    ASSERT_EQ(back.v.arr->rows[0].length, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.v.arr->rows[0].values[i].real, i);
    EXPECT_TRUE(errors.Messages().empty());
    // Both setters name the view setter in their messages.
    Call("camera_set_proj_mat", {Held(id), Row(15)});
    EXPECT_EQ(errors.Only(), "camera_set_view_mat() - must be 16 entries in array");
    errors.Clear();
    Call("camera_set_proj_mat", {Held(id), Held(3)});
    EXPECT_EQ(errors.Only(), "camera_set_view_mat() - array invalid (has it been created properly?)");
    Held proj = Call("camera_get_proj_mat", {Held(id)});
    EXPECT_EQ(proj.v.arr->rows[0].values[0].real, 1);  // still the identity
}

TEST_F(CameraBuiltins, ViewsOfTheCurrentRoomByIndex) {
    CRoom room;
    g_CurrentRoom = &room;
    room.views[0].xport = 17;
    room.views[3].wport = 640;
    EXPECT_EQ(Real("view_get_xport", {Held(9)}), 17);  // outside 0-7: view 0
    EXPECT_EQ(Real("view_get_wport", {Held(3)}), 640);
    Call("view_set_hport", {Held(3), Held(2.5)});
    EXPECT_EQ(room.views[3].hport, 2);  // halves go to the even integer
    Call("view_set_visible", {Held(3), Held(0.6)});
    EXPECT_TRUE(room.views[3].visible);
    Call("view_set_camera", {Held(-4), Held(5)});
    EXPECT_EQ(Real("view_get_camera", {Held(0)}), 5);
}

}  // namespace
