// The Math object. Arguments convert with ToNumber; the functions are the C
// library's on doubles, except max, min, pow and round, which carry the
// language's own handling of NaN, the zeros and the infinities.
#include "js/JsMath.h"

#include <bit>
#include <cmath>

#include "core/JsNumber.h"
#include "js/JsBuiltins.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsIntrinsics.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

void SetReal(RValue* result, double x) {
    Value_Release(result);
    *result = Value_Real(x);
}

// ToNumber of argument i into *x; false (TypeError "NoMessage" thrown) when
// the argument gives no primitive. An exception raised by the conversion
// stays travelling and the function still completes.
bool Number(RValue* args, int32_t i, double* x) {
    RValue n = Value_Real(0);
    const int status = F_JS_ToNumber(&n, &args[i]);
    if (status == 1) {
        JS_ThrowTypeErrorText("NoMessage");
        return false;
    }
    *x = Value_Kind(&n) == VALUE_REAL ? n.real : 0;
    return true;
}

template <double (*F)(double)>
void OneArgument(RValue* result, int32_t argc, RValue* args) {
    if (argc < 1) {
        SetReal(result, JS_NaN());
        return;
    }
    double x;
    if (Number(args, 0, &x)) SetReal(result, F(x));
}

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

void Extreme(RValue* result, int32_t argc, RValue* args, bool largest) {
    double running = largest ? -HUGE_VAL : HUGE_VAL;
    for (int32_t i = 0; i < argc; ++i) {
        double c;
        if (!Number(args, i, &c)) return;
        if (std::isnan(c) || (largest ? c > running : c < running)) running = c;
    }
    SetReal(result, running);
}

// y counts as an integer when it survives truncation to int32.
bool IsInteger(double y, bool* odd) {
    if (!(y >= -2147483648.0 && y <= 2147483647.0)) return false;
    const int32_t i = static_cast<int32_t>(y);
    *odd = (i & 1) != 0;
    return i == y;
}

}  // namespace

#define JS_MATH_ONE(Name, F) \
    void JS_Math_##Name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) { \
        OneArgument<F>(result, argc, args);                                                 \
    }
JS_MATH_ONE(abs, Abs)
JS_MATH_ONE(acos, Acos)
JS_MATH_ONE(asin, Asin)
JS_MATH_ONE(atan, Atan)
JS_MATH_ONE(ceil, Ceil)
JS_MATH_ONE(cos, Cos)
JS_MATH_ONE(exp, Exp)
JS_MATH_ONE(floor, Floor)
JS_MATH_ONE(log, Log)
JS_MATH_ONE(sin, Sin)
JS_MATH_ONE(sqrt, Sqrt)
JS_MATH_ONE(tan, Tan)
#undef JS_MATH_ONE

void JS_Math_atan2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        SetReal(result, JS_NaN());
        return;
    }
    double y, x;
    if (Number(args, 0, &y) && Number(args, 1, &x)) SetReal(result, std::atan2(y, x));
}

void JS_Math_max(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Extreme(result, argc, args, true);
}

void JS_Math_min(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Extreme(result, argc, args, false);
}

double JS_Math_Power(double x, double y) {
    bool odd = false;
    const bool integer = IsInteger(y, &odd);
    if (std::isnan(y)) return JS_NaN();
    if (y == 0) return 1;
    if (std::isnan(x)) return JS_NaN();
    if (std::isinf(y)) {
        const double a = std::fabs(x);
        if (a == 1) return JS_NaN();
        return (a > 1) == (y > 0) ? HUGE_VAL : 0.0;
    }
    if (x == HUGE_VAL) return y > 0 ? HUGE_VAL : 0.0;
    if (x == -HUGE_VAL) {
        if (y > 0) return integer && odd ? -HUGE_VAL : HUGE_VAL;
        return integer && odd ? -0.0 : 0.0;
    }
    if (x == 0 && !std::signbit(x)) return y > 0 ? 0.0 : HUGE_VAL;
    if (x == 0) {
        if (y > 0) return integer && odd ? -0.0 : 0.0;
        return integer && odd ? -HUGE_VAL : HUGE_VAL;
    }
    if (x > 0) return std::pow(x, y);
    return integer ? std::pow(x, y) : JS_NaN();
}

void JS_Math_pow(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        SetReal(result, JS_NaN());
        return;
    }
    double x, y;
    if (Number(args, 1, &y) && Number(args, 0, &x)) SetReal(result, JS_Math_Power(x, y));
}

void JS_Math_round(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) {
        SetReal(result, JS_NaN());
        return;
    }
    double x;
    if (!Number(args, 0, &x)) return;
    if (std::isfinite(x)) {
        // Halfway goes to the even neighbour; a zero result is +0.
        x = std::nearbyint(x);
        if (x == 0) x = 0;
    }
    SetReal(result, x);
}

void JS_Math_Init() {
    RValue holder;
    ZVObjectBase* math = JS_NewObjectOf(&holder, g_JsPrototypes.object, "Math");
    static const struct {
        const char* name;
        uint64_t bits;
    } CONSTANTS[] = {
        {"E", 0x4005BF0A8B145769},     {"LN10", 0x40026BB1BBB55516},    {"LN2", 0x3FE62E42FEFA39EF},
        {"LOG2E", 0x3FF71547652B82FE}, {"LOG10E", 0x3FDBCB7B1526E50E},  {"PI", 0x400921FB54442D18},
        {"SQRT1_2", 0x3FE6A09E667F3BCD}, {"SQRT2", 0x3FF6A09E667F3BCD},
    };
    for (const auto& c : CONSTANTS) math->AddRealProperty(c.name, std::bit_cast<double>(c.bits), 0);
    static const struct {
        const char* name;
        BuiltinRoutine routine;
    } FUNCTIONS[] = {
        {"abs", JS_Math_abs},     {"acos", JS_Math_acos},   {"asin", JS_Math_asin},   {"atan", JS_Math_atan},
        {"atan2", JS_Math_atan2}, {"ceil", JS_Math_ceil},   {"cos", JS_Math_cos},     {"exp", JS_Math_exp},
        {"floor", JS_Math_floor}, {"log", JS_Math_log},     {"max", JS_Math_max},     {"min", JS_Math_min},
        {"pow", JS_Math_pow},     {"random", F_JS_MathRandom}, {"round", JS_Math_round}, {"sin", JS_Math_sin},
        {"sqrt", JS_Math_sqrt},   {"tan", JS_Math_tan},
    };
    for (const auto& f : FUNCTIONS) JS_AddMethod(math, f.name, f.routine, 0, 0);
    JS_AddProperty(g_GlobalObject, "Math", &holder, 0);
}
