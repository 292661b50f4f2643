// Event, variable and alarm built-ins: performing events by hand, reading
// and writing variables by name, and the alarms of the calling instance.
// A name is looked up as a built-in variable first, then as a slot.
#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Array.h"
#include "core/String.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/ScriptObject.h"
#include "vm/Variable.h"
#include "vm/VariableNames.h"

namespace {

constexpr int32_t USER_EVENT_BASE = 10;

bool IsInstanceBuiltin(int32_t index) { return index >= 0 && index < Builtin_FirstGlobalVariable(); }

void F_EventPerform(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Event_Perform(self, other, ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}

void F_EventUser(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    // A number so large that its subtype leaves the 32 bits names no event.
    const int64_t subtype = int64_t(ArgInt(args, argc, 0)) + USER_EVENT_BASE;
    if (subtype <= INT32_MAX) Event_Perform(self, other, EVENT_OTHER, static_cast<int32_t>(subtype));
}

void F_EventPerformObject(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Event_PerformObject(self, other, ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2));
}

void F_EventInherited(RValue*, CInstance* self, CInstance* other, int32_t, RValue*) {
    const CObject* object = Object_FindByIndex(g_CurrentEventObject);
    if (object && Object_Exists(object->parentIndex))
        Event_PerformObject(self, other, object->parentIndex, g_CurrentEventKind, g_CurrentEventNumber);
}

void F_AlarmSet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->SetAlarm(ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}

void F_AlarmGet(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, self ? self->GetAlarm(ArgInt(args, argc, 0)) : -1);
}

// Reads a global by name into `out` (left as it is when there is none).
void ReadGlobal(const char* name, RValue* out) {
    const int32_t builtin = Builtin_FindVariable(name);
    if (builtin >= 0) {
        // Global built-ins ignore the instance they are given.
        if (!IsInstanceBuiltin(builtin)) Variable_GetByIndex(nullptr, builtin, ARRAY_INDEX_NONE, out);
        return;
    }
    const int32_t slot = Variable_FindGlobalSlot(name);
    if (slot >= 0) Variable_GetGlobal(slot + VARIABLE_SLOT_BASE, ARRAY_INDEX_NONE, out);
}

void F_VariableGlobalGet(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgText name(args, argc, 0);
    ReadGlobal(name.Get(), result);
    if (Value_Kind(result) == VALUE_UNSET) Value_SetUndefined(result);
}

void F_VariableGlobalSet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2 || !g_GlobalObject) return;
    ArgText name(args, argc, 0);
    const int32_t builtin = Builtin_FindVariable(name.Get());
    if (builtin >= 0) {
        if (!IsInstanceBuiltin(builtin)) Variable_SetByIndex(nullptr, builtin, ARRAY_INDEX_NONE, &args[1]);
        return;
    }
    const int32_t slot = Variable_FindOrAddSlot(g_GlobalObject, name.Get());
    Variable_SetGlobal(slot + VARIABLE_SLOT_BASE, ARRAY_INDEX_NONE, &args[1]);
}

void F_VariableGlobalExists(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgText name(args, argc, 0);
    RValue scratch;
    scratch.i64 = 0;
    scratch.flags = 0;
    scratch.kind = VALUE_UNSET;
    ReadGlobal(name.Get(), &scratch);
    const bool exists = Value_Kind(&scratch) != VALUE_UNSET;
    Value_Release(&scratch);
    Result_Bool(result, exists);
}

// Reads a variable of one instance by name into `out`; false when the
// instance has no such variable.
bool ReadInstance(CInstance* inst, const char* name, RValue* out) {
    const int32_t builtin = Builtin_FindVariable(name);
    if (builtin >= 0) return Variable_GetByIndex(inst, builtin, ARRAY_INDEX_NONE, out);
    const int32_t slot = Variable_FindInstanceSlot(name);
    if (slot < 0) return false;
    const RValue* cell = inst->slots ? &inst->slots[slot] : inst->FindMapSlot(slot);
    if (!cell || Value_Kind(cell) == VALUE_UNSET) return false;
    Value_Assign(out, cell);
    return true;
}

void F_VariableInstanceExists(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Bool(result, false);
    ArgText name(args, argc, 1);
    InstanceIterator it;
    it.Begin(ArgInt(args, argc, 0), self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current()) {
        if (inst->marked || inst->deactivated) continue;
        RValue scratch = Value_Undefined();
        scratch.kind = VALUE_UNSET;
        const bool read = ReadInstance(inst, name.Get(), &scratch);
        const bool exists = read && Value_Kind(&scratch) != VALUE_UNSET;
        Value_Release(&scratch);
        if (exists) {
            Result_Bool(result, true);
            return;
        }
    }
}

CInstance* ById(const RValue* args, int32_t argc) {
    const int32_t id = ArgInt(args, argc, 0);
    return id >= 0 ? Instance_FindById(id) : nullptr;
}

void F_VariableInstanceGet(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_SetUndefined(result);
    CInstance* inst = ById(args, argc);
    ArgText name(args, argc, 1);
    if (inst) ReadInstance(inst, name.Get(), result);
    if (Value_Kind(result) == VALUE_UNSET) Value_SetUndefined(result);
}

void F_VariableInstanceSet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CInstance* inst = ById(args, argc);
    if (!inst || argc < 3) return;
    ArgText name(args, argc, 1);
    const int32_t builtin = Builtin_FindVariable(name.Get());
    if (builtin >= 0) {
        Variable_SetByIndex(inst, builtin, ARRAY_INDEX_NONE, &args[2]);
        return;
    }
    const int32_t slot = Variable_FindOrAddSlot(inst, name.Get());
    Value_Assign(inst->Slot(slot), &args[2]);
}

void F_VariableInstanceGetNames(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    result->arr = Array_Create(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    CInstance* inst = ById(args, argc);
    if (!inst || inst->slots) return;
    int32_t position = 0, slot = 0, index = 0;
    while (const RValue* cell = inst->NextMapSlot(&position, &slot)) {
        if (Value_Kind(cell) == VALUE_UNSET) continue;
        const char* text = Variable_GetName(nullptr, SCOPE_INSTANCE, slot + VARIABLE_SLOT_BASE);
        RValue name;
        Value_MakeString(&name, text ? text : "");
        name.flags = 0;
        Array_SetElement(result, &name, index++);
        Value_Release(&name);
    }
}

}  // namespace

void EventBuiltins_Register() {
    Builtin_AddFunction("event_perform", F_EventPerform, 2, 0);
    Builtin_AddFunction("event_user", F_EventUser, 1, 0);
    Builtin_AddFunction("event_perform_object", F_EventPerformObject, 3, 0);
    Builtin_AddFunction("event_inherited", F_EventInherited, 0, 0);
    Builtin_AddFunction("alarm_set", F_AlarmSet, 2, 0);
    Builtin_AddFunction("alarm_get", F_AlarmGet, 1, 0);
    Builtin_AddFunction("variable_global_exists", F_VariableGlobalExists, 1, 0);
    Builtin_AddFunction("variable_global_get", F_VariableGlobalGet, 1, 0);
    Builtin_AddFunction("variable_global_set", F_VariableGlobalSet, 2, 0);
    Builtin_AddFunction("variable_instance_exists", F_VariableInstanceExists, 2, 0);
    Builtin_AddFunction("variable_instance_get", F_VariableInstanceGet, 2, 0);
    Builtin_AddFunction("variable_instance_set", F_VariableInstanceSet, 3, 0);
    Builtin_AddFunction("variable_instance_get_names", F_VariableInstanceGetNames, 1, 0);
}
