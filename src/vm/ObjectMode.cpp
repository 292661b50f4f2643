#include "vm/ObjectMode.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Error.h"
#include "core/JsNumber.h"
#include "core/ObjectRuntime.h"
#include "core/String.h"
#include "vm/Interpreter.h"
#include "vm/ScriptObject.h"

ScriptException g_ScriptException = {false, nullptr, 0, 0, {{0}, 0, VALUE_UNDEFINED}, nullptr};
ObjectModeOps g_ObjectModeOps = {};

namespace {

bool IsNumberKind(uint32_t k) { return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL; }

double NumberOf(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<double>(v->i64);
        default:
            return v->real;
    }
}

const char* TextOf(const RValue* v) { return v->str && v->str->text ? v->str->text : ""; }

void SetBool(RValue* out, bool b) {
    out->real = b ? 1.0 : 0.0;
    out->flags = 0;
    out->kind = VALUE_BOOL;
}

// A thrown error that nothing can catch ends the run with the report the
// object runtime gives an uncaught exception.
void Uncaught(const char* message) {
    Error_RuntimeVM(Code_CurrentFrame(), "Unable to find a handler for exception %s\n%s\n", message ? message : "",
                    "");
}

}  // namespace

int32_t JS_DoubleToInt32(double d) { return static_cast<int32_t>(JS_DoubleToUint32(d)); }

uint32_t JS_DoubleToUint32(double d) {
    if (!std::isfinite(d) || d == 0) return 0;
    const double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

void JS_NumberToText(double d, char* out) {
    if (std::isnan(d)) {
        std::strcpy(out, "NaN");
        return;
    }
    if (d == 0) {
        std::strcpy(out, "0");
        return;
    }
    if (std::isinf(d)) {
        std::strcpy(out, d < 0 ? "-Infinity" : "Infinity");
        return;
    }
    // The shortest digits that read back as d, then the language's layout:
    // k digits with decimal exponent n (the value is 0.digits x 10^n).
    char sci[40];
    const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(d), std::chars_format::scientific);
    *r.ptr = 0;
    char digits[24];
    int k = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[k++] = *p;
    digits[k] = 0;
    const int n = std::atoi(p + 1) + 1;
    char* o = out;
    if (d < 0) *o++ = '-';
    if (k <= n && n <= 21) {
        std::memcpy(o, digits, k);
        o += k;
        for (int i = k; i < n; ++i) *o++ = '0';
    } else if (0 < n && n <= 21) {
        std::memcpy(o, digits, n);
        o += n;
        *o++ = '.';
        std::memcpy(o, digits + n, k - n);
        o += k - n;
    } else if (-6 < n && n <= 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -n; ++i) *o++ = '0';
        std::memcpy(o, digits, k);
        o += k;
    } else {
        *o++ = digits[0];
        if (k > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, k - 1);
            o += k - 1;
        }
        o += std::snprintf(o, 8, "e%c%d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
    }
    *o = 0;
}

int JS_ToPrimitive(RValue* out, const RValue* value) {
    if (g_ObjectModeOps.toPrimitive) return g_ObjectModeOps.toPrimitive(out, value);
    if (Value_Kind(value) == VALUE_OBJECT) return ObjectRuntime_Hooks()->toPrimitive(out, value, 0);
    Value_Copy(out, value);
    return 0;
}

int JS_ToNumberValue(RValue* out, const RValue* value) {
    out->real = 0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    const uint32_t k = Value_Kind(value);
    if (k == VALUE_UNDEFINED || k == VALUE_UNSET) {
        out->real = JS_NaN();
        return 0;
    }
    if (k == VALUE_NULL) return 0;
    if (IsNumberKind(k)) {
        out->real = NumberOf(value);
        return 0;
    }
    if (k == VALUE_STRING || k == VALUE_OBJECT) return F_JS_ToNumber(out, value);
    return 1;
}

int JS_ToInt32Value(RValue* out, const RValue* value) {
    const int status = JS_ToNumberValue(out, value);
    if (status == 0) out->real = JS_DoubleToInt32(out->real);
    return status;
}

int JS_ToUint32Value(RValue* out, const RValue* value) {
    const int status = JS_ToNumberValue(out, value);
    if (status == 0) out->real = JS_DoubleToUint32(out->real);
    return status;
}

int JS_ToString(RValue* out, const RValue* value) {
    if (g_ObjectModeOps.toString) return g_ObjectModeOps.toString(out, value);
    char text[40];
    switch (Value_Kind(value)) {
        case VALUE_STRING:
            Value_Copy(out, value);
            return 0;
        case VALUE_UNDEFINED:
            Value_MakeString(out, "undefined");
            return 0;
        case VALUE_NULL:
            Value_MakeString(out, "null");
            return 0;
        case VALUE_BOOL:
            Value_MakeString(out, value->real != 0 ? "true" : "false");
            return 0;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            JS_NumberToText(NumberOf(value), text);
            Value_MakeString(out, text);
            return 0;
        case VALUE_OBJECT: {
            RValue primitive = Value_Undefined();
            const int status = ObjectRuntime_Hooks()->toPrimitive(&primitive, value, 1);
            if (status != 0) return status;
            const int result = Value_Kind(&primitive) == VALUE_OBJECT ? 1 : JS_ToString(out, &primitive);
            Value_Release(&primitive);
            return result;
        }
        default:
            return 1;
    }
}

bool JS_ToBoolean(const RValue* value) {
    if (g_ObjectModeOps.toBoolean) return g_ObjectModeOps.toBoolean(value);
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return value->real != 0 && !std::isnan(value->real);
        case VALUE_INT32:
            return value->i32 != 0;
        case VALUE_INT64:
            return value->i64 != 0;
        case VALUE_STRING:
            return value->str && value->str->text && value->str->text[0];
        case VALUE_OBJECT:
        case VALUE_ARRAY:
        case VALUE_PTR:
            return true;
        default:
            return false;
    }
}

int JS_AbstractRelationalComparison(RValue* out, const RValue* x, const RValue* y, bool leftFirst) {
    if (g_ObjectModeOps.relational) return g_ObjectModeOps.relational(out, x, y, leftFirst);
    RValue px = Value_Undefined(), py = Value_Undefined();
    const RValue* first = leftFirst ? x : y;
    const RValue* second = leftFirst ? y : x;
    RValue* pFirst = leftFirst ? &px : &py;
    RValue* pSecond = leftFirst ? &py : &px;
    int status = JS_ToPrimitive(pFirst, first);
    if (status == 0) status = JS_ToPrimitive(pSecond, second);
    if (status == 2) {
        Value_Release(&px);
        Value_Release(&py);
        return 1;
    }
    if (Value_Kind(&px) == VALUE_STRING && Value_Kind(&py) == VALUE_STRING) {
        SetBool(out, std::strcmp(TextOf(&px), TextOf(&py)) < 0);
    } else {
        RValue nx, ny;
        JS_ToNumberValue(&nx, &px);
        JS_ToNumberValue(&ny, &py);
        if (std::isnan(nx.real) || std::isnan(ny.real)) {
            *out = Value_Undefined();
        } else {
            SetBool(out, nx.real < ny.real);
        }
    }
    Value_Release(&px);
    Value_Release(&py);
    return 0;
}

bool JS_StrictEquals(const RValue* x, const RValue* y) {
    if (g_ObjectModeOps.strictEquals) return g_ObjectModeOps.strictEquals(x, y);
    const uint32_t kx = Value_Kind(x), ky = Value_Kind(y);
    if (IsNumberKind(kx) && kx != VALUE_BOOL && IsNumberKind(ky) && ky != VALUE_BOOL) return NumberOf(x) == NumberOf(y);
    if (kx != ky) return false;
    switch (kx) {
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return true;
        case VALUE_BOOL:
            return (x->real != 0) == (y->real != 0);
        case VALUE_STRING:
            return std::strcmp(TextOf(x), TextOf(y)) == 0;
        default:
            return x->ptr == y->ptr;
    }
}

int JS_AbstractEqualityComparison(RValue* out, const RValue* x, const RValue* y) {
    if (g_ObjectModeOps.equality) return g_ObjectModeOps.equality(out, x, y);
    const uint32_t kx = Value_Kind(x), ky = Value_Kind(y);
    const bool nullish = (kx == VALUE_UNDEFINED || kx == VALUE_NULL), otherNullish = (ky == VALUE_UNDEFINED || ky == VALUE_NULL);
    if (nullish || otherNullish) {
        SetBool(out, nullish && otherNullish);
        return 0;
    }
    if (kx == ky || (kx == VALUE_OBJECT) == (ky == VALUE_OBJECT)) {
        if (kx == VALUE_STRING && ky == VALUE_STRING) {
            SetBool(out, JS_StrictEquals(x, y));
            return 0;
        }
        if (kx == VALUE_OBJECT && ky == VALUE_OBJECT) {
            SetBool(out, x->obj == y->obj);
            return 0;
        }
        RValue nx, ny;
        JS_ToNumberValue(&nx, x);
        JS_ToNumberValue(&ny, y);
        SetBool(out, nx.real == ny.real);
        return 0;
    }
    // One object: compare its primitive.
    const RValue* object = kx == VALUE_OBJECT ? x : y;
    const RValue* other = kx == VALUE_OBJECT ? y : x;
    RValue primitive = Value_Undefined();
    const int status = JS_ToPrimitive(&primitive, object);
    if (status == 2) return 1;
    if (status != 0 || Value_Kind(&primitive) == VALUE_OBJECT) {
        SetBool(out, false);
    } else {
        JS_AbstractEqualityComparison(out, &primitive, other);
    }
    Value_Release(&primitive);
    return 0;
}

int JS_ToObject(RValue* out, const RValue* value) {
    if (g_ObjectModeOps.toObject) return g_ObjectModeOps.toObject(out, value);
    if (Value_Kind(value) != VALUE_OBJECT || !value->obj) return 1;
    Value_Copy(out, value);
    return 0;
}

void JS_ThrowTypeError(const char* message) {
    if (g_ObjectModeOps.throwTypeError) return g_ObjectModeOps.throwTypeError(message);
    Uncaught(message);
}

void JS_ThrowReferenceError(const char* message) {
    if (g_ObjectModeOps.throwReferenceError) return g_ObjectModeOps.throwReferenceError(message);
    Uncaught(message);
}
