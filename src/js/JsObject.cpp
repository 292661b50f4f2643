// Properties and the object internal methods, property descriptors and
// [[Put]].
//
// Hook lookup: an internal method takes the object's own hook, else the
// nearest one up the prototype chain, and calls it with the object it was
// asked about; Array and arguments objects replace the ordinary hooks
// without a class hierarchy. Lookups copy the slot's 16 bytes and take no
// reference: the caller copies the value into storage of its own.
#include "js/JsObject.h"

#include <cstring>

#include "core/Error.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsValue.h"
#include "vm/VariableNames.h"

bool JS_IsIndexName(const char* name, int64_t* index) {
    int64_t v = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        if (v < (int64_t{1} << 40)) v = v * 10 + (*p - '0');
    }
    *index = v;
    return true;
}

void JS_StoreCell(RValue* cell, const RValue* value, uint32_t flags) {
    const RValue old = *cell;
    Value_Copy(cell, value);
    cell->flags = flags;
    RValue drop = old;
    Value_Release(&drop);
}

namespace {

template <typename Hook>
Hook FindHook(ZVObjectBase* o, Hook ZVObjectBase::* field) {
    for (int32_t depth = 0; o && depth < JS_PROTOTYPE_CHAIN_LIMIT; o = o->prototype, ++depth)
        if (o->*field) return o->*field;
    return nullptr;
}

// The cell of slot n when the object holds one (never creates it).
RValue* OwnCell(ZVObjectBase* o, int32_t n) {
    if (n < 0) return nullptr;
    if (o->slots) return n < o->slotCount ? &o->slots[n] : nullptr;
    return o->slotMap.entries ? o->FindMapSlot(n) : nullptr;
}

bool HasSlotStorage(const ZVObjectBase* o) { return o->slots || o->slotMap.entries; }

}  // namespace

void JS_GetOwnProperty(ZVObjectBase* o, RValue* result, const char* name) {
    if (PropertyGetRoutine hook = FindHook(o, &ZVObjectBase::getOwnProperty))
        hook(o, result, name);
    else
        result->kind = VALUE_UNSET;
}

void JS_Object_GetOwnProperty(ZVObjectBase* o, RValue* result, const char* name) {
    result->kind = VALUE_UNSET;
    if (!HasSlotStorage(o)) return;
    const RValue* cell = OwnCell(o, Variable_FindOrAddSlot(o, name));
    if (cell) *result = *cell;
}

void JS_GetProperty(ZVObjectBase* o, RValue* result, const char* name) {
    int32_t depth = 0;
    for (ZVObjectBase* x = o; x && depth < JS_PROTOTYPE_CHAIN_LIMIT; x = x->prototype, ++depth) {
        if (PropertyGetRoutine hook = FindHook(x, &ZVObjectBase::getOwnProperty)) {
            hook(x, result, name);
            if (Value_Kind(result) != VALUE_UNSET) return;
        }
    }
    result->kind = VALUE_UNSET;
}

bool JS_CanPut(ZVObjectBase* o, const char* name) {
    RValue own = Value_Undefined();
    JS_GetOwnProperty(o, &own, name);
    if (ZVObjectBase* accessor = JS_AccessorOf(&own)) {
        const uint32_t k = accessor->Slot(1)->kind;
        return k != VALUE_UNDEFINED && k != VALUE_UNSET;
    }
    if (!JS_IsAbsent(&own)) return (own.flags & PROPERTY_WRITABLE) != 0;
    if (!o->prototype) return o->IsExtensible();
    RValue inherited = Value_Undefined();
    JS_GetProperty(o, &inherited, name);
    if (!JS_IsAbsent(&inherited) && !JS_AccessorOf(&inherited)) return (inherited.flags & PROPERTY_WRITABLE) != 0;
    return o->IsExtensible();
}

int32_t JS_DefineOwnProperty(ZVObjectBase* o, const char* name, RValue* desc, bool throwFlag) {
    if (PropertyDefineRoutine hook = FindHook(o, &ZVObjectBase::defineProperty)) return hook(o, name, desc, throwFlag);
    return JS_Object_DefineOwnProperty(o, name, desc, throwFlag);
}

int32_t JS_DefineOwnPropertyByValue(ZVObjectBase* o, const RValue* name, RValue* desc, bool throwFlag) {
    return JS_DefineOwnProperty(o, JS_NameText(name), desc, throwFlag);
}

int32_t JS_Object_DefineOwnProperty(ZVObjectBase* o, const char* name, RValue* desc, bool throwFlag) {
    ZVObjectContextScope context(o);
    const int32_t reject = throwFlag ? 2 : 0;
    RValue current = JS_Unset();
    JS_GetOwnProperty(o, &current, name);
    if (JS_IsAbsent(&current)) {
        if (!o->IsExtensible()) return reject;
        RValue* cell = o->Slot(Variable_FindOrAddSlot(o, name));
        JS_StoreCell(cell, desc, desc->flags);
        return 1;
    }
    if (JS_IsUnset(desc)) return 1;
    if (JS_SameValue(&current, desc) && current.flags == desc->flags) return 1;
    if (!(current.flags & PROPERTY_CONFIGURABLE)) {
        if (desc->flags & PROPERTY_CONFIGURABLE) return reject;
        if ((desc->flags & PROPERTY_ENUMERABLE) && !(current.flags & PROPERTY_ENUMERABLE)) return reject;
    }
    uint32_t newFlags = desc->flags;
    if (!JS_IsGenericDescriptorValue(desc)) {
        const bool descData = JS_IsDataDescriptorValue(desc), currentData = JS_IsDataDescriptorValue(&current);
        if (descData != currentData) {
            if (!(current.flags & PROPERTY_CONFIGURABLE)) return reject;
            newFlags &= current.flags | ~(PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE);
        } else if (descData) {
            if (!(current.flags & PROPERTY_CONFIGURABLE) && !(current.flags & PROPERTY_WRITABLE)) {
                if (desc->flags & PROPERTY_WRITABLE) return reject;
                if (!JS_SameValue(&current, desc)) return reject;
            }
        } else {
            Error_Runtime("these are both accessors i guess??");
        }
    }
    const int32_t n = Variable_FindSlot(o, name);
    if (n < 0) {
        o->AddValueProperty(name, desc, newFlags);
    } else {
        RValue* cell = o->Slot(n);
        JS_StoreCell(cell, desc, newFlags);
    }
    return 1;
}

bool JS_Object_Delete(ZVObjectBase* o, RValue* result, const char* name, bool strict) {
    auto answer = [result](bool b) {
        *result = JS_Bool(b);
        return b;
    };
    int64_t i;
    if (*name && JS_IsIndexName(name, &i) && o->className &&
        (!std::strcmp(o->className, "Array") || !std::strcmp(o->className, "Arguments"))) {
        ZVObjectBase* elements = JS_ElementsOf(o);
        if (!elements || i >= elements->slotCount) return answer(false);
        ZVObjectContextScope context(elements);
        RValue* cell = elements->Slot(static_cast<int32_t>(i));
        Value_Release(cell);
        *cell = Value_Undefined();
        return answer(true);
    }
    const int32_t n = Variable_FindSlot(o, name);
    RValue* cell = OwnCell(o, n);
    if (!cell || JS_IsUnset(cell)) return answer(true);
    if (!(cell->flags & PROPERTY_CONFIGURABLE)) {
        if (strict) JS_ThrowTypeErrorText("Trying to delete a non-configurable variable in a strict mode script.");
        return answer(false);
    }
    Value_Release(cell);
    *cell = JS_Unset();
    return answer(true);
}

bool JS_Delete(ZVObjectBase* o, RValue* result, const char* name, bool strict) {
    if (PropertyDeleteRoutine hook = FindHook(o, &ZVObjectBase::deleteProperty)) return hook(o, result, name, strict);
    return JS_Object_Delete(o, result, name, strict);
}

void JS_Put(ZVObjectBase* o, const RValue* value, const char* name, bool throwFlag) {
    // An ordinary object's own writable data property: what the steps below
    // come to (the value stored with the property's own attribute bits),
    // with one name lookup instead of four.
    if (FindHook(o, &ZVObjectBase::getOwnProperty) == JS_Object_GetOwnProperty &&
        FindHook(o, &ZVObjectBase::defineProperty) == JS_Object_DefineOwnProperty && HasSlotStorage(o)) {
        RValue* cell = OwnCell(o, Variable_FindSlot(o, name));
        if (cell && !JS_IsAbsent(cell) && !JS_AccessorOf(cell) && (cell->flags & PROPERTY_WRITABLE) &&
            !JS_IsUnset(value)) {
            ZVObjectContextScope context(o);
            JS_StoreCell(cell, value, cell->flags);
            return;
        }
    }
    if (!JS_CanPut(o, name)) {
        if (throwFlag) JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    RValue own = JS_Unset();
    JS_GetOwnProperty(o, &own, name);
    if (JS_IsAbsent(&own) || JS_AccessorOf(&own)) {
        RValue found = JS_Unset();
        JS_GetProperty(o, &found, name);
        if (JS_AccessorOf(&found)) {
            RValue v = *value;
            JS_CallSetter(o, &v, &found);
            return;
        }
        RValue desc = *value;
        desc.flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
        if (o->className && !std::strcmp(o->className, "Array"))
            JS_Array_Put(o, &desc, name);
        else if (JS_DefineOwnProperty(o, name, &desc, throwFlag) == 2)
            JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    RValue desc = *value;
    desc.flags = own.flags;
    if (o->className && !std::strcmp(o->className, "Array"))
        JS_Array_Put(o, &desc, name);
    else if (o->className && !std::strcmp(o->className, "Arguments"))
        JS_Arguments_Put(o, &desc, name);
    else if (JS_DefineOwnProperty(o, name, &desc, throwFlag) == 2)
        JS_ThrowTypeErrorText("NoMessage");
}

bool JS_IsPrimitive(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL:
            return true;
        default:
            return false;
    }
}

void JS_SetOrdinaryHooks(ZVObjectBase* o) {
    o->getOwnProperty = JS_Object_GetOwnProperty;
    o->deleteProperty = JS_Object_Delete;
    o->defineProperty = JS_Object_DefineOwnProperty;
}

ZVObjectBase* JS_NewObjectOf(RValue* result, ZVObjectBase* prototype, const char* className) {
    ZVObjectBase* o = Value_SetNewObject(result);
    result->flags = 0;
    // Slots 0 and 1 (prototype slot, elements) exist whatever the game's
    // count of instance variables.
    if (o->slotCount < 2) o->slotCount = 2;
    o->prototype = prototype;
    o->flags |= OBJECT_FLAG_EXTENSIBLE;
    o->className = className;
    JS_SetOrdinaryHooks(o);
    return o;
}

ZVObjectBase* JS_NewObject(RValue* result) { return JS_NewObjectOf(result, g_JsPrototypes.object, "Object"); }

ZVObjectBase* JS_NewAccessorObject() {
    ZVObjectBase* a = ZVObject_Alloc(2, VALUE_UNSET, false);
    a->objectKind = OBJECT_KIND_ACCESSOR;
    return a;
}

void JS_SetConstructorSlot(ZVObjectBase* owner) {
    ZVObjectContextScope context(owner);
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, nullptr);
    p->getOwnProperty = nullptr;
    p->deleteProperty = nullptr;
    p->defineProperty = nullptr;
    {
        ZVObjectContextScope inner(p);
        const RValue back = JS_ObjectValue(owner);
        p->AddValueProperty("constructor", &back, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    }
    JS_StoreCell(owner->Slot(0), &holder, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
}

int32_t JS_OrdinaryHasInstance(CScriptRef* f, const RValue* v) {
    ZVObjectBase* o = JS_ObjectOf(v);
    if (!o) return 0;
    ZVObjectBase* p = JS_ObjectOf(f->Slot(0));
    if (!p) return 2;
    int32_t depth = 0;
    for (ZVObjectBase* x = o->prototype; x && depth < JS_PROTOTYPE_CHAIN_LIMIT; x = x->prototype, ++depth)
        if (x == p) return 1;
    return 0;
}

void F_JS_NewObject(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = JS_NewObject(result);
    ZVObjectContextScope context(o);
    if (argc <= 0) return;
    const int32_t pairs = (argc - 1) / 2 + 1;
    for (int32_t j = 0; j < pairs; ++j) {
        const RValue undefined = Value_Undefined();
        const RValue* value = 2 * j + 1 < argc ? &args[2 * j + 1] : &undefined;
        RValue* cell = o->Slot(Variable_FindOrAddSlot(o, JS_NameText(&args[2 * j])));
        JS_StoreCell(cell, value, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
    }
}

void F_JS_NewProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* a = JS_NewAccessorObject();
    RValue* getter = a->Slot(0);
    RValue* setter = a->Slot(1);
    getter->ptr = argc > 1 ? JS_ObjectOf(&args[1]) : nullptr;
    getter->flags = 0;
    getter->kind = VALUE_ACCESSOR;
    setter->ptr = argc > 0 ? JS_ObjectOf(&args[0]) : nullptr;
    setter->flags = 0;
    setter->kind = VALUE_ACCESSOR;
    Value_Release(result);
    *result = JS_ObjectValue(a);
}

void F_JS_Delete(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc > 0) {
        Value_Release(&args[0]);
        args[0] = Value_Undefined();
    }
    Value_Release(result);
    *result = Value_Undefined();
}

// ---------------------------------------------------------------- descriptors
namespace {

bool Probe(ZVObjectBase* o, const char* field, RValue* out) {
    *out = Value_Undefined();
    JS_GetProperty(o, out, field);
    return !JS_IsUnset(out);
}

void PutAccessorFunction(RValue* descriptor, int32_t slot, const RValue* function) {
    if (!descriptor->obj || Value_Kind(descriptor) != VALUE_OBJECT) {
        descriptor->obj = JS_NewAccessorObject();
        descriptor->kind = VALUE_OBJECT;
    }
    RValue* cell = descriptor->obj->Slot(slot);
    cell->ptr = JS_ObjectOf(function);
    cell->flags = 0;
    cell->kind = VALUE_ACCESSOR;
}

}  // namespace

int32_t JS_ToPropertyDescriptor(RValue* descriptor, const RValue* value) {
    ZVObjectBase* o = JS_ObjectOf(value);
    if (!o) return 1;
    *descriptor = Value_Undefined();
    bool hasData = false;
    RValue field;
    if (Probe(o, "value", &field)) {
        *descriptor = field;
        descriptor->flags = 0;
        hasData = true;
    }
    if (Probe(o, "enumerable", &field) && JS_ToBooleanValue(&field)) descriptor->flags |= PROPERTY_ENUMERABLE;
    if (Probe(o, "configurable", &field) && JS_ToBooleanValue(&field)) descriptor->flags |= PROPERTY_CONFIGURABLE;
    if (Probe(o, "writable", &field)) {
        if (JS_ToBooleanValue(&field)) descriptor->flags |= PROPERTY_WRITABLE;
        hasData = true;
    }
    if (Probe(o, "get", &field)) {
        if ((!JS_IsCallable(&field) && Value_Kind(&field) != VALUE_UNDEFINED) || hasData) return 1;
        descriptor->obj = nullptr;
        PutAccessorFunction(descriptor, 0, &field);
    }
    if (!Probe(o, "set", &field)) return 0;
    if ((!JS_IsCallable(&field) && Value_Kind(&field) != VALUE_UNDEFINED) || hasData) return 1;
    if (Value_Kind(descriptor) != VALUE_OBJECT) descriptor->obj = nullptr;
    PutAccessorFunction(descriptor, 1, &field);
    return 0;
}

void JS_FromPropertyDescriptor(RValue* result, const RValue* descriptor) {
    const uint32_t k = descriptor->kind;
    if (k == VALUE_UNDEFINED || k == VALUE_UNSET) {
        *result = Value_Undefined();
        return;
    }
    ZVObjectBase* o = JS_NewObject(result);
    ZVObjectContextScope context(o);
    auto define = [o](const char* field, RValue v) {
        v.flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
        JS_DefineOwnProperty(o, field, &v, false);
    };
    if (ZVObjectBase* a = JS_AccessorOf(descriptor)) {
        for (int32_t s = 0; s < 2; ++s) {
            const RValue* cell = a->Slot(s);
            ZVObjectBase* f = Value_Kind(cell) == VALUE_ACCESSOR ? static_cast<ZVObjectBase*>(cell->ptr) : nullptr;
            define(s == 0 ? "get" : "set", f ? JS_ObjectValue(f) : Value_Undefined());
        }
    } else {
        define("value", *descriptor);
        define("writable", JS_Bool(descriptor->flags & PROPERTY_WRITABLE));
    }
    define("enumerable", JS_Bool(descriptor->flags & PROPERTY_ENUMERABLE));
    define("configurable", JS_Bool(descriptor->flags & PROPERTY_CONFIGURABLE));
}

void PropertyPair::Release() {
    Value_Release(&key);
    Value_Release(&descriptor);
    key = Value_Undefined();
    descriptor = Value_Undefined();
}

void PropertyPairList::Append(PropertyPair* pair) {
    pair->next = nullptr;
    pair->previous = tail;
    if (tail) tail->next = pair;
    else head = pair;
    tail = pair;
    ++count;
}

void PropertyPairList::Clear(int32_t mode) {
    if (mode != 0) {
        for (PropertyPair* p = head; p;) {
            PropertyPair* next = p->next;
            if (mode == 1) {
                p->Release();
                delete p;
            } else if (mode == 2) {
                Memory_Free(p);
            } else if (mode == 3) {
                p->Release();
                Memory_Free(p);
            }
            p = next;
        }
    }
    head = tail = nullptr;
    count = 0;
}
