// typeof, ToBoolean, ToObject, ToPrimitive with [[DefaultValue]], ToString,
// the Boolean wrapper, Object.prototype's toString and valueOf, and the
// value tests behind strict equality and [[DefineOwnProperty]].
#include "js/JsConvert.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Error.h"
#include "core/JsNumber.h"
#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsError.h"
#include "js/JsNumberObject.h"
#include "js/JsString.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

void F_JS_TypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = "undefined";
    if (argc > 0) {
        const RValue* v = &args[0];
        switch (Value_Kind(v)) {
            case VALUE_REAL:
            case VALUE_INT32:
            case VALUE_INT64:
                text = "number";
                break;
            case VALUE_STRING:
                text = "string";
                break;
            case VALUE_UNDEFINED:
            case VALUE_UNSET:
                text = "undefined";
                break;
            case VALUE_OBJECT:
                text = v->obj && v->obj->objectKind == OBJECT_KIND_FUNCTION ? "function" : "object";
                break;
            case VALUE_NULL:
                text = "object";
                break;
            case VALUE_BOOL:
                text = "boolean";
                break;
            default:
                text = "[[unknown]]";
                break;
        }
    }
    Value_SetString(result, text);
}

bool JS_ToBooleanValue(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
            return v->real != 0 && !std::isnan(v->real);
        case VALUE_INT32:
            return v->i32 != 0;
        case VALUE_INT64:
            return v->i64 != 0;
        case VALUE_STRING:
            return JS_TextOf(v)[0] != 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return false;
        case VALUE_OBJECT:
            return true;
        case VALUE_BOOL:
            return v->real != 0;
        default:
            Error_Runtime("unhandled type (%d) for JS_ToBoolean", static_cast<int>(Value_Kind(v)));
            return false;
    }
}

namespace {

void ConstructWrapper(RValue* out, const RValue* arg, uint32_t kind) {
    RValue a = *arg;
    if (kind == VALUE_INT32 || kind == VALUE_INT64) a = Value_Real(JS_NumberOf(arg));
    RValue made = Value_Undefined();
    if (JS_IsNumberKind(kind)) JS_Number_Construct(&made, nullptr, nullptr, 1, &a);
    else if (kind == VALUE_STRING) JS_String_Construct(&made, nullptr, nullptr, 1, &a);
    else F_JS_BooleanConstruct(&made, nullptr, nullptr, 1, &a);
    Value_Release(out);
    *out = made;
}

}  // namespace

int F_JS_ToObject(RValue* out, const RValue* v) {
    const uint32_t k = Value_Kind(v);
    switch (k) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_STRING:
        case VALUE_BOOL:
            ConstructWrapper(out, v, k);
            return 0;
        case VALUE_OBJECT:
            Value_Release(out);
            Value_Copy(out, v);
            return 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return 1;
        default:
            Error_Runtime("unhandled type (%d) for F_JS_ToObject", static_cast<int>(k));
            return 1;
    }
}

void F_JS_ToObjectRoutine(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    const uint32_t k = args[0].kind;
    switch (k) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_STRING:
        case VALUE_BOOL:
            ConstructWrapper(result, &args[0], k);
            return;
        case VALUE_OBJECT:
            Value_Release(result);
            Value_Copy(result, &args[0]);
            return;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            JS_ThrowTypeErrorText("NoMessage");
            return;
        default:
            Error_Runtime("Calling ToObject on an unhandled type %d", static_cast<int>(k));
            return;
    }
}

int JS_ToObjectIfObject(RValue* out, const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_OBJECT:
            *out = *v;
            return 0;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            g_DebugConsole->Output("should be converting this to a Boolean or Number but they don't exist yet");
            return 1;
        case VALUE_STRING:
            g_DebugConsole->Output("should be converting this to a String but they don't exist yet");
            return 1;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return 1;
        default:
            Error_Runtime("unhandled type for F_JS_ToObject");
            return 1;
    }
}

int F_JS_ToPrimitive(RValue* out, const RValue* v, int hint) {
    if (JS_IsPrimitive(v)) {
        Value_Release(out);
        Value_Copy(out, v);
        return 0;
    }
    if (Value_Kind(v) == VALUE_OBJECT && v->obj) return JS_Object_DefaultValue(v->obj, out, hint);
    Error_Runtime("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(Value_Kind(v)));
    return 1;
}

int JS_Object_DefaultValue(ZVObjectBase* o, RValue* out, int hint) {
    bool stringFirst;
    if (hint == VALUE_STRING) stringFirst = true;
    else if (hint == VALUE_REAL || hint == VALUE_INT32 || hint == VALUE_INT64) stringFirst = false;
    else stringFirst = o->className && !std::strcmp(o->className, "Date");
    const char* order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        RValue method = JS_Unset();
        JS_Get(o, &method, name);
        if (!JS_IsCallable(&method)) continue;
        RValue r = Value_Undefined();
        const int32_t status = JS_Call(o, &r, &method, 0, nullptr);
        if (status == 2) {
            Value_Release(&r);
            return 2;
        }
        if (JS_IsPrimitive(&r)) {
            Value_Release(out);
            Value_Copy(out, &r);
            Value_Release(&r);
            return 0;
        }
        Value_Release(&r);
    }
    return 1;
}

int F_JS_ToString(RValue* out, const RValue* v) {
    *out = JS_Unset();
    char text[JS_NUMBER_TEXT_BYTES];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            JS_NumberText(text, JS_NumberOf(v));
            Value_MakeString(out, text);
            return 0;
        case VALUE_STRING:
            Value_Copy(out, v);
            return 0;
        case VALUE_UNDEFINED:
            Value_MakeString(out, "undefined");
            return 0;
        case VALUE_NULL:
            Value_MakeString(out, "null");
            return 0;
        case VALUE_BOOL:
            Value_MakeString(out, v->real != 0 ? "true" : "false");
            return 0;
        case VALUE_OBJECT: {
            RValue primitive = JS_Unset();
            const int status = F_JS_ToPrimitive(&primitive, v, VALUE_STRING);
            if (status == 2) return 2;
            if (status == 1) {
                Value_Release(&primitive);
                return 1;
            }
            const int inner = F_JS_ToString(out, &primitive);
            Value_Release(&primitive);
            return inner == 1 ? 1 : 0;
        }
        default:
            Value_MakeString(out, "[[unknown]]");
            return 0;
    }
}

void F_JS_Boolean(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    *result = JS_Bool(argc >= 1 && JS_ToBooleanValue(&args[0]));
}

void F_JS_BooleanConstruct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const bool b = argc >= 1 && JS_ToBooleanValue(&args[0]);
    ZVObjectBase* o = JS_NewObjectOf(result, g_JsPrototypes.boolean, "Boolean");
    ZVObjectContextScope context(o);
    o->AddBoolProperty("[[PrimitiveValue]]", b, 0);
    JS_SetConstructorSlot(o);
}

void F_JS_ObjectToString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    auto* o = reinterpret_cast<ZVObjectBase*>(self);
    const char* cls = o && o->className ? o->className : "";
    char text[256];
    std::snprintf(text, sizeof text, "%s%s%s", "[object ", cls, "]");
    Value_SetString(result, text);
}

void F_JS_ObjectValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    result->obj = reinterpret_cast<ZVObjectBase*>(self);
    result->kind = VALUE_OBJECT;
}

// ---------------------------------------------------------------- equality
namespace {

bool InNumberClass(uint32_t k) { return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL; }

}  // namespace

bool JS_KindsDiffer(uint32_t a, uint32_t b) { return !(a == b || (InNumberClass(a) && InNumberClass(b))); }

bool JS_StrictEqualsValue(const RValue* a, const RValue* b) {
    const uint32_t ka = Value_Kind(a), kb = Value_Kind(b);
    if (JS_KindsDiffer(ka, kb)) return false;
    switch (ka) {
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return true;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: {
            const double x = JS_NumberOf(a), y = JS_NumberOf(b);
            return !std::isnan(x) && !std::isnan(y) && x == y;
        }
        case VALUE_BOOL:
            return a->real == JS_NumberOf(b);
        case VALUE_STRING:
            return std::strcmp(JS_TextOf(a), JS_TextOf(b)) == 0;
        case VALUE_OBJECT:
            return a->obj == b->obj;
        default:
            return false;
    }
}

bool JS_SameValue(const RValue* a, const RValue* b) {
    const uint32_t ka = Value_Kind(a), kb = Value_Kind(b);
    if (ka != kb || ka > VALUE_BOOL) return false;
    switch (ka) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            return JS_NumberOf(a) == JS_NumberOf(b);
        case VALUE_STRING:
            return std::strcmp(JS_TextOf(a), JS_TextOf(b)) == 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return true;
        case VALUE_OBJECT:
            return a->obj == b->obj;
        case VALUE_BOOL:
            return a->real == b->real;
        default:
            return false;
    }
}

bool JS_IsDataDescriptorValue(const RValue* v) { return !JS_IsUnset(v) && !JS_AccessorOf(v); }

bool JS_IsGenericDescriptorValue(const RValue* v) { return JS_IsUnset(v); }

bool JS_IsCallable(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_OBJECT:
            return v->obj && v->obj->objectKind == OBJECT_KIND_FUNCTION;
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL:
        case VALUE_UNSET:
            return false;
        default:
            Error_Runtime("unhandled type for JS_IsCallable %d", static_cast<int>(Value_Kind(v)));
            return false;
    }
}

bool JS_IsFunctionObject(const ZVObjectBase* o) { return o && o->objectKind == OBJECT_KIND_FUNCTION; }
