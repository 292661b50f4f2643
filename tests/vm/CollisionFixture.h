// The test game with the collision code installed, a room service that
// makes instances the way the room does, and a small sprite table in code:
// rectangle masks, and a precise round mask whose per-pixel test is the
// inscribed disc.
#pragma once

#include "TestGame.h"
#include "vm/CollisionMask.h"

enum TestSprite : int32_t {
    SPR_BLOCK16 = 0,  // 16 x 16, origin 0, 0
    SPR_CENTRED32,    // 32 x 32, origin 16, 16
    SPR_DISC32,       // 32 x 32, origin 16, 16, precise: the inscribed disc
    SPR_ROTATED16,    // 16 x 16, origin 8, 8, rotated-box tests
    SPR_ANIMATED,     // 16 x 16, three frames, precise
    TEST_SPRITE_COUNT
};

class CollisionTest : public VmTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Tree mode on or off, the tree rebuilt from the room.
    void SetTreeMode(bool on);
    CInstance* Make(int32_t object, float x, float y, int32_t sprite);
};
