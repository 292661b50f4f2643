#include "resources/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/Console.h"
#include "core/DsCommon.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/RValue.h"
#include "core/String.h"
#include "files/FileLocations.h"
#include "gfx/Colour.h"
#include "gfx/DrawColour.h"
#include "gfx/ImageDecode.h"
#include "gfx/Matrix.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/CollisionMask.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
ISkeletonKit* s_Kit = nullptr;
// The instance whose skeleton is being drawn: animation events reach it.
CInstance* s_DrawingInstance = nullptr;

constexpr int32_t EVENT_ANIMATION_UPDATE = 58;
constexpr int32_t EVENT_ANIMATION_EVENT = 59;
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;

// A whole file from the save area, else the game's files; empty when in
// neither.
std::string ReadText(const std::string& name) {
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSaveOrBundle(name.c_str(), &size);
    if (!bytes) return {};
    std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(size > 0 ? size : 0));
    Memory_Free(bytes);
    return text;
}

// Page images read from files by name.
int32_t PageFromFile(void*, const char* page, int32_t* width, int32_t* height) {
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSaveOrBundle(page, &size);
    if (!bytes) return -1;
    int w = 0, h = 0;
    uint8_t* pixels = Texture_DecodePNG(bytes, static_cast<uint32_t>(size), &w, &h, false);
    const int32_t texture = pixels ? Texture_CreateFromData(w, h, pixels, static_cast<uint32_t>(w) * h * 4) : -1;
    Texture_FreeDecodedPNG();
    Memory_Free(bytes);
    *width = w;
    *height = h;
    return texture;
}

// The page image embedded after a data file's texts, at the given size.
struct EmbeddedPage {
    const uint8_t* image;
    uint32_t length;
    int32_t width, height;
};
int32_t PageFromBlock(void* context, const char*, int32_t* width, int32_t* height) {
    const auto* page = static_cast<const EmbeddedPage*>(context);
    int w = 0, h = 0;
    uint8_t* pixels = Texture_DecodePNG(page->image, page->length, &w, &h, false);
    const int32_t texture = pixels ? Texture_CreateFromData(w, h, pixels, static_cast<uint32_t>(w) * h * 4) : -1;
    Texture_FreeDecodedPNG();
    *width = page->width;
    *height = page->height;
    return texture;
}

ISkeletonData* LoadData(const std::string& atlas, const std::string& json, const SkeletonPageSource& pages,
                        std::string* error) {
    if (!s_Kit) {
        *error = "no skeleton-animation kit in this runtime";
        return nullptr;
    }
    return s_Kit->Load(atlas.data(), atlas.size(), json.data(), json.size(), pages, error);
}

// A temporary state of the sprite's data for one draw.
struct TemporaryState {
    explicit TemporaryState(ISkeletonData* data) : state(data) {}
    CSkeletonInstance state;
};

void SetAnimationAndSkin(CSkeletonInstance& s, ISkeletonData* data, const char* animation, const char* skin) {
    if (animation && *animation) {
        if (s.GetAnimationName(0) != animation) s.SetAnimation(animation, 0);
    } else {
        s.SetAnimation(nullptr, 0);
    }
    if (skin && *skin) {
        if (s.GetSkinName() != skin) s.SetSkin(skin);
    } else {
        s.SetSkin(nullptr);
    }
    (void)data;
}
}  // namespace

ISkeletonKit* Skeleton_Kit() { return s_Kit; }
void Skeleton_SetKit(ISkeletonKit* kit) { s_Kit = kit; }

double Skeleton_Speed() {
    if (Resources_Version2() && g_RunnerServices.gameSpeedGet) return g_RunnerServices.gameSpeedGet();
    return g_CurrentRoom ? g_CurrentRoom->speed : 30;
}

int32_t Skeleton_FramesOf(float seconds) {
    const double f = seconds * Skeleton_Speed() + 0.5;
    return f >= 2147483647.0 ? INT32_MAX : (f > 0 ? static_cast<int32_t>(f) : 0);
}

// The running key: each byte had the key added; after each byte the key
// becomes key x (key + 1) modulo 256.
void Skeleton_Unscramble(uint8_t* text, uint32_t length) {
    uint8_t key = SKELETON_TEXT_KEY;
    for (uint32_t i = 0; i < length; ++i) {
        text[i] = static_cast<uint8_t>(text[i] - key);
        key = static_cast<uint8_t>(key * (key + 1));
    }
}

void Skeleton_Scramble(uint8_t* text, uint32_t length) {
    uint8_t key = SKELETON_TEXT_KEY;
    for (uint32_t i = 0; i < length; ++i) {
        text[i] = static_cast<uint8_t>(text[i] + key);
        key = static_cast<uint8_t>(key * (key + 1));
    }
}

// ------------------------------------------------------------------ sprite
CSkeletonSprite::~CSkeletonSprite() { Release(); }

void CSkeletonSprite::Release() {
    delete data;
    data = nullptr;
}

bool CSkeletonSprite::LoadFromFile(const char* path) {
    const std::string p = path ? path : "";
    const size_t cut = p.find_last_of("/\\");
    const std::string directory = cut == std::string::npos ? "" : p.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    return Load(name.c_str(), directory.c_str());
}

bool CSkeletonSprite::Load(const char* name, const char* directory) {
    Release();
    const std::string base = std::string(directory ? directory : "") + (name ? name : "");
    const std::string atlas = ReadText(base + ".atlas"), json = ReadText(base + ".json");
    if (atlas.empty() || json.empty()) return false;
    std::string error;
    data = LoadData(atlas, json, {PageFromFile, nullptr}, &error);
    if (!data) {
        g_DebugConsole->Output("Error: %s\n", error.c_str());
        return false;
    }
    std::string first;
    int32_t a = 0, b = 0;
    if (data->FirstRegion(&first, &a, &b)) g_DebugConsole->Output("First region name: %s, x: %d, y: %d\n", first.c_str(), a, b);
    if (data->FirstPage(&first, &a, &b)) g_DebugConsole->Output("First page name: %s, size: %d, %d\n", first.c_str(), a, b);
    const char* skin = data->DefaultSkinName();
    g_DebugConsole->Output("Default skin name: %s\n", skin ? skin : "");
    return true;
}

bool CSkeletonSprite::LoadFromData(uint8_t* block, uint32_t jsonLength, uint32_t atlasLength, uint32_t imageLength,
                                   int32_t pageWidth, int32_t pageHeight) {
    Release();
    Skeleton_Unscramble(block, jsonLength);
    Skeleton_Unscramble(block + jsonLength, atlasLength);
    const std::string json(reinterpret_cast<char*>(block), jsonLength);
    const std::string atlas(reinterpret_cast<char*>(block) + jsonLength, atlasLength);
    EmbeddedPage page{block + jsonLength + atlasLength, imageLength, pageWidth, pageHeight};
    std::string error;
    data = LoadData(atlas, json, {PageFromBlock, &page}, &error);
    return data != nullptr;
}

void CSkeletonSprite::Draw(CInstance* inst, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha) {
    CSkeletonInstance* state = inst ? inst->GetSkeleton() : nullptr;
    if (!state) {
        DrawFrame(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    CInstance* saved = s_DrawingInstance;
    s_DrawingInstance = inst;
    state->Pose(frame, x, y, xscale, yscale, angle, inst);
    state->Draw(colour, alpha);
    if (state->drawCollision) state->DrawBounds();
    s_DrawingInstance = saved;
}

void CSkeletonSprite::DrawFrame(const char* animation, const char* skin, int32_t frame, float x, float y,
                                float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                CInstance* inst) {
    if (!data) return;
    CSkeletonInstance* own = inst ? inst->GetSkeleton() : nullptr;
    std::unique_ptr<TemporaryState> temporary;
    if (!own) {
        temporary = std::make_unique<TemporaryState>(data);
        own = &temporary->state;
    }
    SetAnimationAndSkin(*own, data, animation, skin);
    own->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    own->Draw(colour, alpha);
}

void CSkeletonSprite::DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                               float yscale, float angle, uint32_t colour, float alpha) {
    if (!data) return;
    TemporaryState t(data);
    SetAnimationAndSkin(t.state, data, animation, skin);
    const float duration = t.state.GetAnimationDuration(t.state.GetAnimationName(0).c_str());
    const int32_t frames = t.state.GetFrameCount(0);
    const double f = duration > 0 ? time / duration * frames + 0.5 : 0;
    const int32_t frame = f >= 2147483647.0 ? INT32_MAX : (f > -2147483648.0 ? static_cast<int32_t>(f) : 0);
    t.state.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    t.state.Draw(colour, alpha);
}

void CSkeletonSprite::DrawInstance(CSkeletonInstance* state, const char* animation, const char* skin, int32_t frame,
                                   float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                                   float alpha) {
    if (!data || !state) return;
    CSkeletonInstance copy(*state);
    SetAnimationAndSkin(copy, data, animation, skin);
    copy.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    copy.Draw(colour, alpha);
}

void CSkeletonSprite::DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle) {
    if (!data) return;
    TemporaryState t(data);
    t.state.SetAnimation(animation && *animation ? animation : nullptr, 0);
    t.state.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    t.state.DrawBounds();
}

namespace {
void AddText(int32_t list, const char* text) {
    CDS_List* l = DS_ListAt(list);
    if (!l) return;
    RValue v = Value_Undefined();
    Value_SetString(&v, text ? text : "");
    l->Add(&v);
    Value_Release(&v);
}
}  // namespace

void CSkeletonSprite::AnimationList(int32_t list) const {
    if (!data) return;
    for (int32_t i = 0; i < data->AnimationCount(); ++i) AddText(list, data->AnimationName(i));
}

void CSkeletonSprite::SkinList(int32_t list) const {
    if (!data) return;
    for (int32_t i = 0; i < data->SkinCount(); ++i) AddText(list, data->SkinName(i));
}

void CSkeletonSprite::SlotMap(int32_t list) const {
    CDS_List* l = DS_ListAt(list);
    if (!data || !l) return;
    for (int32_t i = 0; i < data->SlotCount(); ++i) {
        const char* attachment = data->SlotSetupAttachment(i);
        const DsNamedValue entries[] = {{"name", 0, data->SlotName(i)},
                                        {"bone", 0, data->SlotBone(i)},
                                        {"attachment", 0, attachment ? attachment : "(none)"}};
        const int32_t map = DS_MapCreateWithEntries(3, entries);
        RValue v = Value_Real(map);
        l->Add(&v);
    }
}

// ------------------------------------------------------------------ state
CSkeletonInstance::CSkeletonInstance(ISkeletonData* data) : skeletonData(data) { Init(); }

void CSkeletonInstance::Init() {
    delete pose;
    pose = skeletonData ? skeletonData->NewPose() : nullptr;
    if (!pose) return;
    skeletonData->RootScale(&baseXScale, &baseYScale);
    if (skeletonData->AnimationCount() > 0) {
        animation = 0;
        pose->SetAnimation(0, 0, true);
        frame = 0;
    }
    if (skeletonData->DefaultSkinName()) pose->SetSkin(nullptr);
    pose->SetSlotsToSetupPose();
}

CSkeletonInstance::CSkeletonInstance(const CSkeletonInstance& other) : skeletonData(other.skeletonData) {
    Init();
    if (!pose || !other.pose) return;
    if (other.pose->TrackCount() > 0) {
        const int32_t a = other.pose->TrackAnimation(0);
        animation = a >= 0 ? a : (skeletonData->AnimationCount() > 0 ? 0 : -1);
        if (animation >= 0) pose->SetAnimation(0, animation, true);
        frame = 0;
    }
    const char* skin = other.pose->SkinName();
    pose->SetSkin(skin ? skin : skeletonData->DefaultSkinName() ? skeletonData->DefaultSkinName() : "");
    pose->SetSlotsToSetupPose();
    attachments = other.attachments;
    for (int32_t i = 0; i < skeletonData->SlotCount(); ++i) pose->SetSlotAttachment(i, other.pose->SlotAttachment(i));
    pose->CopyMixes(*other.pose);
    drawCollision = other.drawCollision;
    // The copy's x carries the other's with its sign flipped, so that the
    // pose below sees a change for any x but 0 and poses afresh.
    pose->SetPosition(-other.pose->X(), other.pose->Y());
    float sx, sy, rotation;
    other.pose->GetRoot(&sx, &sy, &rotation);
    Pose(other.frame, other.pose->X(), other.pose->Y(), sx, sy, rotation, nullptr);
    dirty = false;
}

CSkeletonInstance::~CSkeletonInstance() { delete pose; }

void CSkeletonInstance::SetAnimation(const char* name, int32_t track) {
    if (!pose) return;
    int32_t a = name ? skeletonData->FindAnimation(name) : (track == 0 && skeletonData->AnimationCount() > 0 ? 0 : -1);
    if (a < 0) return;
    if (track == 0) {
        frame = 0;
        animation = a;
    }
    pose->SetAnimation(track, a, true);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float seconds) {
    if (!pose) return;
    const int32_t a = skeletonData->FindAnimation(from ? from : ""), b = skeletonData->FindAnimation(to ? to : "");
    if (a >= 0 && b >= 0) pose->SetMix(a, b, seconds);
}

void CSkeletonInstance::ClearTrack(int32_t track) {
    if (pose) pose->ClearTrack(track);
}

std::string CSkeletonInstance::GetAnimationName(int32_t track) const {
    const int32_t a = pose ? pose->TrackAnimation(track) : -1;
    return a >= 0 ? skeletonData->AnimationName(a) : "";
}

int32_t CSkeletonInstance::GetFrameCount(int32_t track) const {
    const int32_t a = pose ? pose->TrackAnimation(track) : -1;
    return a >= 0 ? Skeleton_FramesOf(skeletonData->AnimationDuration(a)) : 0;
}

int32_t CSkeletonInstance::GetFrame(int32_t track) const {
    const double speed = Skeleton_Speed();
    if (!pose || pose->TrackAnimation(track) < 0 || !(speed > 0)) return 0;
    const float frames = static_cast<float>(pose->TrackTime(track) * speed);
    return static_cast<int32_t>(Sprite_WrapPositive(frames, static_cast<float>(GetFrameCount(track))));
}

void CSkeletonInstance::SetFrame(int32_t track, float f) {
    const int32_t a = pose ? pose->TrackAnimation(track) : -1;
    const double speed = Skeleton_Speed();
    if (a < 0 || !(speed > 0)) return;
    const float span = static_cast<float>(skeletonData->AnimationDuration(a) * speed);
    pose->SetTrackTime(track, static_cast<float>(Sprite_WrapPositive(f, span) / speed));
    dirty = true;
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const {
    const int32_t a = skeletonData ? skeletonData->FindAnimation(name ? name : "") : -1;
    if (a < 0) {
        g_DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return skeletonData->AnimationDuration(a);
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const {
    const int32_t a = skeletonData ? skeletonData->FindAnimation(name ? name : "") : -1;
    if (a < 0) {
        g_DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return Skeleton_FramesOf(skeletonData->AnimationDuration(a));
}

void CSkeletonInstance::SetSkin(const char* name) {
    if (!pose) return;
    pose->SetSkin(name);
    pose->SetSlotsToSetupPose();
}

std::string CSkeletonInstance::GetSkinName() const {
    const char* skin = pose ? pose->SkinName() : nullptr;
    return skin ? skin : "";
}

void CSkeletonInstance::SetAttachment(const char* slot, const char* name, bool searchSpritesOnly) {
    const int32_t s = pose ? pose->FindSlot(slot ? slot : "") : -1;
    if (s < 0) return;
    if (!name) {
        pose->SetSlotAttachment(s, nullptr);
        return;
    }
    if (!searchSpritesOnly && (pose->HasAttachment(s, name, false) || pose->HasAttachment(s, name, true))) {
        pose->SetSlotAttachment(s, name);
        return;
    }
    for (const SpriteAttachment& a : attachments)
        if (a.name == name) {
            pose->SetSlotAttachment(s, name);
            return;
        }
}

std::string CSkeletonInstance::GetAttachmentName(const char* slot) const {
    const int32_t s = pose ? pose->FindSlot(slot ? slot : "") : -1;
    const char* name = s >= 0 ? pose->SlotAttachment(s) : nullptr;
    return name ? name : "";
}

bool CSkeletonInstance::FindAttachment(const char* slot, const char* name) const {
    const int32_t s = pose ? pose->FindSlot(slot ? slot : "") : -1;
    if (s < 0 || !name) return false;
    if (pose->HasAttachment(s, name, true)) return true;
    for (const SpriteAttachment& a : attachments)
        if (a.name == name) return true;
    return false;
}

bool CSkeletonInstance::AddAttachmentFromSprite(const char* name, int32_t sprite, int32_t frameIndex, float xorigin,
                                                float yorigin, float xscale, float yscale, float angle) {
    CSprite* s = Sprite_Exists(sprite) ? Sprite_GetByIndex(sprite) : nullptr;
    if (!s || !s->entries || s->frameCount <= 0) {
        g_OutputConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                               s && s->name ? s->name : "");
        return false;
    }
    const int32_t f = s->WrapFrame(frameIndex);
    const TPageEntry* e = f < s->EntryCount() ? s->entries[f] : nullptr;
    TextureEntry* t = e ? Texture_GetEntry(e->texture) : nullptr;
    if (!pose || !e || !t) return false;
    const float u0 = e->sourceX * t->inverseWidth, v0 = e->sourceY * t->inverseHeight;
    const float u1 = (e->sourceX + e->sourceWidth) * t->inverseWidth, v1 = (e->sourceY + e->sourceHeight) * t->inverseHeight;
    if (!pose->AddRegionAttachment(name ? name : "", e->texture, u0, v0, u1, v1, e->sourceWidth, e->sourceHeight,
                                   xorigin - e->targetX, yorigin - e->targetY, xscale, yscale, angle))
        return false;
    attachments.push_back({name ? name : ""});
    return true;
}

// ------------------------------------------------------------------ bones
namespace {
const char* const BONE_KEYS[] = {"length", "x", "y", "angle", "xscale", "yscale"};

void PutReal(CDS_Map* m, const char* key, double value) { m->AddNamed(key, value, nullptr); }

// The values of `keys` present in the map, and which were.
void ReadKeys(CDS_Map* m, const char* const* keys, int n, float* values, bool* present) {
    for (int i = 0; i < n; ++i) {
        RValue key = Value_Undefined();
        Value_SetString(&key, keys[i]);
        const CDS_MapEntry* e = m->Find(&key);
        Value_Release(&key);
        present[i] = e != nullptr;
        values[i] = e ? static_cast<float>(e->value.real) : 0.0f;
    }
}
}  // namespace

bool CSkeletonInstance::GetBoneData(const char* bone, int32_t map) const {
    DsLockGuard lock;
    CDS_Map* m = DS_GetMap(map);
    SkeletonBoneData d{};
    if (!m || !skeletonData || !skeletonData->GetBoneData(bone ? bone : "", &d)) return false;
    m->Clear();
    const float values[6] = {d.length, d.x, d.y, d.angle, d.xscale, d.yscale};
    for (int i = 0; i < 6; ++i) PutReal(m, BONE_KEYS[i], values[i]);
    m->AddNamed("parent", 0, d.parent.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneData(const char* bone, int32_t map) {
    DsLockGuard lock;
    CDS_Map* m = DS_GetMap(map);
    SkeletonBoneData d{};
    if (!m || !skeletonData || !skeletonData->GetBoneData(bone ? bone : "", &d)) return false;
    float values[6];
    bool present[6];
    ReadKeys(m, BONE_KEYS, 6, values, present);
    return skeletonData->SetBoneData(bone, values, present);
}

bool CSkeletonInstance::GetBoneState(const char* bone, int32_t map) const {
    DsLockGuard lock;
    CDS_Map* m = DS_GetMap(map);
    SkeletonBoneState s{};
    if (!m || !pose || !pose->GetBoneState(bone ? bone : "", &s)) return false;
    m->Clear();
    const std::pair<const char*, float> values[] = {
        {"x", s.x}, {"y", s.y}, {"angle", s.angle}, {"xscale", s.xscale}, {"yscale", s.yscale},
        {"worldX", s.worldX}, {"worldY", s.worldY}, {"worldAngleX", s.worldAngleX}, {"worldAngleY", s.worldAngleY},
        {"worldScaleX", s.worldScaleX}, {"worldScaleY", s.worldScaleY}, {"appliedAngle", s.appliedAngle},
        {"worldSignX", s.worldSignX}, {"worldSignY", s.worldSignY}};
    for (const auto& [key, value] : values) PutReal(m, key, value);
    if (!s.parent.empty()) m->AddNamed("parent", 0, s.parent.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneState(const char* bone, int32_t map) {
    DsLockGuard lock;
    CDS_Map* m = DS_GetMap(map);
    SkeletonBoneState s{};
    if (!m || !pose || !pose->GetBoneState(bone ? bone : "", &s)) return false;
    float values[5];
    bool present[5];
    ReadKeys(m, BONE_KEYS + 1, 5, values, present);
    return pose->SetBoneState(bone, values, present);
}

// ------------------------------------------------------------------ posing
void CSkeletonInstance::DeliverEvents(const std::vector<SkeletonEvent>& events, CInstance* inst) {
    if (!inst || inst != s_DrawingInstance) return;
    for (const SkeletonEvent& e : events) {
        const DsNamedValue entries[] = {{"name", 0, e.name.c_str()},
                                        {"track", static_cast<double>(e.track), nullptr},
                                        {"integer", static_cast<double>(e.intValue), nullptr},
                                        {"float", e.floatValue, nullptr},
                                        {"string", 0, e.stringValue.c_str()}};
        const int32_t map = DS_MapCreateWithEntries(5, entries);
        g_RunState.eventData = map;
        Event_Perform(inst, inst, EVENT_OTHER, EVENT_ANIMATION_EVENT);
        {
            DsLockGuard lock;
            DS_MapDestroy(map);
        }
        g_RunState.eventData = -1;
    }
}

void CSkeletonInstance::Pose(int32_t f, float x, float y, float xscale, float yscale, float angle, CInstance* inst) {
    if (!pose) return;
    const float sx = std::fabs(xscale * baseXScale), sy = std::fabs(yscale * baseYScale);
    float rootX, rootY, rotation;
    pose->GetRoot(&rootX, &rootY, &rotation);
    const bool changed = dirty || f != frame || pose->X() != x || pose->Y() != y || rootX != sx || rootY != sy ||
                         rotation != angle;
    if (changed) {
        const int32_t length = animation >= 0 ? Skeleton_FramesOf(skeletonData->AnimationDuration(animation)) : 0;
        std::vector<SkeletonEvent> events;
        if (length > 0) {
            const int64_t now = ((int64_t{f} % length) + length) % length;
            const int64_t before = ((int64_t{frame} % length) + length) % length;
            // A step from the last frame to the first counts one frame on.
            const int64_t steps = now - before + (before - now >= length - 1 ? length : 0);
            pose->Advance(static_cast<float>(static_cast<double>(steps) / length *
                                             skeletonData->AnimationDuration(animation)),
                          &events);
        }
        frame = f;
        pose->SetPosition(x, y);
        pose->SetFlip(xscale * baseXScale < 0, yscale * baseYScale < 0);
        pose->SetRoot(sx, sy, angle);
        dirty = false;
        DeliverEvents(events, inst);
    } else if (!inst) {
        return;
    }
    if (inst) Event_Perform(inst, inst, EVENT_OTHER, EVENT_ANIMATION_UPDATE);
    pose->UpdateWorld();
    pose->UpdateBounds();
}

bool CSkeletonInstance::GetBoundingBox(SpriteRect* out, int32_t f, float x, float y, float xscale, float yscale,
                                       float angle) {
    Pose(f, x, y, xscale, yscale, angle, nullptr);
    float minX, minY, maxX, maxY;
    if (!pose || pose->BoundsCount() == 0 || !pose->BoundsBox(&minX, &minY, &maxX, &maxY)) return false;
    auto round = [](float v) { return static_cast<int32_t>(std::clamp(v + 0.5f, -2147483648.0f, 2147483520.0f)); };
    *out = {round(minX), round(minY), round(maxX), round(maxY)};
    return true;
}

bool CSkeletonInstance::GetMinMax(float out[4]) {
    if (!pose) return false;
    pose->UpdateWorld();
    pose->UpdateBounds();
    return pose->BoundsBox(&out[0], &out[1], &out[2], &out[3]);
}

int32_t CSkeletonInstance::GetNumBounds() {
    if (!pose) return 0;
    pose->UpdateWorld();
    pose->UpdateBounds();
    return pose->BoundsCount();
}

bool CSkeletonInstance::GetBounds(int32_t index, std::string* name, std::vector<float>* points) {
    if (index < 0 || index >= GetNumBounds()) return false;
    *name = pose->BoundsName(index) ? pose->BoundsName(index) : "";
    *points = pose->BoundsPolygon(index);
    return true;
}

// ------------------------------------------------------------------ tests
bool CSkeletonInstance::CollidePoint(const Placement& p, float x, float y) {
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    return pose && pose->ContainsPoint(x, y);
}

bool CSkeletonInstance::CollideLine(const Placement& p, float x1, float y1, float x2, float y2) {
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    return pose && pose->CrossesLine(x1, y1, x2, y2);
}

bool CSkeletonInstance::CollideRect(const Placement& p, float x1, float y1, float x2, float y2) {
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    if (!pose) return false;
    return pose->CrossesLine(x1, y1, x2, y2) || pose->CrossesLine(x1, y1, x2, y1) ||
           pose->CrossesLine(x2, y1, x2, y2) || pose->CrossesLine(x1, y2, x2, y2) || pose->CrossesLine(x1, y1, x1, y2);
}

bool CSkeletonInstance::CollideSkeleton(const Placement& p, CSkeletonInstance* other, const Placement& q) {
    if (!other || !other->pose) return false;
    other->Pose(q.frame, q.x, q.y, q.xscale, q.yscale, q.angle, nullptr);
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    if (!pose) return false;
    for (int32_t i = 0; i < other->pose->BoundsCount(); ++i) {
        const std::vector<float>& poly = other->pose->BoundsPolygon(i);
        const size_t n = poly.size() / 2;
        for (size_t k = 0; k < n; ++k) {
            const size_t j = (k + 1) % n;
            if (pose->CrossesLine(poly[2 * k], poly[2 * k + 1], poly[2 * j], poly[2 * j + 1])) return true;
        }
    }
    return false;
}

namespace {
// The columns or rows of a box that a range of the room covers, ends
// included, kept to a span that can be walked.
bool Span(float boxMin, float boxMax, float lo, float hi, int64_t* first, int64_t* last) {
    const float a = std::max(boxMin, lo), b = std::min(boxMax, hi);
    if (!(a <= b) || !(std::fabs(a) < 1e9f) || !(std::fabs(b) < 1e9f)) return false;
    *first = static_cast<int64_t>(a);
    *last = static_cast<int64_t>(b);
    return *last - *first < 65536;
}
}  // namespace

bool CSkeletonInstance::CollideEllipse(const Placement& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    float minX, minY, maxX, maxY;
    if (!pose || !pose->BoundsBox(&minX, &minY, &maxX, &maxY)) return false;
    int64_t c0, c1, r0, r1;
    if (!Span(minX, maxX, static_cast<float>(x1), static_cast<float>(x2), &c0, &c1) ||
        !Span(minY, maxY, static_cast<float>(y1), static_cast<float>(y2), &r0, &r1))
        return false;
    const int64_t cx = (int64_t{x1} + x2) / 2, cy = (int64_t{y1} + y2) / 2;
    const int64_t rx = (int64_t{x2} - x1) / 2, ry = (int64_t{y2} - y1) / 2;
    const float w = maxX - minX, h = maxY - minY, ox = p.x - minX, oy = p.y - minY;
    const bool plain = p.xscale == 1 && p.yscale == 1 && std::fabs(p.angle) < 0.0001f;
    const float t = -p.angle * 3.1415927f / 180, s = std::sin(t), c = std::cos(t);
    for (int64_t i = c0; i <= c1; ++i)
        for (int64_t j = r0; j <= r1; ++j) {
            const double ex = rx ? double(i - cx) / rx : 0, ey = ry ? double(j - cy) / ry : 0;
            if (ex * ex + ey * ey > 1) continue;
            float u, v;
            if (plain) {
                u = static_cast<float>(i - static_cast<int64_t>(p.x - ox - 0.5f));
                v = static_cast<float>(j - static_cast<int64_t>(p.y - oy - 0.5f));
            } else {
                u = std::floor(static_cast<float>((c * (i - p.x) + s * (j - p.y)) / p.xscale + ox));
                v = std::floor(static_cast<float>((c * (j - p.y) - s * (i - p.x)) / p.yscale + oy));
            }
            if (!(u >= 0 && u < w && v >= 0 && v < h)) continue;
            if (pose->ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    return false;
}

bool CSkeletonInstance::CollideSprite(const Placement& p, CSprite* sprite, const SpriteRect& box, int32_t image,
                                      float x, float y, float xscale, float yscale, float angle) {
    Pose(p.frame, p.x, p.y, p.xscale, p.yscale, p.angle, nullptr);
    float minX, minY, maxX, maxY;
    if (!sprite || sprite->frameCount <= 0 || !pose || pose->BoundsCount() == 0 ||
        !pose->BoundsBox(&minX, &minY, &maxX, &maxY))
        return false;
    sprite->UnpackMasks();
    if (sprite->maskCount > 0) {
        image %= sprite->maskCount;
        if (image < 0) image += sprite->maskCount;
    }
    int64_t c0, c1, r0, r1;
    if (!Span(minX, maxX, static_cast<float>(box.left), static_cast<float>(box.right), &c0, &c1) ||
        !Span(minY, maxY, static_cast<float>(box.top), static_cast<float>(box.bottom), &r0, &r1))
        return false;
    const float t = -angle * 0.017453292f, s = std::sin(t), c = std::cos(t);
    const float mx = 1 / xscale, my = 1 / yscale;
    const uint8_t* mask = sprite->hasMasks && sprite->maskCount > 0 ? sprite->masks[image].bytes : nullptr;
    for (int64_t i = c0; i <= c1; ++i)
        for (int64_t j = r0; j <= r1; ++j) {
            const float fx = (s * (j - y) + c * (i - x)) * mx + sprite->xOrigin;
            const float fy = (c * (j - y) - s * (i - x)) * my + sprite->yOrigin;
            if (!(fx > -1 && fx < sprite->width && fy > -1 && fy < sprite->height)) continue;
            const int32_t px = static_cast<int32_t>(fx), py = static_cast<int32_t>(fy);
            if (px < 0 || py < 0 || px >= sprite->width || py >= sprite->height) continue;
            if (mask && !mask[static_cast<size_t>(py) * sprite->width + px]) continue;
            if (pose->ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    return false;
}

// ------------------------------------------------------------------ drawing
void CSkeletonInstance::Draw(uint32_t colour, float alpha) const {
    if (!pose) return;
    std::vector<SkeletonTriangles> slots;
    pose->Triangles(&slots);
    const float red = (colour & 255) / 255.0f, green = ((colour >> 8) & 255) / 255.0f,
                blue = ((colour >> 16) & 255) / 255.0f;
    for (const SkeletonTriangles& t : slots) {
        const size_t n = t.xyuv.size() / 4;
        if (n == 0 || !t.texture) continue;
        auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v * 255.0f, 0.0f, 255.0f)); };
        const uint32_t argb = byte(t.a * alpha) << 24 | byte(t.r * red) << 16 | byte(t.g * green) << 8 | byte(t.b * blue);
        for (size_t first = 0; first < n; first += 65535) {
            const size_t count = std::min<size_t>(65535, n - first) / 3 * 3;
            if (count == 0) break;
            auto* v = static_cast<VertexPosColourUV*>(
                Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, t.texture, 24, static_cast<int>(count)));
            if (!v) break;
            for (size_t k = 0; k < count; ++k) {
                const float* q = &t.xyuv[4 * (first + k)];
                v[k] = {q[0], q[1], DrawDepth, argb, q[2], q[3]};
            }
        }
    }
}

void CSkeletonInstance::DrawBounds() const {
    float minX, minY, maxX, maxY;
    if (!pose || !pose->BoundsBox(&minX, &minY, &maxX, &maxY)) return;
    Draw_Line(minX, minY, minX, maxY);
    Draw_Line(minX, maxY, maxX, maxY);
    Draw_Line(maxX, maxY, maxX, minY);
    Draw_Line(maxX, minY, minX, minY);
    for (int32_t i = 0; i < pose->BoundsCount(); ++i) {
        const std::vector<float>& poly = pose->BoundsPolygon(i);
        const size_t n = poly.size() / 2;
        for (size_t k = 0; k < n; ++k) {
            const size_t j = (k + 1) % n;
            Draw_Line(poly[2 * k], poly[2 * k + 1], poly[2 * j], poly[2 * j + 1]);
        }
    }
}

// ------------------------------------------------------------------ services
namespace {
CSkeletonSprite* SkeletonOf(int32_t sprite) {
    CSprite* s = Sprite_Exists(sprite) ? Sprite_GetByIndex(sprite) : nullptr;
    return s && s->kind == SPRITE_SKELETON && s->skeleton && s->skeleton->IsValid() ? s->skeleton : nullptr;
}
CSkeletonInstance* Create(int32_t sprite) {
    CSkeletonSprite* s = SkeletonOf(sprite);
    return s ? new CSkeletonInstance(s->Data()) : nullptr;
}
CSkeletonInstance* Copy(const CSkeletonInstance* source) { return source ? new CSkeletonInstance(*source) : nullptr; }
void Delete(CSkeletonInstance* state) { delete state; }
int32_t FrameCount(const CSkeletonInstance* state) { return state->GetFrameCount(0); }

CSkeletonInstance::Placement PlacementOf(const CInstance* inst) {
    return {static_cast<int32_t>(std::floor(inst->imageIndex)), inst->x, inst->y, inst->imageXScale, inst->imageYScale,
            inst->imageAngle};
}
bool Box(CInstance* inst, MaskRect* out) {
    SpriteRect r;
    const CSkeletonInstance::Placement p = PlacementOf(inst);
    if (!inst->skeleton || !inst->skeleton->GetBoundingBox(&r, p.frame, p.x, p.y, p.xscale, p.yscale, p.angle))
        return false;
    *out = {r.left, r.top, r.right, r.bottom};
    return true;
}
bool Point(CInstance* inst, float px, float py) {
    return inst->skeleton && inst->skeleton->CollidePoint(PlacementOf(inst), px, py);
}
bool Rectangle(CInstance* inst, const MaskRect& r) {
    return inst->skeleton && inst->skeleton->CollideRect(PlacementOf(inst), static_cast<float>(r.left),
                                                         static_cast<float>(r.top), static_cast<float>(r.right),
                                                         static_cast<float>(r.bottom));
}
bool Ellipse(CInstance* inst, const MaskRect& r) {
    return inst->skeleton && inst->skeleton->CollideEllipse(PlacementOf(inst), r.left, r.top, r.right, r.bottom);
}
bool Line(CInstance* inst, float x1, float y1, float x2, float y2) {
    return inst->skeleton && inst->skeleton->CollideLine(PlacementOf(inst), x1, y1, x2, y2);
}
bool Collide(CInstance* inst, CInstance* other) {
    return inst->skeleton && other->skeleton &&
           inst->skeleton->CollideSkeleton(PlacementOf(inst), other->skeleton, PlacementOf(other));
}
bool CollideSprite(CInstance* inst, int32_t sprite, const MaskPlacement& at) {
    CSprite* s = Sprite_Exists(sprite) ? Sprite_GetByIndex(sprite) : nullptr;
    const SpriteRect box = {at.box.left, at.box.top, at.box.right, at.box.bottom};
    return inst->skeleton && s &&
           inst->skeleton->CollideSprite(PlacementOf(inst), s, box, at.frame, at.x, at.y, at.xscale, at.yscale,
                                         at.angle);
}
}  // namespace

void Skeleton_InstallServices() {
    g_ResourceServices.skeletonCreate = Create;
    g_ResourceServices.skeletonCopy = Copy;
    g_ResourceServices.skeletonDelete = Delete;
    g_ResourceServices.skeletonFrameCount = FrameCount;
    g_CollisionMaskServices.skeletonBox = Box;
    g_CollisionMaskServices.skeletonPoint = Point;
    g_CollisionMaskServices.skeletonRectangle = Rectangle;
    g_CollisionMaskServices.skeletonEllipse = Ellipse;
    g_CollisionMaskServices.skeletonLine = Line;
    g_CollisionMaskServices.skeletonCollide = Collide;
    g_CollisionMaskServices.skeletonCollideSprite = CollideSprite;
}
