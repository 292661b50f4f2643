#include "CollisionFixture.h"

#include <algorithm>
#include <cmath>

#include "vm/CollisionTree.h"
#include "vm/InstanceCommands.h"
#include "vm/Services.h"

namespace {

const MaskSprite SPRITES[TEST_SPRITE_COUNT] = {
    {{0, 0, 15, 15}, 0, 0, 1, false, false},
    {{0, 0, 31, 31}, 16, 16, 1, false, false},
    {{0, 0, 31, 31}, 16, 16, 1, true, false},
    {{0, 0, 15, 15}, 8, 8, 1, false, true},
    {{0, 0, 15, 15}, 0, 0, 3, true, false},
};

bool SpriteOf(int32_t index, MaskSprite* out) {
    if (index < 0 || index >= TEST_SPRITE_COUNT) return false;
    *out = SPRITES[index];
    return true;
}

bool SpriteInfoOf(int32_t index, SpriteInfo* out) {
    if (index < 0 || index >= TEST_SPRITE_COUNT) return false;
    const MaskSprite& s = SPRITES[index];
    *out = SpriteInfo{s.frameCount, s.box.right + 1, s.box.bottom + 1, s.xOrigin, s.yOrigin, false};
    return true;
}

// Pixel (px, py) is solid when its centre lies in the disc of radius 16
// around the placement; unscaled, unrotated sprites only.
bool DiscPixel(const MaskPlacement& at, int32_t px, int32_t py) {
    const double dx = px + 0.5 - at.x, dy = py + 0.5 - at.y;
    return dx * dx + dy * dy <= 16.0 * 16.0;
}

bool MaskPoint(int32_t sprite, const MaskPlacement& at, int32_t px, int32_t py) {
    return sprite != SPR_DISC32 || DiscPixel(at, px, py);
}

bool MaskRectangle(int32_t sprite, const MaskPlacement& at, const MaskRect& r) {
    if (sprite != SPR_DISC32) return true;
    for (int32_t x = std::max(r.left, at.box.left); x <= std::min(r.right, at.box.right); ++x)
        for (int32_t y = std::max(r.top, at.box.top); y <= std::min(r.bottom, at.box.bottom); ++y)
            if (DiscPixel(at, x, y)) return true;
    return false;
}

bool MaskMasks(int32_t a, const MaskPlacement& at, int32_t b, const MaskPlacement& bt) {
    const MaskRect r = {std::max(at.box.left, bt.box.left), std::max(at.box.top, bt.box.top),
                        std::min(at.box.right, bt.box.right), std::min(at.box.bottom, bt.box.bottom)};
    for (int32_t x = r.left; x <= r.right; ++x)
        for (int32_t y = r.top; y <= r.bottom; ++y)
            if ((a != SPR_DISC32 || DiscPixel(at, x, y)) && (b != SPR_DISC32 || DiscPixel(bt, x, y))) return true;
    return false;
}

bool MaskLine(int32_t sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (sprite != SPR_DISC32) return true;
    const int32_t steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int32_t i = 0; i <= steps; ++i) {
        const double t = steps ? double(i) / steps : 0;
        if (DiscPixel(at, int32_t(std::lround(x1 + t * (x2 - x1))), int32_t(std::lround(y1 + t * (y2 - y1)))))
            return true;
    }
    return false;
}

int32_t s_NextId = 500000;

CInstance* CreateInRoom(CRoom*, float x, float y, int32_t object) {
    CInstance* inst = new CInstance(x, y, s_NextId++, object, true);
    Instance_AddToIdTable(inst);
    InstanceList_InsertByDepth(&g_CurrentRoom->active, inst);
    Collision_AddInstance(inst);
    return inst;
}

CInstance* CreateAtDepth(CRoom* room, float x, float y, int32_t depth, int32_t object) {
    CInstance* inst = CreateInRoom(room, x, y, object);
    inst->depth = static_cast<float>(depth);
    return inst;
}

int32_t s_Destroyed = 0;

}  // namespace

void CollisionTest::SetUp() {
    VmTest::SetUp();
    Commands_InstallServices();
    g_ResourceServices.spriteInfo = SpriteInfoOf;
    g_CollisionMaskServices = CollisionMaskServices{};
    g_CollisionMaskServices.sprite = SpriteOf;
    g_CollisionMaskServices.point = MaskPoint;
    g_CollisionMaskServices.rectangle = MaskRectangle;
    g_CollisionMaskServices.ellipse = MaskRectangle;
    g_CollisionMaskServices.line = MaskLine;
    g_CollisionMaskServices.masks = MaskMasks;
    g_RoomServices = RoomServices{};
    g_RoomServices.createInstance = CreateInRoom;
    g_RoomServices.createInstanceAtDepth = CreateAtDepth;
    s_Destroyed = 0;
    g_RoomServices.destroyedCount = &s_Destroyed;
    g_CollisionIntegerMode = false;
    Collision_DeleteTree();
}

void CollisionTest::TearDown() {
    Instance_DeleteAll();
    Collision_ResetTree();
    Collision_DeleteTree();
    g_CollisionMaskServices = CollisionMaskServices{};
    g_RoomServices = RoomServices{};
    g_CollisionIntegerMode = false;
    VmTest::TearDown();
}

void CollisionTest::SetTreeMode(bool on) {
    g_GameInfo.collisionTree = on;
    if (on) Collision_RebuildTree();
    else Collision_DeleteTree();
}

CInstance* CollisionTest::Make(int32_t object, float x, float y, int32_t sprite) {
    CInstance* inst = Spawn(object, x, y);
    inst->SetSpriteIndex(sprite);
    inst->xprevious = x;
    inst->yprevious = y;
    Collision_AddInstance(inst);
    return inst;
}
