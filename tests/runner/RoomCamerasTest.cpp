// The runner's cameras: made from ROOM chunk view entries, reset with a
// default camera when the rooms are read again, and the corners of a view's
// camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/Camera.h"
#include "runner/DataFile.h"
#include "runner/FrameServices.h"
#include "runner/RoomCameras.h"
#include "runner/RoomClass.h"
#include "vm/Room.h"

namespace {

class RoomCameras : public ::testing::Test {
protected:
    void SetUp() override {
        RoomCameras_Install();
        CameraManager_Clear();
    }
    void TearDown() override {
        CameraManager_Clear();
        g_CurrentRoom = nullptr;
        g_FrameServices = FrameServices{};
        g_CameraServices = CameraServices{};
    }
};

TEST_F(RoomCameras, ViewEntriesMakeCamerasWithTheirFields) {
    const int32_t fields[14] = {1, 100, 50, 320, 240, 0, 0, 640, 480, 32, 24, 4, 5, 7};
    std::vector<uint8_t> bytes(8 + ROOM_VIEW_ENTRY_BYTES);
    std::memcpy(bytes.data() + 8, fields, sizeof fields);
    DataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
    const int32_t id = g_FrameServices.cameraFromView(image, 8);
    CCamera* c = Camera_Find(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->viewX, 100);
    EXPECT_EQ(c->viewHeight, 240);
    EXPECT_EQ(c->borderX, 32);
    EXPECT_EQ(c->borderY, 24);
    EXPECT_EQ(c->speedX, 4);
    EXPECT_EQ(c->speedY, 5);
    EXPECT_EQ(c->target, 7);
    EXPECT_EQ(c->is2D, 1);
    // An entry running past the end of the file makes none.
    EXPECT_EQ(g_FrameServices.cameraFromView(image, 12), -1);

    const int32_t clone = g_FrameServices.cameraClone(id);
    ASSERT_NE(Camera_Find(clone), nullptr);
    EXPECT_EQ(Camera_Find(clone)->viewX, 100);
    g_FrameServices.cameraDestroy(clone);
    EXPECT_EQ(Camera_Find(clone), nullptr);

    // Reading the rooms again starts from a single default camera.
    g_FrameServices.camerasReset();
    EXPECT_EQ(g_CameraManager.count, 1);
    ASSERT_NE(Camera_Find(Camera_DefaultId), nullptr);
    EXPECT_EQ(Camera_Find(Camera_DefaultId)->viewX, 0);
}

TEST_F(RoomCameras, ViewCornersAreThoseOfItsCamerasArea) {
    CRoom room;
    room.width = 2000;
    room.height = 1000;
    g_CurrentRoom = &room;
    float corners[8];
    room.views[1].cameraId = -1;
    EXPECT_FALSE(RoomCameras_ViewCorners(1, corners));
    room.views[1].cameraId = Camera_CreateFromView(100, 50, 320, 240, -1, -1, 0, 0, -1)->id;
    ASSERT_TRUE(RoomCameras_ViewCorners(1, corners));
    const float expected[8] = {100, 50, 420, 50, 420, 290, 100, 290};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(corners[i], expected[i], 0.01) << i;

    // A camera moved by the scripts is rebuilt first.
    CCamera* c = Camera_Find(room.views[1].cameraId);
    c->viewX = 0;
    c->dirty = 1;
    ASSERT_TRUE(RoomCameras_ViewCorners(1, corners));
    EXPECT_NEAR(corners[0], 0, 0.01);
    EXPECT_NEAR(corners[2], 320, 0.01);
}

TEST_F(RoomCameras, EachRoomGetsAScriptInstance) {
    g_FrameServices.camerasStartRoom(nullptr);
    EXPECT_NE(g_CameraManager.scriptInstance, nullptr);
    g_FrameServices.camerasEndRoom();
    EXPECT_EQ(g_CameraManager.scriptInstance, nullptr);
}

}  // namespace
