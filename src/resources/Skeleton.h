// Skeleton-animated sprites (sprite kind 2): the sprite's skeleton data
// (`CSkeletonSprite`) and each instance's posed skeleton with its animation
// state (`CSkeletonInstance`), on the skeleton kit of SkeletonKit.h.
//
// A state is posed for a frame: frames convert to times by the game speed
// (version-2 projects) or the room speed, and moving from one frame to the
// next advances the animation by that many frames' time, so that a state
// drawn every step plays at the speed the game runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/SkeletonKit.h"

class CInstance;
class CSprite;
class DataReader;
struct SpriteRect;

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // "dir/name.json": the atlas "dir/name.atlas" and the skeleton
    // "dir/name.json", each from the save area or else the game's files.
    bool LoadFromFile(const char* path);
    bool Load(const char* name, const char* directory);
    // The skeleton text, then the atlas text, then the page image (PNG), in
    // one block; both texts are stored scrambled and are restored in place.
    bool LoadFromData(uint8_t* block, uint32_t jsonLength, uint32_t atlasLength, uint32_t imageLength,
                      int32_t pageWidth, int32_t pageHeight);
    bool IsValid() const { return data != nullptr; }
    void Release();
    ISkeletonData* Data() const { return data; }

    // Drawing (for the instance being drawn, posed at a frame, at a time,
    // an instance's own state, its bounds).
    void Draw(CInstance* inst, int32_t frame, float x, float y, float xscale, float yscale, float angle,
              uint32_t colour, float alpha);
    void DrawFrame(const char* animation, const char* skin, int32_t frame, float x, float y, float xscale,
                   float yscale, float angle, uint32_t colour, float alpha, CInstance* inst);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                  float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstance(struct CSkeletonInstance* state, const char* animation, const char* skin, int32_t frame,
                      float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale, float yscale,
                       float angle);

    // Names for the built-ins' lists; SlotMap adds one new ds_map a slot.
    void AnimationList(int32_t list) const;
    void SkinList(int32_t list) const;
    void SlotMap(int32_t list) const;

private:
    ISkeletonData* data = nullptr;
};

// The restoring key's start: the value the producer of the data files uses.
constexpr uint8_t SKELETON_TEXT_KEY = 0x8F;
// Restores (or, applied the other way, scrambles) a skeleton text in place.
void Skeleton_Unscramble(uint8_t* text, uint32_t length);
void Skeleton_Scramble(uint8_t* text, uint32_t length);

struct CSkeletonInstance {
public:
    explicit CSkeletonInstance(ISkeletonData* data);
    CSkeletonInstance(const CSkeletonInstance& other);
    ~CSkeletonInstance();
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // Animations; a null name on track 0 is the first animation.
    void SetAnimation(const char* name, int32_t track);
    void SetMix(const char* from, const char* to, float seconds);
    void ClearTrack(int32_t track);
    std::string GetAnimationName(int32_t track) const;
    int32_t GetFrameCount(int32_t track) const;
    int32_t GetFrame(int32_t track) const;
    void SetFrame(int32_t track, float frame);
    // Seconds or frames of a named animation; 0 and a warning when unknown.
    float GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrames(const char* name) const;

    // Skins and attachments.
    void SetSkin(const char* name);
    std::string GetSkinName() const;
    void SetAttachment(const char* slot, const char* name, bool searchSpritesOnly);
    std::string GetAttachmentName(const char* slot) const;
    bool FindAttachment(const char* slot, const char* name) const;
    bool AddAttachmentFromSprite(const char* name, int32_t sprite, int32_t frame, float xorigin, float yorigin,
                                 float xscale, float yscale, float angle);

    // Bones into and from ds_maps; false when the bone or map is missing.
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneState(const char* bone, int32_t map);

    // Poses for a frame and placement; with an instance its animation
    // update event runs and events met reach it.
    void Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle, CInstance* inst);
    bool GetBoundingBox(SpriteRect* out, int32_t frame, float x, float y, float xscale, float yscale, float angle);
    bool GetMinMax(float out[4]);
    int32_t GetNumBounds();
    bool GetBounds(int32_t index, std::string* name, std::vector<float>* points);

    // Collisions, each posed first for the pose given.
    struct Placement {
        int32_t frame;
        float x, y, xscale, yscale, angle;
    };
    bool CollidePoint(const Placement& p, float x, float y);
    bool CollideLine(const Placement& p, float x1, float y1, float x2, float y2);
    bool CollideRect(const Placement& p, float x1, float y1, float x2, float y2);
    bool CollideEllipse(const Placement& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool CollideSkeleton(const Placement& p, CSkeletonInstance* other, const Placement& q);
    bool CollideSprite(const Placement& p, CSprite* sprite, const SpriteRect& box, int32_t frame, float x, float y,
                       float xscale, float yscale, float angle);

    void DrawBounds() const;
    void Draw(uint32_t colour, float alpha) const;

    int32_t frame = 0;
    bool drawCollision = false;
    bool dirty = false;
    float baseXScale = 1, baseYScale = 1;

private:
    struct SpriteAttachment {
        std::string name;
    };
    void Init();
    void DeliverEvents(const std::vector<SkeletonEvent>& events, CInstance* inst);

    ISkeletonData* skeletonData;
    ISkeletonPose* pose = nullptr;
    int32_t animation = -1;  // on track 0
    std::vector<SpriteAttachment> attachments;  // made from sprites
};

// Frames a duration of `seconds` lasts at the game's speed.
int32_t Skeleton_FramesOf(float seconds);
// The game's speed for skeleton frames: the game speed of a version-2
// project, else the current room's speed (30 without a room).
double Skeleton_Speed();

// Installs the instance side of the execution core (states made, copied
// and deleted with instances) and the collision tests of skeleton sprites.
void Skeleton_InstallServices();
