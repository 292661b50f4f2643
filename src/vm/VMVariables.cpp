// The interpreter's variable instructions: push (immediates, strings and
// variable reads through a reference word), the fast pushes of locals,
// globals, built-in variables and short integers, and pop (variable writes
// and deletes, and the rearranging form).
//
// A reference word names the variable (bits 0-27), whether the array index
// and the target come from the stack, and whether the target is an instance
// id. Targets -9 and -10 (a property of an object value, a keyed property)
// are honoured only when the instruction names them: the verifier can then
// see the object values they pop, and a target read from the stack that
// says -9 or -10 is refused as an invalid object instead of popping values
// that are not there.
#include <cstdio>
#include <cstring>

#include "core/Array.h"
#include "core/Error.h"
#include "core/ObjectContext.h"
#include "core/ObjectRuntime.h"
#include "vm/BuiltinVariable.h"
#include "vm/Instance.h"
#include "vm/InterpreterInternal.h"
#include "vm/Limits.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptCall.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/Variable.h"
#include "vm/VariableNames.h"

bool g_VMBadRefsIgnored = false;

namespace {

constexpr int32_t TARGET_LOCAL_SELF = -8;
constexpr int32_t TARGET_PROPERTY = -9;
constexpr int32_t TARGET_KEYED = -10;
constexpr int32_t TARGET_SCOPE_CHAIN = -11;
constexpr int32_t TARGET_LOCALS_CHAIN = -12;
constexpr int32_t TARGET_ARGUMENT = -13;
constexpr int32_t TARGET_NONE = -14;

RValue Unset() {
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

struct Reference {
    int32_t id;
    int32_t target;
    int32_t index;
    bool targetFromWord;
    RValue object;  // targets -9 and -10
    RValue key;     // target -10
};

// Pops the reference's operands (index, target, then the object and key
// values of the property targets).
uint8_t* DecodeReference(uint32_t w, const uint8_t* op, uint8_t* sp, Reference* r) {
    const bool hasRef = VMWord_HasImmediate(w);
    const uint32_t ref = hasRef ? VM_LoadWord(op) : (VM_REF_TARGET_IN_WORD | VM_REF_NO_INDEX);
    r->id = hasRef ? static_cast<int32_t>(ref & VM_REF_ID_MASK) : VARIABLE_NONE;
    r->index = ARRAY_INDEX_NONE;
    r->object = Value_Undefined();
    r->key = Value_Undefined();
    if (!(ref & VM_REF_NO_INDEX)) r->index = VM_PopInt32(sp);
    r->targetFromWord = (ref & VM_REF_TARGET_IN_WORD) != 0;
    r->target = r->targetFromWord ? VMWord_Short(w) : VM_PopInt32(sp);
    if (ref & VM_REF_INSTANCE_ID) r->target += INSTANCE_ID_FIRST;
    if (r->targetFromWord && (r->target == TARGET_PROPERTY || r->target == TARGET_KEYED)) {
        r->object = *VM_Value(sp);
        sp += 16;
        if (r->target == TARGET_KEYED) {
            r->key = *VM_Value(sp);
            sp += 16;
        }
    }
    if (!r->targetFromWord && (r->target == TARGET_PROPERTY || r->target == TARGET_KEYED)) r->target = INT32_MIN;
    return sp;
}

// Moves a value the caller owns onto the stack; the stack never owns an array.
uint8_t* PushOwned(uint8_t* sp, RValue* v) {
    if (Value_Kind(v) == VALUE_ARRAY && v->arr && v->arr->owner == v) v->arr->owner = nullptr;
    return VM_PushValue(sp, *v);
}

// A variable's name for messages: globals and locals by their own lists,
// every other target by the instance names.
const char* VariableName(const VMFrame* f, int32_t target, int32_t id) {
    const int32_t scope = target == TARGET_GLOBAL                                  ? TARGET_GLOBAL
                          : target == TARGET_LOCAL || target == TARGET_LOCALS_CHAIN ? TARGET_LOCAL
                                                                                   : TARGET_SELF;
    return Variable_GetName(f->scriptName ? f->scriptName : "", scope, id);
}

ZVObjectBase* LocalsSlotOwner(VMFrame* f, int32_t id) {
    ZVObjectBase* locals = f->locals;
    if (!locals || locals->slotCount <= 0 || id < VARIABLE_SLOT_BASE) return nullptr;
    return locals;
}

// A value's object, or null: only object values name one here (a pointer
// value is never taken for an object).
ZVObjectBase* ObjectOf(const RValue* v) { return Value_Kind(v) == VALUE_OBJECT ? v->obj : nullptr; }

// Reads a property along the prototype chain (getters called); unset when
// no object on the chain holds it.
void ReadProperty(ZVObjectBase* object, int32_t slot, int32_t index, RValue* out) {
    for (ZVObjectBase* o = object; o && Value_Kind(out) == VALUE_UNSET; o = o->prototype) {
        if (RValue* cell = o->FindMapSlot(slot)) {
            if (Value_Kind(cell) == VALUE_OBJECT && cell->obj && cell->obj->objectKind == OBJECT_KIND_ACCESSOR) {
                if (g_ScriptServices.callGetter) g_ScriptServices.callGetter(object, out, cell);
                return;
            }
            Value_GetIndexed(out, cell, index);
        }
    }
}

// The object a property target names, converting other values; null after
// the error was thrown (or when bad references are ignored).
ZVObjectBase* PropertyObject(const VMFrame* f, const Reference& r, RValue* converted, bool keyed) {
    if (ZVObjectBase* o = ObjectOf(&r.object)) return o;
    const uint32_t k = Value_Kind(&r.object);
    char text[256];
    if (k == VALUE_UNDEFINED || k == VALUE_UNSET) {
        if (!keyed && g_VMBadRefsIgnored) return nullptr;
        std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown_object>",
                      VariableName(f, r.target, r.id), r.id, r.index);
        if (k == VALUE_UNDEFINED) JS_ThrowTypeError(text);
        else JS_ThrowReferenceError(text);
        return nullptr;
    }
    if (JS_ToObject(converted, &r.object) != 0 || !ObjectOf(converted)) {
        JS_ThrowTypeError("unable to convert to object");
        return nullptr;
    }
    return converted->obj;
}

const char* KeyText(const RValue* key, RValue* storage) {
    if (JS_ToString(storage, key) != 0 || Value_Kind(storage) != VALUE_STRING) return nullptr;
    return storage->str && storage->str->text ? storage->str->text : "";
}

// The value of a variable read; false when the read found nothing.
bool ReadVariable(VMFrame* f, Reference& r, RValue* slot) {
    g_VariableTargetNotFound = false;
    switch (r.target) {
        case TARGET_SELF:
            return f->self && Variable_GetByIndex(f->self, r.id, r.index, slot);
        case TARGET_OTHER:
            return f->other && Variable_GetByIndex(f->other, r.id, r.index, slot);
        case TARGET_GLOBAL:
            return Variable_GetGlobal(r.id, r.index, slot);
        case TARGET_SELF_ALT:
            if (Variable_IsGlobalFlagged(r.id)) return Variable_GetGlobal(r.id, r.index, slot);
            return f->self && Variable_GetByIndex(f->self, r.id, r.index, slot);
        case TARGET_LOCAL:
            if (ZVObjectBase* locals = LocalsSlotOwner(f, r.id))
                return Value_GetIndexed(slot, locals->Slot(r.id - VARIABLE_SLOT_BASE), r.index);
            return false;
        case TARGET_LOCAL_SELF:
            if (ZVObjectBase* locals = LocalsSlotOwner(f, r.id))
                if (Value_GetIndexed(slot, locals->Slot(r.id - VARIABLE_SLOT_BASE), r.index) &&
                    Value_Kind(slot) != VALUE_UNSET)
                    return true;
            return f->self && Variable_GetByIndex(f->self, r.id, r.index, slot);
        case TARGET_NOONE:
            g_VariableTargetNotFound = true;
            return false;
        case TARGET_SCOPE_CHAIN:
            return Variable_GetOnScopeChain(r.id, r.index, slot);
        case TARGET_LOCALS_CHAIN: {
            bool found = false;
            for (ZVObjectBase* o = f->locals; o; o = o->outerScope) {
                if (o->slotCount <= r.id - VARIABLE_SLOT_BASE || r.id < VARIABLE_SLOT_BASE) continue;
                RValue temp = Unset();
                found = Value_GetIndexed(&temp, o->Slot(r.id - VARIABLE_SLOT_BASE), r.index);
                if (Value_Kind(&temp) != VALUE_UNSET) {
                    Value_Release(slot);
                    *slot = temp;
                    break;
                }
                Value_Release(&temp);
            }
            return found;
        }
        case TARGET_ARGUMENT: {
            const int32_t k = r.id & 0xFF, depth = (r.id >> 8) & 0xFF;
            if (depth == 0) {
                if (g_ScriptArguments && k < g_ScriptArgumentCount) Value_Copy(slot, &g_ScriptArguments[k]);
                return true;
            }
            ZVObjectBase* o = f->locals;
            for (int32_t d = 0; o && d < depth; ++d) o = o->outerScope;
            if (!o || o->slotCount <= 0) return true;
            const RValue* holder = o->Slot(0);
            ZVObjectBase* data = ObjectOf(holder);
            ZVObjectBase* arguments = data && data->slotCount > 1 ? ObjectOf(data->Slot(1)) : nullptr;
            if (arguments && k < arguments->slotCount) Value_Copy(slot, arguments->Slot(k));
            return true;
        }
        case TARGET_NONE:
            return true;
        case TARGET_PROPERTY: {
            RValue converted = Value_Undefined();
            ZVObjectBase* o = PropertyObject(f, r, &converted, false);
            if (o) ReadProperty(o, r.id - VARIABLE_SLOT_BASE, r.index, slot);
            Value_Release(&converted);
            if (Value_Kind(slot) == VALUE_UNSET) *slot = Value_Undefined();
            return true;
        }
        case TARGET_KEYED: {
            if (Value_Kind(&r.object) == VALUE_ARRAY) {
                RValue k = Value_Real(0);
                JS_ToNumberValue(&k, &r.key);
                Value_GetIndexed(slot, &r.object, static_cast<int32_t>(k.real));
            } else {
                RValue converted = Value_Undefined();
                ZVObjectBase* o = PropertyObject(f, r, &converted, true);
                RValue name = Value_Undefined();
                const char* text = o ? KeyText(&r.key, &name) : nullptr;
                if (text) ObjectRuntime_Hooks()->getProperty(o, slot, text);
                Value_Release(&name);
                Value_Release(&converted);
            }
            if (Value_Kind(slot) == VALUE_UNSET) *slot = Value_Undefined();
            return true;
        }
        default:
            if (r.target == TARGET_ALL || r.target >= 0) {
                const bool found = Variable_GetByIndexOnTarget(r.target, r.id, r.index, slot);
                if (!found && g_VariableTargetNotFound && !g_ArrayIndexError.set)
                    Error_RuntimeVM(f, "Unable to find any instance for object index '%d' name '%s'", r.target,
                                    Object_GetName(r.target));
                return found;
            }
            return false;
    }
}

uint8_t* PushVariable(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    Reference r;
    sp = DecodeReference(w, op, sp, &r);
    g_ArrayIndexError.set = false;
    RValue value = Unset();
    const int32_t asked = r.target;
    const bool found = ReadVariable(f, r, &value);
    if (f->errorStop) {
        // The object and key values stay where they were, for the run's end.
        Value_Release(&value);
        return sp;
    }
    Value_Release(&r.object);
    Value_Release(&r.key);
    const int32_t shownTarget = asked == TARGET_SELF && f->self ? f->self->objectIndex : asked;
    if (Value_Kind(&value) == VALUE_UNSET && !g_ObjectModelEnabled) {
        Error_RuntimeVM(f, "Variable %s.%s(%d, %d) not set before reading it.",
                        Variable_GetTargetObjectName(shownTarget), VariableName(f, asked, r.id), r.id, r.index);
        return sp;
    }
    if (!found) {
        const ArrayIndexError& e = g_ArrayIndexError;
        Value_Release(&value);
        if (e.set)
            Error_RuntimeVM(f, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                            e.row, e.column, e.rowCount, e.rowLength, asked, VariableName(f, asked, r.id), r.id,
                            r.index);
        else if (g_VariableTargetNotFound)
            Error_RuntimeVM(f, "Unable to find any instance for object index '%d' name '%s'", asked,
                            Object_GetName(asked));
        else
            Error_RuntimeVM(f, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", shownTarget,
                            VariableName(f, asked, r.id), r.id, r.index);
        return sp;
    }
    return PushOwned(sp, &value);
}

uint8_t* PushString(uint8_t* sp, VMFrame* f, int32_t index, bool debugTable) {
    bool exists = false;
    const char* (*lookup)(int32_t, bool*) =
        debugTable ? g_InterpreterServices.debugStringText : g_InterpreterServices.stringText;
    const char* text = lookup ? lookup(index, &exists) : nullptr;
    if (!exists) {
        Error_RuntimeVM(f, "Push :: Execution Error - no string %d in the string table", index);
        return sp;
    }
    return VM_PushString(sp, text ? VM_NewString(text) : nullptr);
}

}  // namespace

uint8_t* Code_DoPush(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const int32_t type = VMWord_Type1(w);
    switch (type) {
        case VM_TYPE_REAL:
        case VM_TYPE_INT64:
            sp -= 8;
            std::memcpy(sp, op, 8);
            return sp;
        case VM_TYPE_FLOAT:
        case VM_TYPE_INT32:
        case VM_TYPE_BOOL:
            sp -= 8;
            VM_Store<int64_t>(sp, 0);
            std::memcpy(sp, op, 4);
            return sp;
        case VM_TYPE_VALUE: {
            ZVObjectContextScope scope(nullptr);
            return PushVariable(w, sp, op, f);
        }
        case VM_TYPE_STRING:
            return PushString(sp, f, VM_Load<int32_t>(op), false);
        case VM_TYPE_DEBUG_STRING:
            return PushString(sp, f, VM_Load<int32_t>(op), true);
        case VM_TYPE_SPECIAL:
            return VM_PushInt32(sp, VMWord_Short(w));
        default:
            return sp;
    }
}

uint8_t* Code_PushLocal(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const int32_t id = static_cast<int32_t>(VM_LoadWord(op) & VM_REF_ID_MASK);
    ZVObjectBase* locals = f->locals;
    const RValue* v = locals && id >= VARIABLE_SLOT_BASE ? locals->Slot(id - VARIABLE_SLOT_BASE) : nullptr;
    if (!v || Value_Kind(v) == VALUE_UNSET) {
        Error_RuntimeVM(f, "local variable %s(%d, %d) not set before reading it.", VariableName(f, TARGET_LOCAL, id),
                        id, ARRAY_INDEX_NONE);
        return sp;
    }
    if (VM_IsReal(v)) return VM_PushValue(sp, *v);
    return VM_PushCopy(sp, v);
}

uint8_t* Code_PushGlobal(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const int32_t id = static_cast<int32_t>(VM_LoadWord(op) & VM_REF_ID_MASK);
    const RValue* v = g_GlobalObject && g_GlobalObject->slotCount != 0 && id >= VARIABLE_SLOT_BASE
                          ? g_GlobalObject->Slot(id - VARIABLE_SLOT_BASE)
                          : nullptr;
    if (!v || Value_Kind(v) == VALUE_UNSET) {
        Error_RuntimeVM(f, "global variable name '%s' index (%d) not set before reading it.",
                        VariableName(f, TARGET_GLOBAL, id), id);
        return sp;
    }
    return VM_PushCopy(sp, v);
}

uint8_t* Code_PushBuiltin(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const int32_t id = static_cast<int32_t>(VM_LoadWord(op) & VM_REF_ID_MASK);
    const int32_t count = Builtin_VariableCount();
    RValue value = Value_Real(0);
    if (id >= count) {
        Error_RuntimeVM(f, "DoPushBuiltin :: variable index is out of range %d max is %d", id, count);
        return sp;
    }
    // An instance variable reads the running instance; a global one ignores it.
    Variable_GetByIndex(f->self, id, ARRAY_INDEX_NONE, &value);
    return PushOwned(sp, &value);
}

uint8_t* Code_PushShort(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame*) { return VM_PushInt32(sp, VMWord_Short(w)); }

uint8_t* Code_ConvIntToValueFast(uint32_t, uint8_t* sp, const uint8_t*, VMFrame*) { return VM_ConvIntToValue(sp); }

uint8_t* Code_PopToLocal(uint32_t, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const uint32_t ref = VM_LoadWord(op);
    int32_t index = ARRAY_INDEX_NONE;
    if (!(ref & VM_REF_NO_INDEX)) index = VM_PopInt32(sp);
    if (!(ref & VM_REF_TARGET_IN_WORD)) sp += 8;
    RValue* value = VM_Value(sp);
    sp += 16;
    ZVObjectBase* locals = f->locals;
    const int32_t id = static_cast<int32_t>(ref & VM_REF_ID_MASK);
    if (locals && locals->slotCount != 0 && id >= VARIABLE_SLOT_BASE) {
        RValue* cell = locals->Slot(id - VARIABLE_SLOT_BASE);
        // A real into a local that holds nothing counted is a plain store.
        if (index == ARRAY_INDEX_NONE && VM_IsReal(value) && !Value_IsReleasable(cell) && !g_ObjectModelEnabled) {
            cell->real = value->real;
            cell->flags = value->flags;
            cell->kind = VALUE_REAL;
            return sp;
        }
        ZVObjectContextScope scope(locals);
        Value_SetIndexed(cell, value, index);
    }
    Value_Release(value);
    *value = Value_Undefined();
    return sp;
}

// ------------------------------------------------------------------ pop

namespace {

// The value a pop writes, by source type; false after "Pop :: Execution Engine".
bool PopSource(int32_t source, bool int64Kept, uint8_t*& sp, RValue* value, VMFrame* f) {
    switch (source) {
        case VM_TYPE_REAL:
            *value = Value_Real(VM_Load<double>(sp));
            break;
        case VM_TYPE_INT32:
            *value = Value_Real(VM_Load<int32_t>(sp));
            break;
        case VM_TYPE_INT64:
            if (int64Kept) {
                value->i64 = VM_Load<int64_t>(sp);
                value->flags = 0;
                value->kind = VALUE_INT64;
            } else {
                *value = Value_Real(static_cast<double>(VM_Load<int64_t>(sp)));
            }
            break;
        case VM_TYPE_BOOL:
            value->real = VM_Load<int32_t>(sp) != 0 ? 1.0 : 0.0;
            value->flags = 0;
            value->kind = VALUE_BOOL;
            break;
        case VM_TYPE_VALUE:
            *value = *VM_Value(sp);
            if (Value_Kind(value) == VALUE_ARRAY && value->arr && value->arr->owner == VM_Value(sp))
                value->arr->owner = nullptr;
            break;
        case VM_TYPE_STRING:
            value->str = VM_Load<RefString*>(sp);
            value->flags = 0;
            value->kind = VALUE_STRING;
            break;
        default:
            Error_RuntimeVM(f, "Pop :: Execution Engine");
            return false;
    }
    sp += Code_TypedItemSize(source);
    return true;
}

uint8_t* Rearrange(uint32_t w, uint8_t* sp) {
    const int32_t s = Code_TypedItemSize(VMWord_Type2(w));
    const int32_t d = 4 * static_cast<int8_t>(w & 0xFF);
    const int32_t k = 4 * static_cast<int8_t>((w >> 8) & 0xFF);
    uint8_t saved[16];
    std::memcpy(saved, sp, static_cast<size_t>(s));
    std::memmove(sp, sp + s, static_cast<size_t>(d));
    std::memcpy(sp + d, saved, static_cast<size_t>(s));
    return sp + k;
}

struct WriteOutcome {
    bool written = true;
    bool pushBool = false;  // a delete's answer
    bool deleted = false;
};

void WriteProperty(VMFrame* f, Reference& r, RValue* value, bool isDelete, WriteOutcome* out) {
    ZVObjectBase* o = ObjectOf(&r.object);
    if (!o) {
        if (!g_VMBadRefsIgnored) {
            char text[256];
            std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown_object>",
                          VariableName(f, r.target, r.id), r.id, r.index);
            if (Value_Kind(&r.object) == VALUE_UNSET && isDelete) JS_ThrowReferenceError("Cannot find variable to delete");
            else JS_ThrowTypeError(text);
        }
        return;
    }
    ZVObjectContextScope scope(o);
    const int32_t slot = r.id - VARIABLE_SLOT_BASE;
    for (ZVObjectBase* p = o; p && !isDelete; p = p->prototype) {
        RValue* cell = p->FindMapSlot(slot);
        if (cell && Value_Kind(cell) == VALUE_OBJECT && cell->obj && cell->obj->objectKind == OBJECT_KIND_ACCESSOR) {
            if (g_ScriptServices.callSetter) g_ScriptServices.callSetter(o, value, cell);
            return;
        }
        if (cell && Value_Kind(cell) != VALUE_UNSET) break;
    }
    const char* name = Variable_GetName("", TARGET_PROPERTY, r.id);
    if (isDelete) {
        RValue answer = Value_Undefined();
        out->deleted = o->deleteProperty ? o->deleteProperty(o, &answer, name, false) : false;
        out->pushBool = true;
        return;
    }
    const bool exists = o->HasProperty(name);
    RValue* cell = o->GetPropertyByName(name);
    if (!cell) return;
    const bool writable = exists ? (cell->flags & PROPERTY_WRITABLE) != 0 : o->IsExtensible();
    if (writable) Value_SetIndexed(cell, value, r.index);
}

void WriteKeyed(VMFrame* f, Reference& r, RValue* value, bool isDelete, WriteOutcome* out) {
    if (Value_Kind(&r.object) == VALUE_ARRAY && r.object.arr) {
        RValue k = Value_Real(0);
        JS_ToNumberValue(&k, &r.key);
        if (isDelete) {
            out->pushBool = true;
            return;
        }
        Array_SetElement(&r.object, value, static_cast<int32_t>(k.real));
        return;
    }
    ZVObjectBase* o = ObjectOf(&r.object);
    RValue name = Value_Undefined();
    const char* text = o ? KeyText(&r.key, &name) : nullptr;
    if (!o) {
        char message[256];
        std::snprintf(message, sizeof message, "Variable %s[%s](%d, %d) cannot be resolved.", "<unknown_object>",
                      "?", r.id, r.index);
        JS_ThrowTypeError(message);
    } else if (!text) {
        JS_ThrowTypeError("could not convert array-style access key to a string");
    } else if (isDelete) {
        RValue answer = Value_Undefined();
        out->deleted = o->deleteProperty ? o->deleteProperty(o, &answer, text, false) : false;
        out->pushBool = true;
    } else {
        ZVObjectContextScope scope(o);
        const bool exists = o->HasProperty(text);
        RValue* cell = o->GetPropertyByName(text);
        if (cell && (exists ? (cell->flags & PROPERTY_WRITABLE) != 0 : o->IsExtensible()))
            Value_SetIndexed(cell, value, ARRAY_INDEX_NONE);
    }
    Value_Release(&name);
}

void WriteVariable(VMFrame* f, Reference& r, RValue* value, bool isDelete, WriteOutcome* out) {
    switch (r.target) {
        case TARGET_SELF:
        case TARGET_OTHER: {
            CInstance* inst = r.target == TARGET_SELF ? f->self : f->other;
            if (isDelete) break;
            out->written = inst && Variable_SetByIndex(inst, r.id, r.index, value);
            return;
        }
        case TARGET_GLOBAL:
            if (!isDelete) Variable_SetGlobal(r.id, r.index, value);
            break;
        case TARGET_SELF_ALT:
        case TARGET_LOCAL_SELF:
            if (isDelete) break;
            if (Variable_IsGlobalFlagged(r.id)) Variable_SetGlobal(r.id, r.index, value);
            else out->written = f->self && Variable_SetByIndex(f->self, r.id, r.index, value);
            return;
        case TARGET_LOCAL: {
            ZVObjectBase* locals = LocalsSlotOwner(f, r.id);
            if (!locals) break;
            ZVObjectContextScope scope(locals);
            RValue* cell = locals->Slot(r.id - VARIABLE_SLOT_BASE);
            if (isDelete) {
                out->pushBool = true;
                out->deleted = Value_Kind(cell) == VALUE_UNDEFINED;
                return;
            }
            Value_SetIndexed(cell, value, r.index);
            return;
        }
        case TARGET_SCOPE_CHAIN:
            if (isDelete) {
                out->pushBool = true;
                out->deleted = Variable_DeleteOnScopeChain(r.id, r.index);
                return;
            }
            Variable_SetOnScopeChain(r.id, r.index, value);
            return;
        case TARGET_LOCALS_CHAIN: {
            if (!f->locals || r.id < VARIABLE_SLOT_BASE) break;
            for (ZVObjectBase* o = f->locals; o; o = o->outerScope) {
                if (o->slotCount <= r.id - VARIABLE_SLOT_BASE) continue;
                RValue* cell = o->Slot(r.id - VARIABLE_SLOT_BASE);
                if (Value_Kind(cell) == VALUE_UNSET) continue;
                if (isDelete) {
                    out->pushBool = true;
                    out->deleted = (cell->flags & PROPERTY_CONFIGURABLE) != 0;
                    if (out->deleted) Value_SetUndefined(cell);
                    return;
                }
                ZVObjectContextScope scope(o);
                Value_SetIndexed(cell, value, r.index);
                return;
            }
            if (!isDelete) out->written = false;
            break;
        }
        case TARGET_ARGUMENT: {
            if (isDelete) break;
            const int32_t k = r.id & 0xFF, depth = (r.id >> 8) & 0xFF;
            if (depth == 0) {
                if (g_ScriptArguments && k < g_ScriptArgumentCount) Value_Assign(&g_ScriptArguments[k], value);
                return;
            }
            ZVObjectBase* o = f->locals;
            for (int32_t d = 0; o && d < depth; ++d) o = o->outerScope;
            if (!o) {
                Error_RuntimeVM(f, "Unable to find any instance for argument scope '%d / %d'", k, depth);
                return;
            }
            ZVObjectBase* data = o->slotCount > 0 ? ObjectOf(o->Slot(0)) : nullptr;
            ZVObjectBase* arguments = data && data->slotCount > 1 ? ObjectOf(data->Slot(1)) : nullptr;
            if (arguments && k < arguments->slotCount) Value_Assign(arguments->Slot(k), value);
            return;
        }
        case TARGET_PROPERTY:
            WriteProperty(f, r, value, isDelete, out);
            return;
        case TARGET_KEYED:
            WriteKeyed(f, r, value, isDelete, out);
            return;
        default:
            if (r.target >= 0) {
                if (!isDelete) out->written = Variable_SetByIndexOnTarget(r.target, r.id, r.index, value);
                break;
            }
            Error_RuntimeVM(f, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.target,
                            VariableName(f, r.target, r.id));
            return;
    }
    // A delete that none of the targets above answers is refused.
    if (isDelete) out->pushBool = true;
}

}  // namespace

uint8_t* Code_DoPop(uint32_t w, uint8_t* sp, const uint8_t* op, VMFrame* f) {
    const int32_t dest = VMWord_Type1(w), source = VMWord_Type2(w);
    if (dest == VM_TYPE_SPECIAL) return Rearrange(w, sp);
    if (dest != VM_TYPE_INT32 && dest != VM_TYPE_VALUE) {
        Error_RuntimeVM(f, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    RValue value = Value_Undefined();
    if (dest == VM_TYPE_INT32 && !PopSource(source, false, sp, &value, f)) return sp;
    Reference r;
    sp = DecodeReference(w, op, sp, &r);
    bool isDelete = false;
    if (dest == VM_TYPE_VALUE) {
        if (source == VM_TYPE_DELETE) {
            isDelete = true;
            if ((r.target == TARGET_PROPERTY || r.target == TARGET_KEYED) && Value_Kind(&r.object) == VALUE_UNSET) {
                JS_ThrowReferenceError("Cannot find variable to delete");
                return sp;
            }
        } else if (source == VM_TYPE_UNDEFINED) {
            value = Unset();
            if (r.target == TARGET_LOCALS_CHAIN) {
                ZVObjectBase* locals = LocalsSlotOwner(f, r.id);
                if (locals && r.id > VARIABLE_SLOT_BASE) {
                    ZVObjectContextScope scope(locals);
                    RValue undefined = Value_Undefined();
                    Value_SetIndexed(locals->Slot(r.id - VARIABLE_SLOT_BASE), &undefined, r.index);
                }
                return sp;
            }
        } else if (!PopSource(source, true, sp, &value, f)) {
            return sp;
        }
    }
    if (VMWord_HasImmediate(w) && (VM_LoadWord(op) & VM_REF_CLEAR_CONFIGURABLE)) value.flags &= ~PROPERTY_CONFIGURABLE;
    if (g_ObjectModelEnabled && !isDelete && Value_Kind(&value) == VALUE_UNSET) {
        char text[256];
        std::snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value",
                      VariableName(f, r.target, r.id));
        JS_ThrowReferenceError(text);
        return sp;
    }
    g_ArrayIndexError.set = false;
    WriteOutcome out;
    WriteVariable(f, r, &value, isDelete, &out);
    // A write that stopped the run leaves every operand to the run's end.
    if (f->errorStop) return sp;
    if (!out.written || g_ArrayIndexError.set) {
        const ArrayIndexError& e = g_ArrayIndexError;
        if (e.set)
            Error_RuntimeVM(f, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                            e.row, e.column, e.rowCount, e.rowLength, r.target, VariableName(f, r.target, r.id), r.id,
                            r.index);
        else
            Error_RuntimeVM(f, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                            VariableName(f, r.target, r.id));
        return sp;
    }
    Value_Release(&r.object);
    Value_Release(&r.key);
    Value_Release(&value);
    if (isDelete) {
        RValue answer;
        answer.real = out.deleted ? 1.0 : 0.0;
        answer.flags = 0;
        answer.kind = VALUE_BOOL;
        return VM_PushValue(sp, answer);
    }
    return sp;
}
