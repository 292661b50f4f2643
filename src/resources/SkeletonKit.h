// The skeleton-animation kit that skeleton sprites stand on, behind the
// runtime's own interface: reading atlas and skeleton texts, posing a
// skeleton from animation tracks, skins and slot attachments, bounding
// polygons and their tests, and the textured triangles of a posed skeleton.
//
// The runtime holds everything else: which files are read and how, the
// records of sprites and instances, frame counts, the posing order, events,
// the built-ins and their messages. No kit is built into this runtime; with
// none installed every skeleton fails to load as a missing one does, and
// instances never get a skeleton state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DeviceTexture;

// A bone's set-up values and its posed state, by the keys of the bone maps.
struct SkeletonBoneData {
    float length, x, y, angle, xscale, yscale;
    std::string parent;
};
struct SkeletonBoneState {
    float x, y, angle, xscale, yscale;
    float worldX, worldY, worldAngleX, worldAngleY, worldScaleX, worldScaleY, appliedAngle, worldSignX, worldSignY;
    std::string parent;  // empty for the root
};

// The textured triangles of one slot's attachment: positions and texture
// coordinates, three vertices a triangle, and the slot's colour (0..1).
struct SkeletonTriangles {
    DeviceTexture* texture;
    std::vector<float> xyuv;  // x, y, u, v per vertex
    float r, g, b, a;
};

// An animation event met while a pose advanced.
struct SkeletonEvent {
    std::string name;
    int32_t track;
    int32_t intValue;
    float floatValue;
    std::string stringValue;
};

// Page images of an atlas: the kit asks for each page by name.
struct SkeletonPageSource {
    // A texture index for the page, with its size; -1 when it cannot be made.
    int32_t (*make)(void* context, const char* pageName, int32_t* width, int32_t* height);
    void* context;
};

class ISkeletonPose {
public:
    virtual ~ISkeletonPose() = default;

    // Tracks and animations (animations by their index in the data).
    virtual void SetAnimation(int32_t track, int32_t animation, bool loop) = 0;
    virtual int32_t TrackAnimation(int32_t track) const = 0;  // -1 none
    virtual int32_t TrackCount() const = 0;
    virtual float TrackTime(int32_t track) const = 0;
    virtual void SetTrackTime(int32_t track, float seconds) = 0;
    virtual void ClearTrack(int32_t track) = 0;
    virtual void SetMix(int32_t from, int32_t to, float seconds) = 0;
    virtual void CopyMixes(const ISkeletonPose& other) = 0;
    // Advances the tracks (events met go to `events`) and applies them.
    virtual void Advance(float seconds, std::vector<SkeletonEvent>* events) = 0;

    // Skins and slots; a null skin name is the default skin.
    virtual bool SetSkin(const char* name) = 0;
    virtual const char* SkinName() const = 0;  // null without a skin
    virtual void SetSlotsToSetupPose() = 0;
    virtual int32_t FindSlot(const char* name) const = 0;  // -1
    // The attachment a slot shows (null: none); setting a null name empties
    // the slot. False when no attachment of that name exists for the slot.
    virtual const char* SlotAttachment(int32_t slot) const = 0;
    virtual bool SetSlotAttachment(int32_t slot, const char* name) = 0;
    // Whether the current skin, or else any skin, has the attachment.
    virtual bool HasAttachment(int32_t slot, const char* name, bool anySkin) const = 0;
    // A region attachment drawn from a rectangle of a texture, added to the
    // default skin under `name`.
    virtual bool AddRegionAttachment(const char* name, int32_t texture, float u0, float v0, float u1, float v1,
                                     float width, float height, float x, float y, float xscale, float yscale,
                                     float angle) = 0;

    // The skeleton's placement and root bone.
    virtual void SetPosition(float x, float y) = 0;
    virtual float X() const = 0;
    virtual float Y() const = 0;
    virtual void SetFlip(bool x, bool y) = 0;
    virtual void SetRoot(float xscale, float yscale, float rotation) = 0;
    virtual void GetRoot(float* xscale, float* yscale, float* rotation) const = 0;
    virtual void UpdateWorld() = 0;

    // Bones.
    virtual bool GetBoneState(const char* bone, SkeletonBoneState* out) const = 0;
    virtual bool SetBoneState(const char* bone, const float* values, const bool* present) = 0;  // x y angle xs ys

    // Bounding polygons, updated with the world transform.
    virtual void UpdateBounds() = 0;
    virtual int32_t BoundsCount() const = 0;
    virtual const char* BoundsName(int32_t i) const = 0;
    virtual const std::vector<float>& BoundsPolygon(int32_t i) const = 0;  // x, y pairs
    virtual bool BoundsBox(float* minX, float* minY, float* maxX, float* maxY) const = 0;
    virtual bool ContainsPoint(float x, float y) const = 0;
    virtual bool CrossesLine(float x1, float y1, float x2, float y2) const = 0;

    // The posed attachments in draw order.
    virtual void Triangles(std::vector<SkeletonTriangles>* out) const = 0;
};

class ISkeletonData {
public:
    virtual ~ISkeletonData() = default;
    virtual int32_t AnimationCount() const = 0;
    virtual const char* AnimationName(int32_t i) const = 0;
    virtual float AnimationDuration(int32_t i) const = 0;  // seconds
    virtual int32_t FindAnimation(const char* name) const = 0;  // -1
    virtual int32_t SkinCount() const = 0;
    virtual const char* SkinName(int32_t i) const = 0;
    virtual const char* DefaultSkinName() const = 0;  // null: no default skin
    virtual int32_t SlotCount() const = 0;
    virtual const char* SlotName(int32_t i) const = 0;
    virtual const char* SlotBone(int32_t i) const = 0;
    virtual const char* SlotSetupAttachment(int32_t i) const = 0;  // null: none
    virtual void RootScale(float* x, float* y) const = 0;
    virtual bool GetBoneData(const char* bone, SkeletonBoneData* out) const = 0;
    // Values length, x, y, angle, xscale, yscale where `present` says.
    virtual bool SetBoneData(const char* bone, const float* values, const bool* present) = 0;
    // The atlas's first region and page, for the load messages.
    virtual bool FirstRegion(std::string* name, int32_t* x, int32_t* y) const = 0;
    virtual bool FirstPage(std::string* name, int32_t* width, int32_t* height) const = 0;
    virtual ISkeletonPose* NewPose() = 0;
};

class ISkeletonKit {
public:
    virtual ~ISkeletonKit() = default;
    // The skeleton data of an atlas text and a skeleton JSON text, or null
    // with the reader's message in `error`.
    virtual ISkeletonData* Load(const char* atlas, size_t atlasLength, const char* json, size_t jsonLength,
                                const SkeletonPageSource& pages, std::string* error) = 0;
};

// The installed kit (none in this runtime: tests install their own).
ISkeletonKit* Skeleton_Kit();
void Skeleton_SetKit(ISkeletonKit* kit);
