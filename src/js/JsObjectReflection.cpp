#include "js/JsObjectReflection.h"

#include <vector>

#include "core/Console.h"
#include "core/Error.h"
#include "core/ObjectContext.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

constexpr uint32_t ALL_OWN = 0;
constexpr uint32_t ENUMERABLE_OWN = PROPERTY_ENUMERABLE;

// The first argument as an object, or null after the TypeError.
ZVObjectBase* ObjectArgument(int32_t argc, RValue* args) {
    ZVObjectBase* o = argc > 0 ? JS_ObjectOf(&args[0]) : nullptr;
    if (!o) JS_ThrowTypeErrorText("NoMessage");
    return o;
}

void SetBool(RValue* result, bool b) {
    Value_Release(result);
    *result = JS_Bool(b);
}

void SetObject(RValue* result, const RValue* value) {
    Value_Release(result);
    Value_Copy(result, value);
}

// The own property names of an object, in iteration order.
std::vector<RValue> OwnNames(ZVObjectBase* o, uint32_t mask) {
    std::vector<RValue> names;
    ForInIterator it;
    it.Init(o, mask);
    RValue key;
    while (it.Next(&key)) names.push_back(key);
    return names;
}

void ReleaseNames(std::vector<RValue>& names) {
    for (RValue& n : names) Value_Release(&n);
}

RValue OwnProperty(ZVObjectBase* o, const char* name) {
    RValue own = Value_Undefined();
    JS_GetOwnProperty(o, &own, name);
    return own;
}

// The name argument of getOwnPropertyDescriptor and defineProperty; false
// when the routine must return.
bool PropertyName(int32_t argc, RValue* args, RValue* name, const char* message) {
    const RValue undefined = Value_Undefined();
    const int status = F_JS_ToString(name, argc > 1 ? &args[1] : &undefined);
    if (status == 2) return false;
    if (status == 1) {
        JS_ThrowTypeErrorText(message);
        return false;
    }
    return true;
}

void F_JS_ObjectGetPrototypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    Value_Release(result);
    if (o->prototype) {
        *result = JS_ObjectValue(o->prototype);
    } else {
        *result = Value_Undefined();
        result->kind = VALUE_NULL;
    }
}

void F_JS_ObjectIsExtensible(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (ZVObjectBase* o = ObjectArgument(argc, args)) SetBool(result, o->IsExtensible());
}

// isSealed and isFrozen: the enumerable own properties only.
void TestIntegrity(RValue* result, int32_t argc, RValue* args, bool frozen) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    std::vector<RValue> names = OwnNames(o, ENUMERABLE_OWN);
    bool answer = !o->IsExtensible();
    for (const RValue& name : names) {
        const RValue own = OwnProperty(o, JS_TextOf(&name));
        const bool data = !JS_IsUnset(&own) && !JS_AccessorOf(&own);
        if ((own.flags & PROPERTY_CONFIGURABLE) || (frozen && data && (own.flags & PROPERTY_WRITABLE))) {
            answer = false;
            break;
        }
    }
    ReleaseNames(names);
    SetBool(result, answer);
}

void F_JS_ObjectIsSealed(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    TestIntegrity(result, argc, args, false);
}

void F_JS_ObjectIsFrozen(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    TestIntegrity(result, argc, args, true);
}

void F_JS_ObjectGetOwnPropertyDescriptor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    RValue name = JS_Unset();
    if (!PropertyName(argc, args, &name, "Could not convert property name to a string")) return;
    const RValue own = OwnProperty(o, JS_TextOf(&name));
    Value_Release(&name);
    RValue made;
    JS_FromPropertyDescriptor(&made, &own);
    Value_Release(result);
    *result = made;
}

// freeze and seal: every own property redefined without `cleared`, then the
// object made non-extensible.
void RestrictAll(RValue* result, int32_t argc, RValue* args, uint32_t cleared) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    std::vector<RValue> names = OwnNames(o, ALL_OWN);
    bool refused = false;
    for (const RValue& name : names) {
        RValue desc = OwnProperty(o, JS_TextOf(&name));
        if (JS_IsUnset(&desc)) continue;
        RValue held = JS_Unset();
        Value_Copy(&held, &desc);
        held.flags = desc.flags & ~cleared;
        const int32_t r = JS_Object_DefineOwnProperty(o, JS_TextOf(&name), &held, true);
        Value_Release(&held);
        if (r == 2) {
            refused = true;
            break;
        }
    }
    ReleaseNames(names);
    if (refused) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, &args[0]);
}

void F_JS_ObjectFreeze(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RestrictAll(result, argc, args, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
}

void F_JS_ObjectSeal(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RestrictAll(result, argc, args, PROPERTY_CONFIGURABLE);
}

void F_JS_ObjectPreventExtensions(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, &args[0]);
}

// defineProperties' second argument applied to `o`: every descriptor is
// read and checked before the first is defined. False after a TypeError.
bool DefineAll(ZVObjectBase* o, const RValue* properties) {
    const uint32_t k = Value_Kind(properties);
    ZVObjectBase* source = JS_ObjectOf(properties);
    if (!source) {
        if (JS_IsNumberKind(k))
            g_DebugConsole->Output(
                "should be converting this to a Boolean or Number but they don't exist yet");
        else if (k == VALUE_STRING)
            g_DebugConsole->Output("should be converting this to a String but they don't exist yet");
        else if (k != VALUE_UNDEFINED && k != VALUE_NULL)
            Error_Runtime("unhandled type for F_JS_ToObject");
        JS_ThrowTypeErrorText("NoMessage");
        return false;
    }
    std::vector<RValue> names = OwnNames(source, ENUMERABLE_OWN);
    std::vector<std::pair<size_t, RValue>> pairs;
    bool ok = true;
    for (size_t i = 0; i < names.size() && ok; ++i) {
        RValue value = JS_Unset();
        JS_Get(source, &value, JS_TextOf(&names[i]));
        if (JS_IsUnset(&value)) continue;
        RValue desc;
        if (JS_ToPropertyDescriptor(&desc, &value) != 0)
            ok = false;
        else
            pairs.emplace_back(i, desc);
        Value_Release(&value);
    }
    if (!ok) JS_ThrowTypeErrorText("NoMessage");
    for (size_t j = 0; ok && j < pairs.size(); ++j) {
        if (JS_DefineOwnPropertyByValue(o, &names[pairs[j].first], &pairs[j].second, true) == 2) {
            JS_ThrowTypeErrorText("NoMessage");
            ok = false;
        }
    }
    ReleaseNames(names);
    return ok;
}

void F_JS_ObjectCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const uint32_t k = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNSET;
    if (k != VALUE_NULL && !(k == VALUE_OBJECT && args[0].obj)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    RValue made;
    ZVObjectBase* o = JS_NewObject(&made);
    o->prototype = k == VALUE_NULL ? nullptr : args[0].obj;
    Value_Release(result);
    *result = made;
    if (argc >= 2) DefineAll(o, &args[1]);
}

void F_JS_ObjectDefineProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    RValue name = JS_Unset();
    if (!PropertyName(argc, args, &name, "NoMessage")) return;
    RValue desc;
    const RValue undefined = Value_Undefined();
    if (JS_ToPropertyDescriptor(&desc, argc > 2 ? &args[2] : &undefined) != 0) {
        Value_Release(&name);
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    const int32_t r = JS_DefineOwnPropertyByValue(o, &name, &desc, true);
    Value_Release(&name);
    if (r == 2) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    SetObject(result, &args[0]);
}

void F_JS_ObjectDefineProperties(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    const RValue undefined = Value_Undefined();
    if (!DefineAll(o, argc > 1 ? &args[1] : &undefined)) return;
    SetObject(result, &args[0]);
}

void NamesArray(RValue* result, int32_t argc, RValue* args, uint32_t mask) {
    ZVObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    std::vector<RValue> names = OwnNames(o, mask);
    RValue made;
    ZVObjectBase* array = JS_NewArray(&made, static_cast<int32_t>(names.size()));
    ZVObjectBase* store = JS_ElementsOf(array);
    for (size_t i = 0; i < names.size(); ++i) {
        JS_Array_SetElement(store, static_cast<uint32_t>(i), &names[i]);
        store->slots[i].flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
    }
    ReleaseNames(names);
    Value_Release(result);
    *result = made;
}

void F_JS_ObjectGetOwnPropertyNames(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    NamesArray(result, argc, args, ALL_OWN);
}

void F_JS_ObjectKeys(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    NamesArray(result, argc, args, ENUMERABLE_OWN);
}

}  // namespace

void JS_Object_AddReflection(CScriptRef* c) {
    const struct {
        const char* name;
        BuiltinRoutine routine;
        int32_t length;
    } functions[] = {
        {"getPrototypeOf", F_JS_ObjectGetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", F_JS_ObjectGetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", F_JS_ObjectGetOwnPropertyNames, 1},
        {"create", F_JS_ObjectCreate, 2},
        {"defineProperty", F_JS_ObjectDefineProperty, 3},
        {"defineProperties", F_JS_ObjectDefineProperties, 2},
        {"seal", F_JS_ObjectSeal, 1},
        {"freeze", F_JS_ObjectFreeze, 1},
        {"preventExtensions", F_JS_ObjectPreventExtensions, 1},
        {"isSealed", F_JS_ObjectIsSealed, 1},
        {"isFrozen", F_JS_ObjectIsFrozen, 1},
        {"isExtensible", F_JS_ObjectIsExtensible, 1},
        {"keys", F_JS_ObjectKeys, 1},
    };
    for (const auto& f : functions) JS_AddMethod(c, f.name, f.routine, f.length);
}
