// Number objects: a "[[PrimitiveValue]]" real that nothing changes after
// construction; the methods recognise them by their class name.
#include "js/JsNumberObject.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/JsNumber.h"
#include "core/String.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsLimits.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

constexpr int32_t FORMAT_BYTES = 256;

bool IsNumberObject(ZVObjectBase* o) { return o && o->className && !std::strcmp(o->className, "Number"); }

// The primitive value of this (+0 when it has none).
double PrimitiveOf(ZVObjectBase* o) {
    RValue* v = o ? o->FindProperty("[[PrimitiveValue]]") : nullptr;
    return v && JS_IsNumberKind(Value_Kind(v)) ? JS_NumberOf(v) : 0;
}

void SetText(RValue* result, const char* text) {
    Value_Release(result);
    Value_MakeString(result, text);
    result->flags = 0;
}

void SetNumberText(RValue* result, double x) {
    const RValue n = Value_Real(x);
    RValue text = JS_Unset();
    F_JS_ToString(&text, &n);
    Value_Release(result);
    *result = text;
}

// The digits argument of toFixed, toExponential and toPrecision, or
// `absent` when it is missing (or undefined, where `undefinedIsAbsent`).
double DigitsArgument(int32_t argc, RValue* args, double absent, bool undefinedIsAbsent) {
    if (argc < 1 || (undefinedIsAbsent && Value_Kind(&args[0]) == VALUE_UNDEFINED)) return absent;
    return F_JS_ToInteger(&args[0]);
}

// NaN and the infinities as their texts; false for a finite number.
bool NonFiniteText(RValue* result, double x) {
    if (std::isnan(x)) {
        SetText(result, "NaN");
        return true;
    }
    if (std::isinf(x)) {
        SetText(result, x > 0 ? "Infinity" : "-Infinity");
        return true;
    }
    return false;
}

}  // namespace

void JS_Number_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc == 0) {
        Value_Release(result);
        *result = Value_Real(0);
        return;
    }
    RValue n = *result;
    const int status = F_JS_ToNumber(&n, &args[0]);
    if (status == 1) {
        JS_ThrowTypeErrorText("Could not convert to a number");
        return;
    }
    if (status != 0 || Value_Kind(&n) != VALUE_REAL) return;
    Value_Release(result);
    *result = n;
}

void JS_Number_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* o = JS_NewObjectOf(&made, g_JsPrototypes.number, "Number");
    Value_Release(result);
    *result = made;
    RValue v = Value_Real(0);
    if (argc > 0) F_JS_ToNumber(&v, &args[0]);
    if (Value_Kind(&v) != VALUE_REAL) v = Value_Real(0);
    o->AddRealProperty("[[PrimitiveValue]]", v.real, 0);
}

void JS_Number_prototype_valueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    if (!IsNumberObject(o)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    Value_Release(result);
    *result = Value_Real(PrimitiveOf(o));
}

void JS_Number_prototype_toLocaleString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    if (!IsNumberObject(o)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    SetNumberText(result, PrimitiveOf(o));
}

void JS_Number_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* o = JS_This(self);
    if (!IsNumberObject(o)) {
        JS_ThrowTypeErrorText("Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    int32_t radix = 10;
    if (argc >= 1 && Value_Kind(&args[0]) != VALUE_UNDEFINED) {
        const double r = F_JS_ToInteger(&args[0]);
        radix = r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<int32_t>(r) : 0;
    }
    const double x = PrimitiveOf(o);
    if (radix == 10) {
        SetNumberText(result, x);
        return;
    }
    if (radix < 2 || radix > 36) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    if (std::isnan(x) || std::isinf(x)) {
        SetNumberText(result, x);
        return;
    }
    char text[JS_RADIX_TEXT_BYTES] = {};
    int32_t at = 0;
    double m = x;
    if (x < 0) {
        text[at++] = '-';
        m = -x;
    }
    double whole;
    const double fraction = std::modf(m, &whole);
    JS_IntegerToRadixText(text + at, whole, radix, JS_RADIX_TEXT_BYTES - at - 2);
    at += static_cast<int32_t>(std::strlen(text + at));
    if (fraction != 0 && at < JS_RADIX_TEXT_BYTES - 2) {
        text[at++] = '.';
        // An odd radix may never end a fraction: the text stops at the
        // buffer.
        JS_FractionToRadixText(text + at, fraction, radix, JS_RADIX_TEXT_BYTES - at);
    }
    SetText(result, text);
}

void JS_Number_prototype_toFixed(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const double d = DigitsArgument(argc, args, 0, false);
    if (d < 0 || d > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    const double x = PrimitiveOf(JS_This(self));
    if (std::isnan(x)) {
        SetText(result, "NaN");
        return;
    }
    if (std::fabs(x) >= 1e21) {
        SetNumberText(result, x);
        return;
    }
    char text[FORMAT_BYTES] = {};
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(d), x);
    SetText(result, text);
}

void JS_Number_prototype_toExponential(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const double d = DigitsArgument(argc, args, 5, true);
    if (d < 0 || d > 20) {
        JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    const double x = PrimitiveOf(JS_This(self));
    if (NonFiniteText(result, x)) return;
    char text[FORMAT_BYTES] = {};
    std::snprintf(text, sizeof text, "%.*e", static_cast<int>(d), x);
    SetText(result, text);
}

void JS_Number_prototype_toPrecision(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const double x = PrimitiveOf(JS_This(self));
    if (argc < 1 || Value_Kind(&args[0]) == VALUE_UNDEFINED) {
        if (std::isnan(x)) SetText(result, "NaN");
        else SetNumberText(result, x);
        return;
    }
    const double p = F_JS_ToInteger(&args[0]);
    if (p < 1 || p > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (NonFiniteText(result, x)) return;
    const int precision = static_cast<int>(p);
    char text[FORMAT_BYTES] = {};
    std::snprintf(text, sizeof text, "%.*g", precision, x);
    const int length = static_cast<int>(std::strlen(text));
    if (precision > length && !std::strchr(text, '.'))
        std::snprintf(text, sizeof text, "%.*f", precision - length, x);
    SetText(result, text);
}

void JS_Number_Init() {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Number");
    g_JsPrototypes.number = p;
    JS_AddMethod(p, "toString", JS_Number_prototype_toString, 0, 6);
    JS_AddMethod(p, "toLocaleString", JS_Number_prototype_toLocaleString, 0, 6);
    JS_AddMethod(p, "valueOf", JS_Number_prototype_valueOf, 0, 6);
    JS_AddMethod(p, "toFixed", JS_Number_prototype_toFixed, 1, 6);
    JS_AddMethod(p, "toExponential", JS_Number_prototype_toExponential, 1, 6);
    JS_AddMethod(p, "toPrecision", JS_Number_prototype_toPrecision, 1, 6);
    p->AddRealProperty("[[PrimitiveValue]]", 0, 0);
    CScriptRef* c = JS_NewConstructor(JS_Number_Call, JS_ConstructWith<JS_Number_Construct>, 0, p, 6, 0);
    c->AddRealProperty("MAX_VALUE", std::bit_cast<double>(uint64_t{0x7FEFFFFFFFFFFFFF}), 0);
    c->AddRealProperty("MIN_VALUE", std::bit_cast<double>(uint64_t{1}), 0);
    c->AddRealProperty("NaN", JS_NaN(), 0);
    c->AddRealProperty("NEGATIVE_INFINITY", -HUGE_VAL, 0);
    c->AddRealProperty("POSITIVE_INFINITY", HUGE_VAL, 0);
    // Function.prototype's methods are not found on this constructor.
    c->prototype = g_JsPrototypes.object;
    const RValue v = JS_ObjectValue(c);
    JS_AddProperty(g_GlobalObject, "Number", &v, 0);
}
