// Arithmetic, trigonometry, geometry, conversion and type-test built-ins,
// with the direct entry points of the same maths.
//
// Trigonometry and geometry work in single precision: arguments are read as
// floats and every named intermediate is narrowed to float, because game
// logic compares these results exactly (directions of 90, 180, 270; snapped
// lengthdir components). Plain arithmetic reads and computes doubles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "core/ValueOps.h"
#include "vm/BuiltinFunction.h"
#include "vm/DirectCalls.h"
#include "vm/Services.h"

namespace {

constexpr float TRIG_SNAP = 1e-05f;
constexpr float LENGTHDIR_SNAP = 0.0001f;
constexpr int32_t STRING_FORMAT_BYTES = 232;

float Narrow(double d) { return static_cast<float>(d); }

double SnapTrig(float r) { return std::fabs(r) < TRIG_SNAP ? 0.0 : static_cast<double>(r); }

float DegToRadF(float degrees) { return Narrow(static_cast<double>(degrees) * PI_SINGLE / 180.0); }
float RadToDegF(float radians) { return Narrow(static_cast<double>(radians) * 180.0 / PI_SINGLE); }

float SnapLengthDir(float v) {
    float whole;
    const float f = std::modf(v, &whole);
    return std::fabs(f) < LENGTHDIR_SNAP ? whole : v;
}

// The min/max walk: a copy of the first argument, replaced by each later one
// that is strictly better, so equal values keep the earliest argument and
// the winner keeps its kind.
template <typename Better>
RValue* PickExtreme(RValue* result, int32_t argc, const RValue* const* values, Better better) {
    if (argc <= 0) {
        Value_SetReal(result, 0);
        return result;
    }
    Value_Assign(result, values[0]);
    double best = Value_GetArgReal(values[0], 0);
    for (int32_t i = 1; i < argc; ++i) {
        const double c = Value_GetArgReal(values[i], 0);
        if (better(c, best)) {
            Value_Assign(result, values[i]);
            best = c;
        }
    }
    return result;
}

RValue* ScriptExtreme(RValue* result, int32_t argc, RValue* args, bool maximum) {
    constexpr int32_t STACK = 16;
    const RValue* stack[STACK];
    const RValue** values = argc <= STACK ? stack : static_cast<const RValue**>(MEMORY_ALLOC(sizeof(RValue*) * argc, false));
    for (int32_t i = 0; i < argc; ++i) values[i] = &args[i];
    if (maximum)
        PickExtreme(result, argc, values, [](double c, double best) { return c > best; });
    else
        PickExtreme(result, argc, values, [](double c, double best) { return c < best; });
    if (values != stack) Memory_Free(values);
    return result;
}

// ---------------------------------------------------------------- rounding and arithmetic
void F_Round(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double x = ArgReal(args, argc, 0);
    // Nearest with ties to even, through the 64-bit integer the conversion
    // gives; non-finite values have no integer and stay as they are.
    Result_Real(result, std::isfinite(x) && std::fabs(x) < 9.2e18 ? static_cast<double>(std::llrint(x)) : x);
}
void F_Floor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::floor(ArgReal(args, argc, 0)));
}
void F_Ceil(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::ceil(ArgReal(args, argc, 0)));
}
void F_Frac(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double whole;
    Result_Real(result, std::modf(ArgReal(args, argc, 0), &whole));
}
void F_Sqrt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const double x = ArgReal(args, argc, 0);
    if (x < 0) {
        Vm_ReportError("Cannot apply sqrt to negative number.", false);
        return;
    }
    Result_Real(result, std::sqrt(x));
}
void F_Sqr(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double x = ArgReal(args, argc, 0);
    Result_Real(result, x * x);
}
void F_Exp(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::exp(ArgReal(args, argc, 0)));
}
void F_Ln(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::log(ArgReal(args, argc, 0)));
}
void F_Log2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::log(ArgReal(args, argc, 0)) / std::log(2.0));
}
void F_Log10(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::log10(ArgReal(args, argc, 0)));
}
void F_LogN(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double n = ArgReal(args, argc, 0), x = ArgReal(args, argc, 1);
    Result_Real(result, std::log(x) / std::log(n));
}
void F_Power(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, std::pow(ArgReal(args, argc, 0), ArgReal(args, argc, 1)));
}
void F_Abs(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_Abs(ArgReal(args, argc, 0)));
}
void F_Sign(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_Sign(ArgReal(args, argc, 0)));
}
void F_DegToRad(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ArgReal(args, argc, 0) * PI_SINGLE / 180.0);
}
void F_RadToDeg(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ArgReal(args, argc, 0) * 180.0 / PI_SINGLE);
}

// ---------------------------------------------------------------- trigonometry
void F_Sin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::sin(static_cast<double>(ArgFloat(args, argc, 0))))));
}
void F_Cos(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::cos(static_cast<double>(ArgFloat(args, argc, 0))))));
}
void F_Tan(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::tan(static_cast<double>(ArgFloat(args, argc, 0))))));
}
void F_DSin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::sin(static_cast<double>(DegToRadF(ArgFloat(args, argc, 0)))))));
}
void F_DCos(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::cos(static_cast<double>(DegToRadF(ArgFloat(args, argc, 0)))))));
}
void F_DTan(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::tan(static_cast<double>(DegToRadF(ArgFloat(args, argc, 0)))))));
}

// arcsin and arccos share their domain check and message.
bool InverseDomain(float x, const char* message) {
    if (x < -1.0f || x > 1.0f) {
        Vm_ReportError(message, false);
        return false;
    }
    return true;
}

void F_ArcSin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const float x = ArgFloat(args, argc, 0);
    if (InverseDomain(x, "Error in function arcsin().")) Result_Real(result, SnapTrig(Narrow(std::asin(double(x)))));
}
void F_ArcCos(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const float x = ArgFloat(args, argc, 0);
    if (InverseDomain(x, "Error in function arccos()."))
        Result_Real(result, SnapTrig(Narrow(std::acos(double(x)))));
}
void F_DArcSin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const float x = ArgFloat(args, argc, 0);
    if (InverseDomain(x, "Error in function arcsin()."))
        Result_Real(result, SnapTrig(RadToDegF(Narrow(std::asin(double(x))))));
}
void F_DArcCos(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const float x = ArgFloat(args, argc, 0);
    if (InverseDomain(x, "Error in function arccos()."))
        Result_Real(result, SnapTrig(RadToDegF(Narrow(std::acos(double(x))))));
}
void F_ArcTan(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(Narrow(std::atan(double(ArgFloat(args, argc, 0))))));
}
void F_DArcTan(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, SnapTrig(RadToDegF(Narrow(std::atan(double(ArgFloat(args, argc, 0)))))));
}
void F_ArcTan2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float y = ArgFloat(args, argc, 0), x = ArgFloat(args, argc, 1);
    Result_Real(result, SnapTrig(Narrow(std::atan2(double(y), double(x)))));
}
void F_DArcTan2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float y = ArgFloat(args, argc, 0), x = ArgFloat(args, argc, 1);
    Result_Real(result, SnapTrig(RadToDegF(Narrow(std::atan2(double(y), double(x))))));
}
void F_AngleDifference(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float a = ArgFloat(args, argc, 0), b = ArgFloat(args, argc, 1);
    float d = Narrow(double(a) - double(b));
    d = Narrow(std::fmod(double(d), 360.0));
    d = Narrow(double(d) + 540.0);
    d = Narrow(std::fmod(double(d), 360.0));
    Result_Real(result, double(d) - 180.0);
}

// ---------------------------------------------------------------- aggregates
void F_Min(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ScriptExtreme(result, argc, args, false);
}
void F_Max(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ScriptExtreme(result, argc, args, true);
}
void F_Mean(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += Value_GetArgReal(args, i);
    Result_Real(result, argc > 0 ? sum / argc : 0.0);
}
void F_Median(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc <= 0) {
        Result_Real(result, 0);
        return;
    }
    double* values = static_cast<double*>(MEMORY_ALLOC(sizeof(double) * argc, false));
    for (int32_t i = 0; i < argc; ++i) values[i] = Value_GetArgReal(args, i);
    // A comparison by the sign of the difference; NaNs compare equal to all.
    std::sort(values, values + argc, [](double a, double b) { return a - b < 0; });
    Result_Real(result, values[argc / 2]);
    Memory_Free(values);
}
void F_Clamp(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double x = ArgReal(args, argc, 0), lo = ArgReal(args, argc, 1), hi = ArgReal(args, argc, 2);
    const double m = lo > x ? lo : x;
    Result_Real(result, hi < m ? hi : m);
}
void F_Lerp(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double a = ArgReal(args, argc, 0), b = ArgReal(args, argc, 1), t = ArgReal(args, argc, 2);
    Result_Real(result, a + t * (b - a));
}

// ---------------------------------------------------------------- geometry
void F_PointDirection(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_PointDirection(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2),
                                            ArgFloat(args, argc, 3)));
}
void F_LengthDirX(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_LengthDirX(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1)));
}
void F_LengthDirY(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Math_LengthDirY(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1)));
}

float Length(float a, float b, float c = 0) {
    return Narrow(std::sqrt(double(Narrow(double(a) * a + double(b) * b + double(c) * c))));
}

void F_PointDistance(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float dx = Narrow(double(ArgFloat(args, argc, 2)) - ArgFloat(args, argc, 0));
    const float dy = Narrow(double(ArgFloat(args, argc, 3)) - ArgFloat(args, argc, 1));
    Result_Real(result, Length(dx, dy));
}
void F_PointDistance3D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float dx = Narrow(double(ArgFloat(args, argc, 3)) - ArgFloat(args, argc, 0));
    const float dy = Narrow(double(ArgFloat(args, argc, 4)) - ArgFloat(args, argc, 1));
    const float dz = Narrow(double(ArgFloat(args, argc, 5)) - ArgFloat(args, argc, 2));
    Result_Real(result, Length(dx, dy, dz));
}
void F_DotProduct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ArgReal(args, argc, 0) * ArgReal(args, argc, 2) + ArgReal(args, argc, 1) * ArgReal(args, argc, 3));
}
void F_DotProduct3D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, ArgReal(args, argc, 0) * ArgReal(args, argc, 3) + ArgReal(args, argc, 1) * ArgReal(args, argc, 4) +
                            ArgReal(args, argc, 2) * ArgReal(args, argc, 5));
}
void F_DotProductNormalised(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x1 = ArgFloat(args, argc, 0), y1 = ArgFloat(args, argc, 1);
    const float x2 = ArgFloat(args, argc, 2), y2 = ArgFloat(args, argc, 3);
    const float dot = x2 * x1 + y2 * y1;
    Result_Real(result, double(dot / (Length(x1, y1) * Length(x2, y2))));
}
void F_DotProduct3DNormalised(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x1 = ArgFloat(args, argc, 0), y1 = ArgFloat(args, argc, 1), z1 = ArgFloat(args, argc, 2);
    const float x2 = ArgFloat(args, argc, 3), y2 = ArgFloat(args, argc, 4), z2 = ArgFloat(args, argc, 5);
    const float dot = x2 * x1 + y2 * y1 + z2 * z1;
    Result_Real(result, double(dot / (Length(x1, y1, z1) * Length(x2, y2, z2))));
}

// ---------------------------------------------------------------- epsilon
void F_MathSetEpsilon(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double e = ArgReal(args, argc, 0);
    if (!(e >= 0 && e < 1)) return;
    if (e == 0) e = 1e-11;
    g_MathEpsilon = e;
}
void F_MathGetEpsilon(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Result_Real(result, g_MathEpsilon); }

// ---------------------------------------------------------------- conversions
void F_Real(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc <= 0) {
        Result_Real(result, 0);
        return;
    }
    Result_Real(result, Value_Kind(&args[0]) == VALUE_REAL ? args[0].real : Value_ToReal(&args[0]));
}
void F_Bool(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Bool(result, argc > 0 && Value_ToBool(&args[0]));
}
void F_String(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    constexpr int32_t START_BYTES = 256;
    char* start = static_cast<char*>(MEMORY_ALLOC(START_BYTES, false));
    start[0] = '\0';
    char* pos = start;
    int32_t capacity = START_BYTES;
    if (argc > 0) Value_AppendText(&pos, &start, &capacity, &args[0]);
    Value_SetString(result, start);
    Memory_Free(start);
}
void F_Int64(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int64_t v = argc > 0 ? Value_ToInt64(&args[0]) : 0;
    Value_Release(result);
    result->i64 = v;
    result->flags = 0;
    result->kind = VALUE_INT64;
}
void F_Ptr(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    void* p = argc > 0 ? Value_ToPtr(&args[0]) : nullptr;
    Value_Release(result);
    result->ptr = p;
    result->flags = 0;
    result->kind = VALUE_PTR;
}
void F_StringFormat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc > 0 && Value_Kind(&args[0]) == VALUE_STRING) {
        Value_SetString(result, Value_GetStringText(&args[0]));
        return;
    }
    const double x = ArgReal(args, argc, 0);
    const int32_t total = ArgInt(args, argc, 1);
    int32_t decimals = ArgInt(args, argc, 2);
    if (decimals < 0) decimals = 0;
    const int64_t width = total < 0 ? decimals : int64_t(total) + decimals;
    // The printed text is cut to the fixed buffer rather than written past it.
    char format[32];
    std::snprintf(format, sizeof format, "%%%d.%df", int32_t(std::min<int64_t>(width, STRING_FORMAT_BYTES)),
                  std::min(decimals, STRING_FORMAT_BYTES));
    char text[STRING_FORMAT_BYTES];
    std::snprintf(text, sizeof text, format, x);
    Value_SetString(result, text);
}
void F_TypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue undefined = Value_Undefined();
    Value_SetString(result, Value_TypeName(argc > 0 ? &args[0] : &undefined));
}

template <uint32_t KIND>
void F_IsKind(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, argc > 0 && args[0].kind == KIND ? 1.0 : 0.0);
}

}  // namespace

// ---------------------------------------------------------------- direct entry points
double Math_Abs(double x) { return std::fabs(x); }
double Math_Sign(double x) { return x > 0 ? 1.0 : x == 0 ? 0.0 : -1.0; }

RValue* Math_Min(RValue* result, int32_t argc, RValue** args) {
    return PickExtreme(result, argc, args, [](double c, double best) { return c < best; });
}
RValue* Math_Max(RValue* result, int32_t argc, RValue** args) {
    return PickExtreme(result, argc, args, [](double c, double best) { return c > best; });
}

float Math_PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = Narrow(double(x2) - double(x1));
    const float dy = Narrow(double(y2) - double(y1));
    if (dx == 0) return dy > 0 ? 270.0f : dy < 0 ? 90.0f : 0.0f;
    float a = Narrow(std::atan2(double(dy), double(dx)));
    a = Narrow(double(a) * 180.0 / PI_SINGLE);
    return a <= 0 ? -a : Narrow(360.0 - double(a));
}

float Math_LengthDirX(float length, float direction) {
    const float c = Narrow(std::cos(double(DegToRadF(direction))));
    return SnapLengthDir(Narrow(double(c) * double(length)));
}

float Math_LengthDirY(float length, float direction) {
    const float s = Narrow(std::sin(double(DegToRadF(direction))));
    return SnapLengthDir(-Narrow(double(s) * double(length)));
}

void MathBuiltins_Register() {
    Builtin_AddFunction("round", F_Round, 1, 0);
    Builtin_AddFunction("floor", F_Floor, 1, 0);
    Builtin_AddFunction("ceil", F_Ceil, 1, 0);
    Builtin_AddFunction("frac", F_Frac, 1, 0);
    Builtin_AddFunction("sqrt", F_Sqrt, 1, 0);
    Builtin_AddFunction("sqr", F_Sqr, 1, 0);
    Builtin_AddFunction("exp", F_Exp, 1, 0);
    Builtin_AddFunction("ln", F_Ln, 1, 0);
    Builtin_AddFunction("log2", F_Log2, 1, 0);
    Builtin_AddFunction("log10", F_Log10, 1, 0);
    Builtin_AddFunction("logn", F_LogN, 2, 0);
    Builtin_AddFunction("power", F_Power, 2, 0);
    Builtin_AddFunction("abs", F_Abs, 1, 0);
    Builtin_AddFunction("sign", F_Sign, 1, 0);
    Builtin_AddFunction("sin", F_Sin, 1, 0);
    Builtin_AddFunction("cos", F_Cos, 1, 0);
    Builtin_AddFunction("tan", F_Tan, 1, 0);
    Builtin_AddFunction("dsin", F_DSin, 1, 0);
    Builtin_AddFunction("dcos", F_DCos, 1, 0);
    Builtin_AddFunction("dtan", F_DTan, 1, 0);
    Builtin_AddFunction("arcsin", F_ArcSin, 1, 0);
    Builtin_AddFunction("arccos", F_ArcCos, 1, 0);
    Builtin_AddFunction("darcsin", F_DArcSin, 1, 0);
    Builtin_AddFunction("darccos", F_DArcCos, 1, 0);
    Builtin_AddFunction("arctan", F_ArcTan, 1, 0);
    Builtin_AddFunction("darctan", F_DArcTan, 1, 0);
    Builtin_AddFunction("arctan2", F_ArcTan2, 2, 0);
    Builtin_AddFunction("darctan2", F_DArcTan2, 2, 0);
    Builtin_AddFunction("degtorad", F_DegToRad, 1, 0);
    Builtin_AddFunction("radtodeg", F_RadToDeg, 1, 0);
    Builtin_AddFunction("min", F_Min, -1, 0);
    Builtin_AddFunction("max", F_Max, -1, 0);
    Builtin_AddFunction("min3", F_Min, 3, 0);
    Builtin_AddFunction("max3", F_Max, 3, 0);
    Builtin_AddFunction("mean", F_Mean, -1, 0);
    Builtin_AddFunction("median", F_Median, -1, 0);
    Builtin_AddFunction("clamp", F_Clamp, 3, 1);
    Builtin_AddFunction("lerp", F_Lerp, 3, 1);
    Builtin_AddFunction("point_direction", F_PointDirection, 4, 0);
    Builtin_AddFunction("lengthdir_x", F_LengthDirX, 2, 0);
    Builtin_AddFunction("lengthdir_y", F_LengthDirY, 2, 0);
    Builtin_AddFunction("point_distance", F_PointDistance, 4, 0);
    Builtin_AddFunction("point_distance_3d", F_PointDistance3D, 6, 0);
    Builtin_AddFunction("dot_product", F_DotProduct, 4, 0);
    Builtin_AddFunction("dot_product_3d", F_DotProduct3D, 6, 0);
    Builtin_AddFunction("dot_product_normalised", F_DotProductNormalised, 4, 0);
    Builtin_AddFunction("dot_product_normalized", F_DotProductNormalised, 4, 0);
    Builtin_AddFunction("dot_product_3d_normalised", F_DotProduct3DNormalised, 6, 0);
    Builtin_AddFunction("dot_product_3d_normalized", F_DotProduct3DNormalised, 6, 0);
    Builtin_AddFunction("angle_difference", F_AngleDifference, 1, 0);
    Builtin_AddFunction("math_set_epsilon", F_MathSetEpsilon, 1, 0);
    Builtin_AddFunction("math_get_epsilon", F_MathGetEpsilon, 0, 0);
    Builtin_AddFunction("real", F_Real, 1, 0);
    Builtin_AddFunction("bool", F_Bool, 1, 0);
    Builtin_AddFunction("string", F_String, 1, 0);
    Builtin_AddFunction("int64", F_Int64, 1, 0);
    Builtin_AddFunction("ptr", F_Ptr, 1, 0);
    Builtin_AddFunction("string_format", F_StringFormat, 3, 0);
    Builtin_AddFunction("typeof", F_TypeOf, 1, 0);
    Builtin_AddFunction("is_real", F_IsKind<VALUE_REAL>, 1, 0);
    Builtin_AddFunction("is_string", F_IsKind<VALUE_STRING>, 1, 0);
    Builtin_AddFunction("is_array", F_IsKind<VALUE_ARRAY>, 1, 0);
    Builtin_AddFunction("is_ptr", F_IsKind<VALUE_PTR>, 1, 0);
    Builtin_AddFunction("is_undefined", F_IsKind<VALUE_UNDEFINED>, 1, 0);
    Builtin_AddFunction("is_int32", F_IsKind<VALUE_INT32>, 1, 0);
    Builtin_AddFunction("is_int64", F_IsKind<VALUE_INT64>, 1, 0);
    Builtin_AddFunction("is_bool", F_IsKind<VALUE_BOOL>, 1, 0);
    Builtin_AddFunction("is_vec3", F_IsKind<VALUE_VEC3>, 1, 0);
    Builtin_AddFunction("is_vec4", F_IsKind<VALUE_VEC4>, 1, 0);
    Builtin_AddFunction("is_matrix", F_IsKind<VALUE_VEC44>, 1, 0);
}
