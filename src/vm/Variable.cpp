#include "vm/Variable.h"

#include <cstring>
#include <initializer_list>

#include "core/Array.h"
#include "core/Error.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

bool g_VariableTargetNotFound = false;

namespace {

struct GlobalFlags {
    uint8_t* bytes;
    int32_t length;
};
GlobalFlags s_GlobalFlags;

// Global object row 1: empty until a game is prepared, freed at exit.
const GlobalObjectRow GLOBAL_FLAGS_ROW[] = {
    {1, "variable slot flag bytes", nullptr, Variable_FreeGlobalFlags},
};
const GlobalObjectRegistrar s_GlobalFlagsRow(GLOBAL_FLAGS_ROW, 1);

bool IsInstance(const ZVObjectBase* object) { return object && object->objectKind == OBJECT_KIND_INSTANCE; }
bool Live(const CInstance* inst) { return !inst->marked && !inst->deactivated; }

bool UnderTarget(const CInstance* inst, int32_t target) {
    return inst->objectIndex == target || (inst->object && inst->object->HasAncestor(target));
}

CInstance* FirstLiveInRoom() {
    if (!g_CurrentRoom) return nullptr;
    for (CInstance* i = g_CurrentRoom->active.head; i; i = i->next)
        if (Live(i)) return i;
    return nullptr;
}

// The first live instance of an object target: its list with descendants,
// then the step's pending arrays (by descent, or by exact object only).
CInstance* FirstOfObject(int32_t target, bool descendantsInArrays) {
    if (const CObject* object = Object_FindByIndex(target)) {
        for (const ObjectInstanceNode* n = object->instancesWithDescendants.first; n; n = n->next)
            if (n->instance && Live(n->instance)) return n->instance;
    }
    for (const InstanceArray* array : {&g_ObjectChangeArray, &g_ActivationArray}) {
        for (int32_t i = 0; i < array->count; ++i) {
            CInstance* inst = array->items[i];
            if (!Live(inst)) continue;
            if (descendantsInArrays ? UnderTarget(inst, target) : inst->objectIndex == target) return inst;
        }
    }
    return nullptr;
}

CInstance* ById(int32_t id) {
    CInstance* inst = Instance_FindById(id);
    return inst && !inst->marked ? inst : nullptr;
}

// The instance a read on a target reads: the first live one of the room,
// of an object (pending instances by descent or by exact object), or by id.
CInstance* ReadTarget(int32_t target, bool descendantsInArrays) {
    if (target == TARGET_ALL) return FirstLiveInRoom();
    if (target >= 0 && target < INSTANCE_ID_FIRST) return FirstOfObject(target, descendantsInArrays);
    if (target >= INSTANCE_ID_FIRST) return ById(target);
    return nullptr;
}

RValue Unset() {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

// An unset global read whose name is a built-in function's reads as a
// function object for that built-in.
bool FunctionObjectFor(const char* name, RValue* out) {
    int32_t id;
    if (!Builtin_FindFunction(name, &id) || id < 0 || id >= Builtin_FunctionCount()) return false;
    auto* function = new CScriptRef(0, VALUE_UNSET);
    function->nativeRoutine = Builtin_GetRecord(id)->routine;
    Value_Release(out);
    out->obj = function;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
    ZVObject_StoreHook(ZVObject_GetContextTop(), function);
    return true;
}

// Writes a slot keeping its property flags; a slot written for the first
// time gets all three.
void WriteKeepingFlags(ZVObjectBase* owner, int32_t slot, RValue* value, int32_t arrayIndex) {
    ZVObjectContextScope scope(owner);
    RValue* cell = owner->Slot(slot);
    const uint32_t flags = cell->flags;
    const bool wasUnset = Value_Kind(cell) == VALUE_UNSET;
    Value_SetIndexed(cell, value, arrayIndex);
    cell->flags = wasUnset ? (PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE) : flags;
}

int32_t ScopeChain(ZVObjectBase* members[2]) {
    int32_t n = 0;
    if (g_GlobalObject) members[n++] = g_GlobalObject;
    if (g_ScriptServices.globalObject && g_ScriptServices.globalObject != g_GlobalObject)
        members[n++] = g_ScriptServices.globalObject;
    return n;
}

}  // namespace

bool Variable_GetByIndex(ZVObjectBase* inst, int32_t id, int32_t arrayIndex, RValue* out) {
    if (id >= 0 && id < VARIABLE_BUILTIN_LIMIT) {
        const BuiltinVariable* v = Builtin_GetVariable(id);
        if (!v || !v->getter) return false;
        if (id < Builtin_FirstGlobalVariable() && !IsInstance(inst)) return false;
        return v->getter(static_cast<CInstance*>(inst), arrayIndex, out);
    }
    if (id < VARIABLE_SLOT_BASE || !inst || inst->slotCount == 0) return false;
    return Value_GetIndexed(out, inst->Slot(id - VARIABLE_SLOT_BASE), arrayIndex);
}

bool Variable_SetByIndex(ZVObjectBase* inst, int32_t id, int32_t arrayIndex, RValue* value) {
    if (id < VARIABLE_BUILTIN_LIMIT) {
        const BuiltinVariable* v = Builtin_GetVariable(id);
        if (!v || !v->canSet) return false;
        if (id < Builtin_FirstGlobalVariable() && !IsInstance(inst)) return false;
        return v->setter(static_cast<CInstance*>(inst), arrayIndex, value);
    }
    if (id < VARIABLE_SLOT_BASE) return false;
    if (inst && inst->slotCount != 0) Value_SetIndexed(inst->Slot(id - VARIABLE_SLOT_BASE), value, arrayIndex);
    return true;
}

bool Variable_GetByIndexOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out) {
    g_VariableTargetNotFound = false;
    CInstance* inst = ReadTarget(target, true);
    if (!inst) {
        g_VariableTargetNotFound = true;
        return false;
    }
    return Variable_GetByIndex(inst, id, arrayIndex, out);
}

bool Variable_GetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out) {
    CInstance* inst = ReadTarget(target, false);
    if (!inst) return false;
    Value_GetIndexed(out, inst->Slot(slot), arrayIndex);
    return true;
}

bool Variable_SetByIndexOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* value) {
    bool result = false;
    bool written = false;
    if (target == TARGET_ALL) {
        for (CInstance* i = g_CurrentRoom ? g_CurrentRoom->active.head : nullptr; i;) {
            CInstance* next = i->next;
            if (Live(i)) {
                result = Variable_SetByIndex(i, id, arrayIndex, value);
                written = true;
            }
            i = next;
        }
        if (!written) {
            Error_Runtime("Unable to find any instance for object index '%d'", target);
            return false;
        }
        return result;
    }
    if (target < 0) return false;
    if (target >= INSTANCE_ID_FIRST) {
        CInstance* inst = ById(target);
        if (!inst) {
            Error_Runtime("Unable to find any instance for object index '%d'", target);
            return false;
        }
        return Variable_SetByIndex(inst, id, arrayIndex, value);
    }
    const CObject* object = Object_FindByIndex(target);
    if (object) {
        for (const ObjectInstanceNode* n = object->instancesWithDescendants.first; n;) {
            const ObjectInstanceNode* next = n->next;
            if (n->instance && Live(n->instance)) {
                result = Variable_SetByIndex(n->instance, id, arrayIndex, value);
                written = true;
            }
            n = next;
        }
    }
    for (const InstanceArray* array : {&g_ObjectChangeArray, &g_ActivationArray}) {
        for (int32_t i = 0; i < array->count; ++i) {
            CInstance* inst = array->items[i];
            if (!Live(inst) || !UnderTarget(inst, target)) continue;
            result = Variable_SetByIndex(inst, id, arrayIndex, value);
            written = true;
        }
    }
    if (!written) {
        Error_Runtime("Unable to find any instance for object index '%d' name '%s'", target,
                      object && object->name ? object->name : "(null)");
        return false;
    }
    return result;
}

bool Variable_SetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* value) {
    if (target == TARGET_ALL) {
        for (CInstance* i = g_CurrentRoom ? g_CurrentRoom->active.head : nullptr; i;) {
            CInstance* next = i->next;
            if (Live(i)) Value_SetIndexed(i->Slot(slot), value, arrayIndex);
            i = next;
        }
        return true;
    }
    if (target < 0) return false;
    if (target >= INSTANCE_ID_FIRST) {
        if (CInstance* inst = ById(target)) Value_SetIndexed(inst->Slot(slot), value, arrayIndex);
        return true;
    }
    if (const CObject* object = Object_FindByIndex(target)) {
        for (const ObjectInstanceNode* n = object->instancesWithDescendants.first; n;) {
            const ObjectInstanceNode* next = n->next;
            if (n->instance && Live(n->instance)) Value_SetIndexed(n->instance->Slot(slot), value, arrayIndex);
            n = next;
        }
    }
    for (int32_t i = 0; i < g_ObjectChangeArray.count; ++i) {
        CInstance* inst = g_ObjectChangeArray.items[i];
        if (Live(inst) && inst->objectIndex == target) Value_SetIndexed(inst->Slot(slot), value, arrayIndex);
    }
    return true;
}

const char* Variable_GetTargetObjectName(int32_t target) {
    if (target == TARGET_ALL) {
        if (const CInstance* inst = FirstLiveInRoom()) return Object_GetName(inst->objectIndex);
        g_VariableTargetNotFound = true;
        return "<unknown_object>";
    }
    if (target >= 0 && target < INSTANCE_ID_FIRST) return Object_GetName(target);
    if (target >= INSTANCE_ID_FIRST) {
        if (const CInstance* inst = ById(target)) return Object_GetName(inst->objectIndex);
    }
    return "<unknown_object>";
}

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out) {
    if (!g_GlobalObject || g_GlobalObject->slotCount == 0 || id < VARIABLE_SLOT_BASE) return false;
    const bool read = Value_GetIndexed(out, g_GlobalObject->Slot(id - VARIABLE_SLOT_BASE), arrayIndex);
    if (Value_Kind(out) == VALUE_UNSET && FunctionObjectFor(Variable_GetName(nullptr, -5, id), out)) return true;
    return read;
}

void Variable_SetGlobal(int32_t id, int32_t arrayIndex, RValue* value) {
    if (!g_GlobalObject || g_GlobalObject->slotCount == 0 || id < VARIABLE_SLOT_BASE) return;
    WriteKeepingFlags(g_GlobalObject, id - VARIABLE_SLOT_BASE, value, arrayIndex);
}

bool Variable_GetOnScopeChain(int32_t id, int32_t arrayIndex, RValue* out) {
    if (id < VARIABLE_SLOT_BASE) return false;
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    ZVObjectBase* members[2];
    const int32_t n = ScopeChain(members);
    Value_Release(out);
    *out = Unset();
    bool read = false;
    for (int32_t i = 0; i < n; ++i) {
        ZVObjectBase* member = members[i];
        if (member->slotCount == 0) continue;
        read = Value_GetIndexed(out, member->Slot(slot), arrayIndex);
        if (Value_Kind(out) == VALUE_UNSET) continue;
        if (Value_Kind(out) == VALUE_OBJECT && out->obj && out->obj->objectKind == OBJECT_KIND_ACCESSOR &&
            g_ScriptServices.callGetter) {
            RValue accessor = *out;
            *out = Unset();
            g_ScriptServices.callGetter(member, out, &accessor);
        }
        return read;
    }
    if (FunctionObjectFor(Variable_GetName(nullptr, -11, id), out)) return true;
    return read;
}

void Variable_SetOnScopeChain(int32_t id, int32_t arrayIndex, RValue* value) {
    if (id < VARIABLE_SLOT_BASE) return;
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    ZVObjectBase* members[2];
    const int32_t n = ScopeChain(members);
    ZVObjectBase* owner = nullptr;
    for (int32_t i = 0; i < n && !owner; ++i) {
        if (members[i]->slotCount == 0) continue;
        const RValue* cell = members[i]->Slot(slot);
        if (Value_Kind(cell) != VALUE_UNSET) owner = members[i];
    }
    if (!owner) owner = n > 0 ? members[0] : nullptr;
    if (!owner || owner->slotCount == 0) return;
    RValue* cell = owner->Slot(slot);
    if (Value_Kind(cell) == VALUE_OBJECT && cell->obj && cell->obj->objectKind == OBJECT_KIND_ACCESSOR) {
        if (g_ScriptServices.callSetter) g_ScriptServices.callSetter(owner, value, cell);
        return;
    }
    WriteKeepingFlags(owner, slot, value, arrayIndex);
}

bool Variable_DeleteOnScopeChain(int32_t id, int32_t arrayIndex) {
    if (id < VARIABLE_SLOT_BASE) return true;
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    ZVObjectBase* members[2];
    const int32_t n = ScopeChain(members);
    for (int32_t i = 0; i < n; ++i) {
        ZVObjectBase* member = members[i];
        if (member->slotCount == 0) continue;
        RValue read = Unset();
        Value_GetIndexed(&read, member->Slot(slot), arrayIndex);
        const bool set = Value_Kind(&read) != VALUE_UNSET;
        const uint32_t flags = read.flags;
        Value_Release(&read);
        if (!set) continue;
        if (!(flags & PROPERTY_CONFIGURABLE)) return false;
        ZVObjectContextScope scope(member);
        RValue unset = Unset();
        Value_SetIndexed(member->Slot(slot), &unset, arrayIndex);
        return true;
    }
    return true;
}

void Variable_InitGlobalFlags() {
    Variable_FreeGlobalFlags();
    s_GlobalFlags.bytes = static_cast<uint8_t*>(MEMORY_ALLOC(GLOBAL_FLAG_BYTES, true));
    s_GlobalFlags.length = GLOBAL_FLAG_BYTES;
}

void Variable_FreeGlobalFlags() {
    if (s_GlobalFlags.bytes) Memory_Free(s_GlobalFlags.bytes);
    s_GlobalFlags = GlobalFlags{};
}

int32_t Variable_GlobalFlagCount() { return s_GlobalFlags.length; }

uint8_t Variable_GlobalFlag(int32_t slot) {
    return slot >= 0 && slot < s_GlobalFlags.length ? s_GlobalFlags.bytes[slot] : 0;
}

void Variable_ReplaceGlobalFlags(uint8_t* bytes, int32_t length) {
    Variable_FreeGlobalFlags();
    s_GlobalFlags.bytes = length > 0 ? bytes : nullptr;
    s_GlobalFlags.length = length > 0 ? length : 0;
    if (length <= 0 && bytes) Memory_Free(bytes);
}

bool Variable_IsGlobalFlagged(int32_t id) {
    const int32_t slot = id - VARIABLE_SLOT_BASE;
    return slot >= 0 && slot < s_GlobalFlags.length && s_GlobalFlags.bytes[slot] == 1;
}
