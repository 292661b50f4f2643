// The skeleton animation built-ins: the calling instance's skeleton state
// (animations, frames, skins, attachments, bones, bounds) and the skeleton
// sprites drawn and listed by index. Without a skeleton every built-in
// answers its default (-1, 0 or an empty text) and changes nothing.
#include <string>
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "core/Console.h"
#include "core/DsTables.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/Skeleton.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

CSkeletonInstance* Own(CInstance* self) { return self ? self->GetSkeleton() : nullptr; }

std::string Text(const RValue* a, int32_t argc, int i) {
    ArgText t(a, argc, i);
    return t.Get();
}

#define BUILTIN(fn) void fn(RValue* r, CInstance* self, CInstance*, int32_t argc, Args a)

BUILTIN(F_AnimationSet) {
    CSkeletonInstance* s = Own(self);
    if (!s) {
        Result_Real(r, 0);
        return;
    }
    s->SetAnimation(Text(a, argc, 0).c_str(), 0);
    self->imageIndex = 0;
    Result_Real(r, 1);
}

BUILTIN(F_AnimationSetExt) {
    CSkeletonInstance* s = Own(self);
    if (!s) {
        Result_Real(r, -1);
        return;
    }
    const int32_t track = ArgInt(a, argc, 1);
    s->SetAnimation(Text(a, argc, 0).c_str(), track);
    if (track == 0) self->imageIndex = 0;
    Result_Real(r, 1);
}

// skeleton_animation_get and its _ext form: a track only with exactly one
// argument.
BUILTIN(F_AnimationGet) {
    CSkeletonInstance* s = Own(self);
    Value_SetString(r, s ? s->GetAnimationName(argc == 1 ? ArgInt(a, argc, 0) : 0).c_str() : "");
}

BUILTIN(F_AnimationGetDuration) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? s->GetAnimationDuration(Text(a, argc, 0).c_str()) : 0);
}

BUILTIN(F_AnimationGetFrames) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? s->GetAnimationFrames(Text(a, argc, 0).c_str()) : 0);
}

BUILTIN(F_AnimationClear) {
    if (CSkeletonInstance* s = Own(self)) s->ClearTrack(ArgInt(a, argc, 0));
    Result_Real(r, 0);
}

BUILTIN(F_AnimationGetFrame) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? s->GetFrame(ArgInt(a, argc, 0)) : -1);
}

BUILTIN(F_AnimationSetFrame) {
    if (CSkeletonInstance* s = Own(self)) s->SetFrame(ArgInt(a, argc, 0), ArgFloat(a, argc, 1));
    Result_Real(r, 0);
}

BUILTIN(F_AnimationMix) {
    CSkeletonInstance* s = Own(self);
    if (s) s->SetMix(Text(a, argc, 0).c_str(), Text(a, argc, 1).c_str(), ArgFloat(a, argc, 2));
    Result_Real(r, s ? 1 : -1);
}

BUILTIN(F_SkinSet) {
    CSkeletonInstance* s = Own(self);
    if (s) s->SetSkin(Text(a, argc, 0).c_str());
    Result_Real(r, s ? 1 : -1);
}

BUILTIN(F_SkinGet) {
    CSkeletonInstance* s = Own(self);
    Value_SetString(r, s ? s->GetSkinName().c_str() : "");
}

BUILTIN(F_AttachmentSet) {
    CSkeletonInstance* s = Own(self);
    if (!s) {
        Result_Real(r, -1);
        return;
    }
    const std::string slot = Text(a, argc, 0);
    std::string name;
    bool named = false;
    if (argc > 1 && Value_Kind(&a[1]) == VALUE_STRING) {
        name = Text(a, argc, 1);
        named = true;
    } else {
        const int32_t sprite = ArgInt(a, argc, 1);
        if (Sprite_Exists(sprite)) {
            const CSprite* sp = Sprite_GetByIndex(sprite);
            name = sp->name ? sp->name : "";
            named = true;
            if (!s->FindAttachment(slot.c_str(), name.c_str()))
                s->AddAttachmentFromSprite(name.c_str(), sprite, 0, static_cast<float>(sp->xOrigin),
                                           static_cast<float>(sp->yOrigin), 1, 1, 0);
        }
    }
    s->SetAttachment(slot.c_str(), named ? name.c_str() : nullptr, false);
    Result_Real(r, 1);
}

BUILTIN(F_AttachmentGet) {
    CSkeletonInstance* s = Own(self);
    Value_SetString(r, s ? s->GetAttachmentName(Text(a, argc, 0).c_str()).c_str() : "");
}

BUILTIN(F_AttachmentCreate) {
    CSkeletonInstance* s = Own(self);
    const int32_t sprite = ArgInt(a, argc, 1), frame = ArgInt(a, argc, 2);
    if (!s || !Sprite_Exists(sprite) || frame < 0) {
        Result_Real(r, -1);
        return;
    }
    s->AddAttachmentFromSprite(Text(a, argc, 0).c_str(), sprite, frame, ArgFloat(a, argc, 3), ArgFloat(a, argc, 4),
                               ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7));
    Result_Real(r, 1);
}

BUILTIN(F_CollisionDrawSet) {
    CSkeletonInstance* s = Own(self);
    if (s) s->drawCollision = ArgBool(a, argc, 0);
    Result_Real(r, s ? 1 : -1);
}

template <bool (CSkeletonInstance::*F)(const char*, int32_t)>
void BoneMap(RValue* r, CInstance* self, int32_t argc, Args a) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? ((s->*F)(Text(a, argc, 0).c_str(), ArgInt(a, argc, 1)) ? 1 : 0) : -1);
}
template <bool (CSkeletonInstance::*F)(const char*, int32_t) const>
void BoneMapConst(RValue* r, CInstance* self, int32_t argc, Args a) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? ((s->*F)(Text(a, argc, 0).c_str(), ArgInt(a, argc, 1)) ? 1 : 0) : -1);
}
BUILTIN(F_BoneDataGet) { BoneMapConst<&CSkeletonInstance::GetBoneData>(r, self, argc, a); }
BUILTIN(F_BoneDataSet) { BoneMap<&CSkeletonInstance::SetBoneData>(r, self, argc, a); }
BUILTIN(F_BoneStateGet) { BoneMapConst<&CSkeletonInstance::GetBoneState>(r, self, argc, a); }
BUILTIN(F_BoneStateSet) { BoneMap<&CSkeletonInstance::SetBoneState>(r, self, argc, a); }

BUILTIN(F_GetMinMax) {
    CSkeletonInstance* s = Own(self);
    float box[4] = {0, 0, 0, 0};
    if (!s || !s->GetMinMax(box)) box[0] = box[1] = box[2] = box[3] = 0;
    const double values[4] = {box[0], box[1], box[2], box[3]};
    Value_MakeRealArray(r, 4, values);
}

BUILTIN(F_GetNumBounds) {
    CSkeletonInstance* s = Own(self);
    Result_Real(r, s ? s->GetNumBounds() : 0);
}

BUILTIN(F_GetBounds) {
    CSkeletonInstance* s = Own(self);
    std::string name;
    std::vector<float> points;
    const bool found = s && s->GetBounds(ArgInt(a, argc, 0), &name, &points);
    const int32_t k = found ? static_cast<int32_t>(points.size() / 2) : 0;
    // One row: the point count, the name, then the points; written from the
    // end so that the row is sized once.
    Value_SetUndefined(r);
    for (int32_t i = 2 * k - 1; i >= 0; --i) Value_SetReal(Array_Write2D(r, Array_Index(0, 2 + i)), points[i]);
    Value_SetString(Array_Write2D(r, Array_Index(0, 1)), found ? name.c_str() : "");
    Value_SetReal(Array_Write2D(r, Array_Index(0, 0)), k);
}

// ------------------------------------------------------------ by sprite
CSkeletonSprite* SkeletonSprite(const RValue* a, int32_t argc) {
    const int32_t index = ArgInt(a, argc, 0);
    CSprite* s = Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr;
    return s && s->kind == SPRITE_SKELETON && s->skeleton && s->skeleton->IsValid() ? s->skeleton : nullptr;
}

// The sprite of a drawing built-in; without one the result is -1.
CSkeletonSprite* DrawnSprite(RValue* r, const RValue* a, int32_t argc) {
    CSkeletonSprite* s = SkeletonSprite(a, argc);
    if (!s) Result_Real(r, -1);
    return s;
}

BUILTIN(F_DrawSkeleton) {
    CSkeletonSprite* s = DrawnSprite(r, a, argc);
    if (!s) return;
    s->DrawFrame(Text(a, argc, 1).c_str(), Text(a, argc, 2).c_str(), ArgInt(a, argc, 3), ArgFloat(a, argc, 4),
                 ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8),
                 static_cast<uint32_t>(ArgInt(a, argc, 9)), ArgFloat(a, argc, 10), self);
}

BUILTIN(F_DrawSkeletonTime) {
    CSkeletonSprite* s = DrawnSprite(r, a, argc);
    if (!s) return;
    s->DrawTime(Text(a, argc, 1).c_str(), Text(a, argc, 2).c_str(), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4),
                ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7), ArgFloat(a, argc, 8),
                static_cast<uint32_t>(ArgInt(a, argc, 9)), ArgFloat(a, argc, 10));
}

BUILTIN(F_DrawSkeletonCollision) {
    CSkeletonSprite* s = DrawnSprite(r, a, argc);
    if (!s) return;
    s->DrawCollision(Text(a, argc, 1).c_str(), ArgInt(a, argc, 2), ArgFloat(a, argc, 3), ArgFloat(a, argc, 4),
                     ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7));
}

BUILTIN(F_DrawSkeletonInstance) {
    const int32_t id = ArgInt(a, argc, 0);
    CInstance* inst = id >= 0 ? Instance_FindById(id) : nullptr;
    if (!inst) {
        g_DebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        Result_Real(r, -1);
        return;
    }
    CSkeletonInstance* state = inst->GetSkeleton();
    if (!state) {
        g_DebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        Result_Real(r, -1);
        return;
    }
    const RValue sprite = Value_Real(inst->spriteIndex);
    if (CSkeletonSprite* s = SkeletonSprite(&sprite, 1))
        s->DrawInstance(state, Text(a, argc, 1).c_str(), Text(a, argc, 2).c_str(), ArgInt(a, argc, 3),
                        ArgFloat(a, argc, 4), ArgFloat(a, argc, 5), ArgFloat(a, argc, 6), ArgFloat(a, argc, 7),
                        ArgFloat(a, argc, 8), static_cast<uint32_t>(ArgInt(a, argc, 9)), ArgFloat(a, argc, 10));
}

void List(RValue* r, const RValue* a, int32_t argc, const char* notSkeleton,
          void (CSkeletonSprite::*fill)(int32_t) const) {
    Result_Real(r, -1);
    CSkeletonSprite* s = SkeletonSprite(a, argc);
    if (!s) {
        Vm_ReportError(notSkeleton, false);
        return;
    }
    const int32_t list = ArgInt(a, argc, 1);
    if (!DS_ListAt(list)) {
        Vm_ReportError("Data structure with index does not exist.", false);
        return;
    }
    (s->*fill)(list);
}

BUILTIN(F_AnimationList) {
    List(r, a, argc, "skeleton_animation_list: Sprite is not a Skeleton", &CSkeletonSprite::AnimationList);
}
BUILTIN(F_SkinList) { List(r, a, argc, "skeleton_skin_list: Sprite is not a Skeleton", &CSkeletonSprite::SkinList); }
BUILTIN(F_SlotData) { List(r, a, argc, "skeleton_slot_map: Sprite is not a Skeleton", &CSkeletonSprite::SlotMap); }
#undef BUILTIN

constexpr GfxBuiltin kSkeletons[] = {
    {"skeleton_animation_set", F_AnimationSet, 1, 1},
    {"skeleton_animation_get", F_AnimationGet, 0, 1},
    {"skeleton_animation_mix", F_AnimationMix, 3, 1},
    {"skeleton_animation_set_ext", F_AnimationSetExt, 2, 1},
    {"skeleton_animation_get_ext", F_AnimationGet, 1, 1},
    {"skeleton_animation_get_duration", F_AnimationGetDuration, 1, 1},
    {"skeleton_animation_get_frames", F_AnimationGetFrames, 1, 1},
    {"skeleton_animation_clear", F_AnimationClear, 1, 1},
    {"skeleton_skin_set", F_SkinSet, 2, 1},
    {"skeleton_skin_get", F_SkinGet, 2, 1},
    {"skeleton_attachment_set", F_AttachmentSet, 2, 1},
    {"skeleton_attachment_get", F_AttachmentGet, 2, 1},
    {"skeleton_attachment_create", F_AttachmentCreate, 8, 1},
    {"skeleton_collision_draw_set", F_CollisionDrawSet, 1, 1},
    {"skeleton_bone_data_get", F_BoneDataGet, 2, 1},
    {"skeleton_bone_data_set", F_BoneDataSet, 2, 1},
    {"skeleton_bone_state_get", F_BoneStateGet, 2, 1},
    {"skeleton_bone_state_set", F_BoneStateSet, 2, 1},
    {"draw_skeleton", F_DrawSkeleton, 11, 1},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11, 1},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 11, 1},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9, 1},
    {"skeleton_animation_list", F_AnimationList, 2, 1},
    {"skeleton_skin_list", F_SkinList, 2, 1},
    {"skeleton_slot_data", F_SlotData, 2, 1},
    {"skeleton_animation_get_frame", F_AnimationGetFrame, 1, 1},
    {"skeleton_animation_set_frame", F_AnimationSetFrame, 2, 1},
    {"skeleton_get_minmax", F_GetMinMax, 0, 1},
    {"skeleton_get_num_bounds", F_GetNumBounds, 0, 1},
    {"skeleton_get_bounds", F_GetBounds, 1, 1},
};
}  // namespace

void SkeletonBuiltins_Register() { Gfx_AddBuiltins(kSkeletons); }
