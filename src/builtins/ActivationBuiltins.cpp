// Instance activation and deactivation. These only set each instance's
// deactivated byte and record it in the activation-change list; the room
// moves the recorded instances between its active and inactive lists after
// the stage, so a deactivated instance is skipped by every query at once but
// stays in the room's lists until then.
#include <initializer_list>

#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Array.h"
#include "core/InstanceArray.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

namespace {

void SetActive(CInstance* inst, bool active) {
    InstanceArray_AddUnique(&g_ActivationArray, inst);
    inst->SetDeactivated(!active);
}

// Every live (or every deactivated) unmarked instance of the room, the
// active list first: a snapshot, so changes made while acting on them do
// not disturb the walk.
void Collect(InstanceArray* out, bool deactivated) {
    if (!g_CurrentRoom) return;
    for (const InstanceList* list : {&g_CurrentRoom->active, &g_CurrentRoom->deactivated})
        for (CInstance* i = list->head; i; i = i->next)
            if (!i->marked && (i->deactivated != 0) == deactivated) InstanceArray_Add(out, i);
}

struct Region {
    float left, top, right, bottom;
    bool inside;
};

Region ReadRegion(const RValue* args, int32_t argc) {
    const float left = ArgFloat(args, argc, 0), top = ArgFloat(args, argc, 1);
    return {left, top, left + ArgFloat(args, argc, 2), top + ArgFloat(args, argc, 3), ArgBool(args, argc, 4)};
}

bool OutsideBox(CInstance* i, const Region& r) {
    if (i->bboxDirty) i->ComputeBoundingBox(true);
    return r.left > i->bboxRight || i->bboxLeft > r.right || r.top > i->bboxBottom || i->bboxTop > r.bottom;
}

void KeepSelf(CInstance* self, bool notMe) {
    if (self && notMe && !self->marked && self->deactivated) SetActive(self, true);
}

void F_DeactivateAll(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const bool notMe = ArgBool(args, argc, 0);
    InstanceArray live{};
    Collect(&live, false);
    for (int32_t k = 0; k < live.count; ++k)
        if (!live.items[k]->marked && !live.items[k]->deactivated) SetActive(live.items[k], false);
    InstanceArray_Free(&live);
    if (self && notMe && !self->marked) SetActive(self, true);
}

void F_DeactivateObject(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    InstanceArray met{};
    InstanceIterator it;
    it.Begin(ArgInt(args, argc, 0), self, other, false);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        if (i->marked || i->deactivated) continue;
        InstanceArray_Add(&met, i);
        i->SetDeactivated(true);
    }
    for (int32_t k = 0; k < met.count; ++k) InstanceArray_AddUnique(&g_ActivationArray, met.items[k]);
    InstanceArray_Free(&met);
}

// Whether an instance is in a list value of objects and ids (row 0 of an
// array; anything else is an empty list).
bool InList(const RValue* list, const CInstance* i) {
    if (Value_Kind(list) != VALUE_ARRAY || !list->arr || list->arr->rowCount < 1) return false;
    const ArrayRow& row = list->arr->rows[0];
    for (int32_t k = 0; k < row.length; ++k) {
        const int32_t v = Value_ToInt32(&row.values[k]);
        if (v == i->objectIndex || v == i->id || (i->object && i->object->HasAncestor(v))) return true;
    }
    return false;
}

void DeactivateRegion(CInstance* self, const Region& r, bool notMe, const RValue* keep, const RValue* force) {
    InstanceArray live{};
    Collect(&live, false);
    for (int32_t k = 0; k < live.count; ++k) {
        CInstance* i = live.items[k];
        if (i->marked || i->deactivated) continue;
        if (force && InList(force, i)) {
            SetActive(i, false);
            continue;
        }
        if (keep && InList(keep, i)) continue;
        if (OutsideBox(i, r) != r.inside) SetActive(i, false);
    }
    InstanceArray_Free(&live);
    KeepSelf(self, notMe);
}

void F_DeactivateRegion(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    DeactivateRegion(self, ReadRegion(args, argc), ArgBool(args, argc, 5), nullptr, nullptr);
}

void F_DeactivateRegionSpecial(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const RValue none = Value_Undefined();
    DeactivateRegion(self, ReadRegion(args, argc), ArgBool(args, argc, 5), argc > 6 ? &args[6] : &none,
                     argc > 7 ? &args[7] : &none);
}

void F_ActivateAll(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    InstanceArray off{};
    Collect(&off, true);
    for (int32_t k = 0; k < off.count; ++k)
        if (off.items[k]->deactivated && !off.items[k]->marked) SetActive(off.items[k], true);
    InstanceArray_Free(&off);
}

void F_ActivateObject(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    const int32_t target = ArgInt(args, argc, 0);
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        CInstance* i = target == TARGET_SELF ? self : other;
        if (i && !i->marked) SetActive(i, true);
        return;
    }
    if (target >= INSTANCE_ID_FIRST) {
        CInstance* i = Instance_FindById(target);
        if (i && !i->marked && i->deactivated) SetActive(i, true);
        return;
    }
    if (target != TARGET_ALL && !Object_Exists(target)) return;
    InstanceArray off{};
    Collect(&off, true);
    for (int32_t k = 0; k < off.count; ++k) {
        CInstance* i = off.items[k];
        const bool matches =
            target == TARGET_ALL || i->objectIndex == target || (i->object && i->object->HasAncestor(target));
        if (matches && i->deactivated && !i->marked) SetActive(i, true);
    }
    InstanceArray_Free(&off);
}

void F_ActivateRegion(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const Region r = ReadRegion(args, argc);
    InstanceArray off{};
    Collect(&off, true);
    for (int32_t k = 0; k < off.count; ++k) {
        CInstance* i = off.items[k];
        const bool masked = i->spriteIndex >= 0 || i->maskIndex >= 0;
        const bool outside = masked ? OutsideBox(i, r)
                                    : r.left > i->x || i->x > r.right || r.top > i->y || i->y > r.bottom;
        if (outside != r.inside && !i->marked && i->deactivated) SetActive(i, true);
    }
    InstanceArray_Free(&off);
}

}  // namespace

void ActivationBuiltins_Register() {
    Builtin_AddFunction("instance_deactivate_all", F_DeactivateAll, 1, 0);
    Builtin_AddFunction("instance_deactivate_object", F_DeactivateObject, 1, 0);
    Builtin_AddFunction("instance_deactivate_region", F_DeactivateRegion, 6, 0);
    Builtin_AddFunction("instance_deactivate_region_special", F_DeactivateRegionSpecial, 5, 0);
    Builtin_AddFunction("instance_activate_all", F_ActivateAll, 0, 0);
    Builtin_AddFunction("instance_activate_object", F_ActivateObject, 1, 0);
    Builtin_AddFunction("instance_activate_region", F_ActivateRegion, 5, 0);
}
