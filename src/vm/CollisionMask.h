// What the collision tests ask of the sprites and skeleton animations that
// serve as collision masks, and the two options that change their
// arithmetic.
//
// The per-pixel and per-shape tests belong to the resources; the resources
// fill this table at start-up. Without them no sprite exists, so instances
// have the one-pixel box at their position and never pass a mask test.
#pragma once

#include <cstdint>

class CInstance;
struct CSkeletonInstance;

struct MaskRect {
    int32_t left, top, right, bottom;  // inclusive pixels
};

// What the tests read of a mask sprite.
struct MaskSprite {
    MaskRect box;  // the sprite's bounding box
    int32_t xOrigin, yOrigin;
    int32_t frameCount;
    bool precise;      // per-pixel masks
    bool rotatedRect;  // exact tests of the rotated box
};

// Placement of a mask: frame, position (whole pixels, or the exact position
// for mask-against-mask tests in tree mode without the integer option),
// scales, angle (degrees) and the instance's box.
struct MaskPlacement {
    int32_t frame;
    float x, y;
    float xscale, yscale, angle;
    MaskRect box;
};

struct CollisionMaskServices {
    bool (*sprite)(int32_t index, MaskSprite* out);  // false: no such sprite
    bool (*point)(int32_t sprite, const MaskPlacement& at, int32_t px, int32_t py);
    bool (*rectangle)(int32_t sprite, const MaskPlacement& at, const MaskRect& r);
    bool (*ellipse)(int32_t sprite, const MaskPlacement& at, const MaskRect& r);
    bool (*line)(int32_t sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool (*masks)(int32_t sprite, const MaskPlacement& at, int32_t otherSprite, const MaskPlacement& otherAt);

    // Skeleton animations: the box of the pose of (frame, x, y, scales,
    // angle) with the instance published as the current one, and the shape
    // tests. Null: no skeleton sprites.
    bool (*skeletonBox)(CInstance* inst, MaskRect* out);
    bool (*skeletonPoint)(CInstance* inst, float px, float py);
    bool (*skeletonRectangle)(CInstance* inst, const MaskRect& r);
    bool (*skeletonEllipse)(CInstance* inst, const MaskRect& r);
    bool (*skeletonLine)(CInstance* inst, float x1, float y1, float x2, float y2);
    bool (*skeletonCollide)(CInstance* inst, CInstance* other);
    bool (*skeletonCollideSprite)(CInstance* inst, int32_t sprite, const MaskPlacement& at);
};
extern CollisionMaskServices g_CollisionMaskServices;

// The integer-collision option of the options chunk (set whenever the
// version-2 project flag is): boxes round instead of truncating in tree
// mode. The tree option itself is g_GameInfo.collisionTree.
extern bool g_CollisionIntegerMode;

// The mask sprite of an instance: its mask when it has one, else its sprite;
// false when neither names a sprite.
bool Collision_MaskSprite(const CInstance* inst, int32_t* index, MaskSprite* out);
