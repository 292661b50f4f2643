// Skeleton sprites: what happens with no skeleton kit (the runtime's case),
// and the runtime's own side over a small kit made here: which files are
// read, frame counts, posing, attachments, the built-ins and their
// messages.
#include <gtest/gtest.h>

#include <map>

#include "builtins/GraphicsBuiltins.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/ResourceChunks.h"
#include "resources/Skeleton.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
// A kit whose skeletons have two animations, two skins, two slots and one
// square bounding box of side 10 around the skeleton's position.
struct FakePose : ISkeletonPose {
    std::map<int32_t, std::pair<int32_t, float>> tracks;  // track -> animation, time
    std::string skin = "default";
    std::vector<std::string> slots = {"helmet", ""};
    float x = 0, y = 0, sx = 1, sy = 1, rotation = 0;
    int32_t worldUpdates = 0;
    float advanced = 0;

    void SetAnimation(int32_t t, int32_t a, bool) override { tracks[t] = {a, 0}; }
    int32_t TrackAnimation(int32_t t) const override { return tracks.count(t) ? tracks.at(t).first : -1; }
    int32_t TrackCount() const override { return static_cast<int32_t>(tracks.size()); }
    float TrackTime(int32_t t) const override { return tracks.count(t) ? tracks.at(t).second : 0; }
    void SetTrackTime(int32_t t, float s) override { tracks[t].second = s; }
    void ClearTrack(int32_t t) override { tracks.erase(t); }
    void SetMix(int32_t, int32_t, float) override {}
    void CopyMixes(const ISkeletonPose&) override {}
    void Advance(float seconds, std::vector<SkeletonEvent>*) override {
        advanced += seconds;
        for (auto& [t, a] : tracks) a.second += seconds;
    }
    bool SetSkin(const char* name) override {
        skin = name ? name : "default";
        return true;
    }
    const char* SkinName() const override { return skin.c_str(); }
    void SetSlotsToSetupPose() override { slots = {"helmet", ""}; }
    int32_t FindSlot(const char* name) const override {
        return std::string(name) == "head" ? 0 : (std::string(name) == "hand" ? 1 : -1);
    }
    const char* SlotAttachment(int32_t s) const override { return slots[s].empty() ? nullptr : slots[s].c_str(); }
    bool SetSlotAttachment(int32_t s, const char* name) override {
        slots[s] = name ? name : "";
        return true;
    }
    bool HasAttachment(int32_t, const char* name, bool) const override { return std::string(name) == "crown"; }
    bool AddRegionAttachment(const char*, int32_t, float, float, float, float, float, float, float, float, float,
                             float, float) override {
        return true;
    }
    void SetPosition(float px, float py) override {
        x = px;
        y = py;
    }
    float X() const override { return x; }
    float Y() const override { return y; }
    void SetFlip(bool, bool) override {}
    void SetRoot(float a, float b, float r) override {
        sx = a;
        sy = b;
        rotation = r;
    }
    void GetRoot(float* a, float* b, float* r) const override {
        *a = sx;
        *b = sy;
        *r = rotation;
    }
    void UpdateWorld() override { ++worldUpdates; }
    bool GetBoneState(const char*, SkeletonBoneState*) const override { return false; }
    bool SetBoneState(const char*, const float*, const bool*) override { return false; }
    void UpdateBounds() override { polygon = {x - 5, y - 5, x + 5, y - 5, x + 5, y + 5, x - 5, y + 5}; }
    int32_t BoundsCount() const override { return 1; }
    const char* BoundsName(int32_t) const override { return "body"; }
    const std::vector<float>& BoundsPolygon(int32_t) const override { return polygon; }
    bool BoundsBox(float* a, float* b, float* c, float* d) const override {
        *a = x - 5;
        *b = y - 5;
        *c = x + 5;
        *d = y + 5;
        return true;
    }
    bool ContainsPoint(float px, float py) const override {
        return px >= x - 5 && px <= x + 5 && py >= y - 5 && py <= y + 5;
    }
    bool CrossesLine(float x1, float y1, float x2, float y2) const override {
        return ContainsPoint(x1, y1) || ContainsPoint(x2, y2) || ContainsPoint((x1 + x2) / 2, (y1 + y2) / 2);
    }
    void Triangles(std::vector<SkeletonTriangles>*) const override {}
    std::vector<float> polygon;
};

struct FakeData : ISkeletonData {
    int32_t AnimationCount() const override { return 2; }
    const char* AnimationName(int32_t i) const override { return i == 0 ? "walk" : "tick"; }
    float AnimationDuration(int32_t i) const override { return i == 0 ? 1.5f : 10.0f / 30; }
    int32_t FindAnimation(const char* n) const override {
        return std::string(n) == "walk" ? 0 : (std::string(n) == "tick" ? 1 : -1);
    }
    int32_t SkinCount() const override { return 2; }
    const char* SkinName(int32_t i) const override { return i == 0 ? "default" : "red"; }
    const char* DefaultSkinName() const override { return "default"; }
    int32_t SlotCount() const override { return 2; }
    const char* SlotName(int32_t i) const override { return i == 0 ? "head" : "hand"; }
    const char* SlotBone(int32_t i) const override { return i == 0 ? "neck" : "arm"; }
    const char* SlotSetupAttachment(int32_t i) const override { return i == 0 ? "helmet" : nullptr; }
    void RootScale(float* x, float* y) const override { *x = *y = 1; }
    bool GetBoneData(const char* bone, SkeletonBoneData* out) const override {
        if (std::string(bone) != "neck") return false;
        *out = {length, 1, 2, 90, 1, 1, "root"};
        return true;
    }
    bool SetBoneData(const char*, const float* values, const bool* present) override {
        if (present[0]) length = values[0];
        return true;
    }
    bool FirstRegion(std::string* n, int32_t* x, int32_t* y) const override {
        *n = "head";
        *x = 2;
        *y = 3;
        return true;
    }
    bool FirstPage(std::string* n, int32_t* w, int32_t* h) const override {
        *n = "hero.png";
        *w = 64;
        *h = 32;
        return true;
    }
    ISkeletonPose* NewPose() override { return lastPose = new FakePose(); }
    float length = 12;
    FakePose* lastPose = nullptr;
};

struct FakeKit : ISkeletonKit {
    ISkeletonData* Load(const char* atlas, size_t, const char* json, size_t, const SkeletonPageSource&,
                        std::string* error) override {
        lastAtlas = atlas;
        lastJson = json;
        if (std::string(json).rfind("{", 0) != 0) {
            *error = "not a skeleton";
            return nullptr;
        }
        return new FakeData();
    }
    std::string lastAtlas, lastJson;
};

class Skeletons : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Resources_InstallChunkReaders([](const char*, ChunkReader, ChunkReset) { return true; }, [] { return false; });
        room.speed = 30;
        g_CurrentRoom = &room;
    }
    void TearDown() override {
        Skeleton_SetKit(nullptr);
        Sprite_FreeTable();
        g_CurrentRoom = nullptr;
        g_ResourcesVersion2 = nullptr;
        FileSandbox::TearDown();
    }
    CRoom room;
    FakeKit kit;
    ErrorCapture errors;
};
}  // namespace

TEST_F(Skeletons, WithoutAKitNothingLoadsAndJsonFilesAreTriedAsImages) {
    Write(Game("hero.atlas"), "hero.png\n");
    Write(Game("hero.json"), "{}");
    CSkeletonSprite s;
    ConsoleCapture console;
    EXPECT_FALSE(s.LoadFromFile("hero.json"));
    EXPECT_EQ(console.Debug(), "Error: no skeleton-animation kit in this runtime\n");
    EXPECT_EQ(Sprite_AddFromFile("hero.json", 1, false, false, false, true, 0, 0), -1);
    // A sprite of kind 2 without skeleton data gives instances no state.
    const int32_t index = Sprite_AddNew();
    Sprite_GetByIndex(index)->kind = SPRITE_SKELETON;
    Sprite_GetByIndex(index)->frameCount = 2147483647;
    EXPECT_EQ(g_ResourceServices.skeletonCreate(index), nullptr);
}

TEST_F(Skeletons, FilesNamedAfterTheSpriteAndTheLoadMessages) {
    Skeleton_SetKit(&kit);
    std::filesystem::create_directories(Game("anim"));
    Write(Game("anim/hero.atlas"), "atlas text");
    Write(Game("anim/hero.json"), "{json}");
    CSkeletonSprite s;
    ConsoleCapture console;
    ASSERT_TRUE(s.LoadFromFile("anim/hero.json"));
    EXPECT_EQ(kit.lastAtlas, "atlas text");
    EXPECT_EQ(console.Debug(),
              "First region name: head, x: 2, y: 3\nFirst page name: hero.png, size: 64, 32\n"
              "Default skin name: default\n");
    // A name without a directory reads beside the game; a JSON the kit
    // refuses reports its error.
    Write(Game("bad.atlas"), "atlas");
    Write(Game("bad.json"), "nonsense");
    console.Clear();
    EXPECT_FALSE(s.LoadFromFile("bad.json"));
    EXPECT_EQ(console.Debug(), "Error: not a skeleton\n");
    EXPECT_FALSE(s.IsValid());
    // Data-file texts are stored scrambled and restored in place.
    std::string json = "{x}", atlas = "pages";
    std::vector<uint8_t> block(json.begin(), json.end());
    block.insert(block.end(), atlas.begin(), atlas.end());
    Skeleton_Scramble(block.data(), 3);
    Skeleton_Scramble(block.data() + 3, 5);
    EXPECT_NE(std::string(block.begin(), block.begin() + 3), json);
    ASSERT_TRUE(s.LoadFromData(block.data(), 3, 5, 0, 16, 16));
    EXPECT_EQ(kit.lastJson.substr(0, 3), json);
}

TEST_F(Skeletons, FramesFollowTheGameSpeedAndPosingAdvancesByFrames) {
    FakeData data;
    CSkeletonInstance s(&data);
    EXPECT_EQ(s.GetAnimationName(0), "walk");
    EXPECT_EQ(s.GetFrameCount(0), 45);  // 1.5 s at room speed 30
    EXPECT_EQ(s.GetAnimationFrames("walk"), 45);
    g_ResourcesVersion2 = [] { return true; };
    g_RunnerServices.gameSpeedGet = [] { return 60.0; };
    EXPECT_EQ(s.GetFrameCount(0), 90);
    g_RunnerServices.gameSpeedGet = nullptr;
    g_ResourcesVersion2 = nullptr;
    {
        ConsoleCapture console;
        EXPECT_EQ(s.GetAnimationDuration("run"), 0);
        EXPECT_EQ(console.Debug(), "WARNING: Could not find animation \"run\"\n");
    }

    // A 10-frame animation: from frame 9 to 0 is one frame on; from 5 to 3
    // two frames back.
    s.SetAnimation("tick", 0);
    FakePose* pose = data.lastPose;
    s.Pose(9, 0, 0, 1, 1, 0, nullptr);
    const float at9 = pose->advanced;
    s.Pose(0, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(pose->advanced - at9, 1.0f / 30, 1e-6);
    s.Pose(5, 0, 0, 1, 1, 0, nullptr);
    const float at5 = pose->advanced;
    s.Pose(3, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(pose->advanced - at5, -2.0f / 30, 1e-6);
    // The same pose again neither advances nor updates the world.
    const int32_t updates = pose->worldUpdates;
    s.Pose(3, 0, 0, 1, 1, 0, nullptr);
    EXPECT_EQ(pose->worldUpdates, updates);
    EXPECT_NEAR(pose->advanced - at5, -2.0f / 30, 1e-6);

    s.SetFrame(0, 12);  // wrapped into the 10 frames
    EXPECT_EQ(s.GetFrame(0), 2);
    s.SetAttachment("hand", "crown", false);
    EXPECT_EQ(s.GetAttachmentName("hand"), "crown");
    s.SetAttachment("head", nullptr, false);
    EXPECT_EQ(s.GetAttachmentName("head"), "");
    // Bounds: the kit's square around the posed position.
    SpriteRect box;
    ASSERT_TRUE(s.GetBoundingBox(&box, 0, 100, 50, 1, 1, 0));
    EXPECT_EQ(box.left, 95);
    EXPECT_EQ(box.bottom, 55);
    const CSkeletonInstance::Placement at = {0, 100, 50, 1, 1, 0};
    EXPECT_TRUE(s.CollidePoint(at, 103, 52));
    EXPECT_FALSE(s.CollidePoint(at, 93, 52));
    EXPECT_TRUE(s.CollideEllipse(at, 90, 45, 100, 55));
    EXPECT_FALSE(s.CollideEllipse(at, 0, 0, 10, 10));
    // A copy keeps the animation, skin and slots.
    s.SetSkin("red");
    CSkeletonInstance copy(s);
    EXPECT_EQ(copy.GetAnimationName(0), "tick");
    EXPECT_EQ(copy.GetSkinName(), "red");
}


namespace {
RValue Text(const char* t) {
    RValue v = Value_Undefined();
    Value_SetString(&v, t);
    return v;
}

// Calls a built-in with `self` as compiled code would.
RValue CallBuiltin(CInstance* self, const char* name, std::vector<RValue> args) {
    int32_t index = -1;
    RValue result = Value_Undefined();
    EXPECT_TRUE(Builtin_FindFunction(name, &index)) << name;
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    pointers.push_back(nullptr);
    if (index >= 0) Builtin_CallByIndex(self, self, &result, static_cast<int32_t>(args.size()), index, pointers.data());
    for (RValue& a : args) Value_Release(&a);
    return result;
}

double Real(CInstance* self, const char* name, std::vector<RValue> args = {}) {
    RValue r = CallBuiltin(self, name, std::move(args));
    const double d = Value_Kind(&r) == VALUE_REAL ? r.real : -999;
    Value_Release(&r);
    return d;
}

std::string String(CInstance* self, const char* name, std::vector<RValue> args = {}) {
    RValue r = CallBuiltin(self, name, std::move(args));
    const char* t = Value_GetStringText(&r);
    std::string out = t ? t : "";
    Value_Release(&r);
    return out;
}
}  // namespace

TEST_F(Skeletons, TheBuiltinsOnAStateAndWithout) {
    Builtin_Clear();
    SkeletonBuiltins_Register();
    Skeleton_SetKit(&kit);
    Write(Game("hero.atlas"), "atlas");
    Write(Game("hero.json"), "{}");
    const int32_t hero = Sprite_AddFromFile("hero.json", 1, false, false, false, true, 0, 0);
    ASSERT_GE(hero, 0);
    EXPECT_EQ(Sprite_GetByIndex(hero)->kind, SPRITE_SKELETON);
    const int32_t plain = Sprite_AddNew();

    CInstance without(0, 0, 100001, -1, false);
    without.spriteIndex = plain;
    EXPECT_EQ(Real(&without, "skeleton_animation_set", {Text("walk")}), 0);
    EXPECT_EQ(String(&without, "skeleton_animation_get"), "");
    EXPECT_EQ(Real(&without, "skeleton_animation_get_frame", {Value_Real(0)}), -1);
    EXPECT_EQ(Real(&without, "skeleton_skin_set", {Text("red")}), -1);
    EXPECT_EQ(Real(&without, "skeleton_get_num_bounds"), 0);
    EXPECT_EQ(Real(&without, "draw_skeleton", {Value_Real(plain)}), -1);
    {
        ConsoleCapture console;
        EXPECT_EQ(Real(&without, "draw_skeleton_instance", {Value_Real(123456)}), -1);
        EXPECT_EQ(console.Debug(), "skeleton_draw_instance: could not find specified instance 123456\n");
    }
    EXPECT_EQ(Real(&without, "skeleton_animation_list", {Value_Real(plain), Value_Real(0)}), -1);
    EXPECT_EQ(errors.Only(), "skeleton_animation_list: Sprite is not a Skeleton");
    errors.Clear();

    CInstance with(0, 0, 100002, -1, false);
    with.spriteIndex = hero;
    with.imageIndex = 7;
    EXPECT_EQ(Real(&with, "skeleton_animation_set", {Text("tick")}), 1);
    EXPECT_EQ(with.imageIndex, 0);
    EXPECT_EQ(String(&with, "skeleton_animation_get"), "tick");
    EXPECT_EQ(String(&with, "skeleton_animation_get_ext", {Value_Real(3)}), "");
    EXPECT_EQ(Real(&with, "skeleton_animation_get_frames", {Text("walk")}), 45);
    EXPECT_EQ(Real(&with, "skeleton_skin_set", {Text("red")}), 1);
    EXPECT_EQ(String(&with, "skeleton_skin_get"), "red");
    EXPECT_EQ(Real(&with, "skeleton_attachment_set", {Text("hand"), Text("crown")}), 1);
    EXPECT_EQ(String(&with, "skeleton_attachment_get", {Text("hand")}), "crown");
    EXPECT_EQ(Real(&with, "skeleton_attachment_create", {Text("x"), Value_Real(99), Value_Real(0), Value_Real(0),
                                                         Value_Real(0), Value_Real(1), Value_Real(1), Value_Real(0)}),
              -1);

    // Bones into maps, and the lists of a skeleton sprite.
    const DsNamedValue none[] = {{"k", 0, nullptr}};
    const int32_t map = DS_MapCreateWithEntries(1, none);
    EXPECT_EQ(Real(&with, "skeleton_bone_data_get", {Text("neck"), Value_Real(map)}), 1);
    EXPECT_EQ(Real(&with, "skeleton_bone_data_get", {Text("tail"), Value_Real(map)}), 0);
    const int32_t list = DS_ReserveIndex(&g_DsListTable);
    g_DsListTable.items[list] = new CDS_List();
    EXPECT_EQ(Real(&with, "skeleton_animation_list", {Value_Real(hero), Value_Real(list)}), -1);
    EXPECT_EQ(Real(&with, "skeleton_slot_data", {Value_Real(hero), Value_Real(list)}), -1);
    EXPECT_EQ(DS_ListAt(list)->Size(), 4);  // two names, two slot maps
    EXPECT_EQ(Real(&with, "skeleton_skin_list", {Value_Real(hero), Value_Real(list + 40)}), -1);
    EXPECT_EQ(errors.Only(), "Data structure with index does not exist.");
    DS_DestroyAll();
    Builtin_Clear();
}
