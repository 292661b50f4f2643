// The installers of String, Math, Boolean, the Error family, Number, Date
// and RegExp as far as the runtime has those objects today: the prototypes
// that conversions and the throw routines need, with the few methods built
// so far. Each installer leaves this file when its object is built whole.
#include <cstring>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsDate.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsIntrinsics.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

ZVObjectBase* NewPrototype(const char* className, ZVObjectBase* prototype) {
    RValue holder;
    return JS_NewObjectOf(&holder, prototype, className);
}

void F_JS_BooleanValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue v = JS_Unset();
    if (o) JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    Value_Release(result);
    *result = Value_Kind(&v) == VALUE_BOOL ? v : JS_Bool(false);
}

void F_JS_BooleanToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    RValue b = Value_Undefined();
    F_JS_BooleanValueOf(&b, self, other, argc, args);
    Value_SetString(result, b.real != 0 ? "true" : "false");
}

void F_JS_PrimitiveValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    RValue v = JS_Unset();
    if (o) JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    Value_Release(result);
    if (JS_IsUnset(&v))
        *result = Value_Undefined();
    else
        Value_Copy(result, &v);
}

void AddErrorKind(ZVObjectBase** prototype, const char* name, BuiltinRoutine routine, ZVObjectBase* parent) {
    *prototype = NewPrototype("[[Error]]", parent);
    ZVObjectBase* p = *prototype;
    p->AddStringProperty("name", name, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    p->AddStringProperty("message", "", PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    JS_AddMethod(p, "toString", F_JS_ErrorToString, 0);
    // The routine serves as both the call and the construct hook.
    ConstructRoutine construct = nullptr;
    if (routine == F_JS_Error)
        construct = JS_ConstructWith<F_JS_Error>;
    else if (routine == F_JS_EvalError)
        construct = JS_ConstructWith<F_JS_EvalError>;
    else if (routine == F_JS_RangeError)
        construct = JS_ConstructWith<F_JS_RangeError>;
    else if (routine == F_JS_ReferenceError)
        construct = JS_ConstructWith<F_JS_ReferenceError>;
    else if (routine == F_JS_SyntaxError)
        construct = JS_ConstructWith<F_JS_SyntaxError>;
    else if (routine == F_JS_TypeError)
        construct = JS_ConstructWith<F_JS_TypeError>;
    else
        construct = JS_ConstructWith<F_JS_URIError>;
    CScriptRef* c = JS_NewConstructor(routine, construct, 1, p, 0, PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    JS_AddGlobal(name, c, 0);
}

}  // namespace

void JS_String_Init() {
    ZVObjectContextScope context(g_GlobalObject);
    JsPrototypes& p = g_JsPrototypes;
    p.string = NewPrototype("String", p.object);
    JS_AddMethod(p.string, "toString", F_JS_PrimitiveValueOf, 0);
    JS_AddMethod(p.string, "valueOf", F_JS_PrimitiveValueOf, 0);
}

void JS_Math_Init() {
    RValue holder;
    ZVObjectBase* math = JS_NewObject(&holder);
    math->className = "Math";
    JS_AddMethod(math, "random", F_JS_MathRandom, 0, 0);
    JS_AddGlobal("Math", math, 0);
}

void JS_Boolean_Init() {
    ZVObjectContextScope context(g_GlobalObject);
    JsPrototypes& p = g_JsPrototypes;
    p.boolean = NewPrototype("Boolean", p.object);
    p.boolean->AddBoolProperty("[[PrimitiveValue]]", false, 0);
    JS_AddMethod(p.boolean, "toString", F_JS_BooleanToString, 0);
    JS_AddMethod(p.boolean, "valueOf", F_JS_BooleanValueOf, 0);
    CScriptRef* c = JS_NewConstructor(F_JS_Boolean, JS_ConstructWith<F_JS_BooleanConstruct>, 1, p.boolean, 0,
                                      PROPERTY_WRITABLE | PROPERTY_CONFIGURABLE);
    JS_AddGlobal("Boolean", c, 0);
}

void JS_Error_Init() {
    ZVObjectContextScope context(g_GlobalObject);
    JsPrototypes& p = g_JsPrototypes;
    AddErrorKind(&p.error, "Error", F_JS_Error, p.object);
    AddErrorKind(&p.evalError, "EvalError", F_JS_EvalError, p.error);
    AddErrorKind(&p.rangeError, "RangeError", F_JS_RangeError, p.error);
    AddErrorKind(&p.referenceError, "ReferenceError", F_JS_ReferenceError, p.error);
    AddErrorKind(&p.syntaxError, "SyntaxError", F_JS_SyntaxError, p.error);
    AddErrorKind(&p.typeError, "TypeError", F_JS_TypeError, p.error);
    AddErrorKind(&p.uriError, "URIError", F_JS_URIError, p.error);
}

void JS_Number_Init() {
    ZVObjectContextScope context(g_GlobalObject);
    JsPrototypes& p = g_JsPrototypes;
    p.number = NewPrototype("Number", p.object);
    p.number->AddRealProperty("[[PrimitiveValue]]", 0, 0);
    JS_AddMethod(p.number, "toString", F_JS_NumberToString, 1);
    JS_AddMethod(p.number, "valueOf", F_JS_PrimitiveValueOf, 0);
}

void JS_Date_Init() {
    JS_InitDate();
}

void JS_RegExp_Init() {}
