#include "js/JsBoolean.h"

#include <cstring>

#include "core/String.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

// The primitive value of a Boolean object (absent reads as false), or null
// with the TypeError thrown when this is not one.
const RValue* PrimitiveOf(CInstance* self, const char* message) {
    static const RValue none = JS_Bool(false);
    ZVObjectBase* o = JS_This(self);
    if (!o || !o->className || std::strcmp(o->className, "Boolean") != 0) {
        JS_ThrowTypeErrorText(message);
        return nullptr;
    }
    const RValue* v = o->FindProperty("[[PrimitiveValue]]");
    return v && !JS_IsAbsent(v) ? v : &none;
}

}  // namespace

void JS_Boolean_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    const RValue* v = PrimitiveOf(self, "Boolean.toString : object is not a Boolean");
    if (!v) return;
    // Any number other than 0 is true, NaN included.
    const bool b = JS_IsNumberKind(Value_Kind(v)) || Value_Kind(v) == VALUE_BOOL ? JS_NumberOf(v) != 0 : false;
    Value_SetString(result, b ? "true" : "false");
}

void JS_Boolean_prototype_valueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    const RValue* v = PrimitiveOf(self, "Boolean.valueOf : object is not a Boolean");
    if (!v) return;
    const bool b = v->i64 != 0;
    Value_Release(result);
    *result = JS_Bool(b);
}

void JS_Boolean_Init() {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Boolean");
    g_JsPrototypes.boolean = p;
    p->AddBoolProperty("[[PrimitiveValue]]", false, 0);
    JS_AddMethod(p, "toString", JS_Boolean_prototype_toString, 0, 0);
    JS_AddMethod(p, "valueOf", JS_Boolean_prototype_valueOf, 0, 0);
    CScriptRef* c = JS_NewConstructor(F_JS_Boolean, JS_ConstructWith<F_JS_BooleanConstruct>, 0, p, 6, 0);
    const RValue v = JS_ObjectValue(c);
    JS_AddProperty(g_GlobalObject, "Boolean", &v, 0);
}
