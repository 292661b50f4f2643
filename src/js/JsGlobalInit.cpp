// The global object's own contents: undefined, NaN and Infinity, the global
// functions isNaN, isFinite, parseInt and parseFloat (the URI functions are
// named but not implemented), and the namespace object "ts" through which
// script code reaches the runtime's built-in functions, constants and the
// exposed built-in variables. The namespace object is the global object's
// scope link, so a name the global object lacks is looked up there.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/JsNumber.h"
#include "core/ObjectContext.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsUtf16.h"
#include "js/JsValue.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Constants.h"
#include "vm/Services.h"

namespace {

void SetReal(RValue* result, double d) {
    Value_Release(result);
    *result = Value_Real(d);
}

double ConvertedNumber(int32_t argc, RValue* args) {
    const RValue undefined = Value_Undefined();
    RValue n = Value_Real(0);
    F_JS_ToNumber(&n, argc > 0 ? &args[0] : &undefined);
    return Value_Kind(&n) == VALUE_REAL ? n.real : 0;
}

// The white space that parseInt and parseFloat skip (the set of trim; 11,
// the vertical tab, is not in it).
bool IsLeadingSpace(int32_t c) {
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

const char* SkipLeadingSpace(const char* text) {
    Utf8Reader reader;
    Utf8Reader_Init(&reader, text);
    for (;;) {
        const char* at = reader.position;
        const int32_t c = Utf8Reader_Next(&reader);
        if (c == 0 || !IsLeadingSpace(c)) return at;
    }
}

// Converts args[0] to a string for parseInt and parseFloat; false when the
// routine must return (an exception is pending or was thrown here).
bool ArgumentText(RValue* args, RValue* text, const char* message) {
    const int status = F_JS_ToString(text, &args[0]);
    if (status == 2) return false;
    if (status == 1) {
        JS_ThrowTypeErrorText(message);
        return false;
    }
    return true;
}

int32_t RadixDigit(char c, int32_t radix) {
    int32_t d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'z')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        d = c - 'A' + 10;
    return d >= 0 && d < radix ? d : -1;
}

}  // namespace

void JS_Global_isNaN(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double d = ConvertedNumber(argc, args);
    Value_Release(result);
    *result = JS_Bool(std::isnan(d));
}

void JS_Global_isFinite(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double d = ConvertedNumber(argc, args);
    Value_Release(result);
    *result = JS_Bool(std::isfinite(d));
}

void JS_Global_parseInt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return SetReal(result, JS_NaN());
    RValue text = JS_Unset();
    if (!ArgumentText(args, &text, "parseInt expects a string as the first argument")) return;
    const char* p = SkipLeadingSpace(JS_TextOf(&text));
    double sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    const RValue undefined = Value_Undefined();
    RValue r = Value_Real(0);
    F_JS_ToInt32(&r, argc > 1 ? &args[1] : &undefined);
    int32_t radix = static_cast<int32_t>(JS_NumberOf(&r));
    const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (radix != 0) {
        if (radix < 2 || radix > 36) {
            Value_Release(&text);
            return SetReal(result, JS_NaN());
        }
        if (radix == 16 && hexPrefix) p += 2;
    } else {
        radix = 10;
        if (hexPrefix) {
            p += 2;
            radix = 16;
        }
    }
    double value = 0;
    bool any = false;
    for (int32_t d; (d = RadixDigit(*p, radix)) >= 0; ++p) {
        value = value * radix + d;
        any = true;
    }
    Value_Release(&text);
    if (!any) return SetReal(result, JS_NaN());
    const double signed_ = sign * value;
    SetReal(result, signed_ == 0 ? 0.0 : signed_);
}

void JS_Global_parseFloat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return SetReal(result, JS_NaN());
    RValue text = JS_Unset();
    if (!ArgumentText(args, &text, "parseFloat expects a string as the first argument")) return;
    const char* p = SkipLeadingSpace(JS_TextOf(&text));
    // Only the plain decimal form is read: strtod also knows hexadecimal
    // numbers, "inf" and "nan", so the longest prefix of the decimal form is
    // cut out first (an exponent may be introduced by d or D as well).
    while (*p && (*p == ' ' || (*p >= 9 && *p <= 13))) ++p;
    const char* s = p;
    std::string number;
    if (*s == '+' || *s == '-') number += *s++;
    size_t digits = 0;
    while (*s >= '0' && *s <= '9') number += *s++, ++digits;
    if (*s == '.') {
        number += *s++;
        while (*s >= '0' && *s <= '9') number += *s++, ++digits;
    }
    if (digits > 0 && (*s == 'e' || *s == 'E' || *s == 'd' || *s == 'D')) {
        std::string exponent = "e";
        const char* e = s + 1;
        if (*e == '+' || *e == '-') exponent += *e++;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') exponent += *e++;
            number += exponent;
        }
    }
    Value_Release(&text);
    if (digits == 0) return SetReal(result, JS_NaN());
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(number.c_str(), &end);
    if (errno == ERANGE && std::isinf(d)) return SetReal(result, JS_NaN());
    SetReal(result, d);
}

void JS_Global_Init() {
    ZVObjectBase* g = g_GlobalObject;
    if (!g) return;
    ZVObjectContextScope context(g);
    const RValue undefined = Value_Undefined();
    g->AddValueProperty("undefined", &undefined, 0);
    g->AddRealProperty("NaN", JS_NaN(), 0);
    g->AddRealProperty("Infinity", std::bit_cast<double>(uint64_t{0x7FF0000000000000}), 0);
    struct {
        const char* name;
        BuiltinRoutine routine;
    } const functions[] = {
        {"isNaN", JS_Global_isNaN},       {"isFinite", JS_Global_isFinite},
        {"parseInt", JS_Global_parseInt}, {"parseFloat", JS_Global_parseFloat},
        {"decodeURI", JS_Unimplemented},  {"decodeURIComponent", JS_Unimplemented},
        {"encodeURI", JS_Unimplemented},  {"encodeURIComponent", JS_Unimplemented},
    };
    for (const auto& f : functions) JS_AddMethod(g, f.name, f.routine, 0);
    g->className = "Object";
    g->flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetOrdinaryHooks(g);

    RValue holder;
    ZVObjectBase* ts = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Object");
    g_JsPrototypes.builtinVariables = ts;
    {
        ZVObjectContextScope inner(ts);
        for (int32_t i = 0; i < Builtin_FunctionCount(); ++i) {
            const BuiltinFunction* b = Builtin_GetRecord(i);
            if (!b || !b->name[0]) continue;
            CScriptRef* f = JS_NewNativeFunction(b->routine, b->argumentCount, false);
            const RValue v = JS_ObjectValue(f);
            ts->AddValueProperty(b->name, &v, PROPERTY_ENUMERABLE);
        }
        for (int32_t i = 0; i < Constant_Count(); ++i) {
            const char* name = Constant_NameAt(i);
            if (!name || !std::strcmp(name, "global")) continue;
            ts->AddValueProperty(name, Constant_ValueAt(i), PROPERTY_ENUMERABLE);
        }
        for (int32_t i = 0; i < Builtin_VariableCount(); ++i) {
            const BuiltinVariable* v = Builtin_GetVariable(i);
            if (!v || !v->name || !JS_IsGlobalBuiltinVariable(v->name)) continue;
            const RValue a =
                JS_ObjectValue(JS_NewBuiltinAccessor(v->getter, v->canSet ? v->setter : nullptr));
            ts->AddValueProperty(v->name, &a, PROPERTY_ENUMERABLE);
        }
    }
    g->AddValueProperty("ts", &holder, PROPERTY_ENUMERABLE);
    const RValue self = JS_ObjectValue(g);
    g->AddValueProperty("global", &self, PROPERTY_ENUMERABLE);
    g->outerScope = ts;
    ts->outerScope = nullptr;
    g_ScriptServices.globalObject = ts;
}
