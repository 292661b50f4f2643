// Argument getters of the built-ins. Each getter is one switch over the
// argument's kind; the kinds it does not list are refused with its message.
#include "core/ValueArgs.h"

#include <cmath>

#include "core/Error.h"
#include "core/JsNumber.h"
#include "core/Memory.h"
#include "core/NumberCast.h"
#include "core/ValueConvert.h"

BuiltinFunction* g_CurrentBuiltin = nullptr;

const char* Builtin_CurrentName() { return g_CurrentBuiltin ? reinterpret_cast<const char*>(g_CurrentBuiltin) : ""; }

namespace {

void Refuse(const RValue* args, int index, const char* expecting) {
    Error_Runtime("%s argument %d incorrect type (%s) expecting a %s", Builtin_CurrentName(), index + 1,
                  Value_TypeName(&args[index]), expecting);
}

// A string or object read with the ECMAScript number syntax; NaN when it is
// no number, 0 when the object gave nothing.
double JsNumber(const RValue* v) {
    RValue n = {{0}, 0, VALUE_UNSET};
    F_JS_ToNumber(&n, v);
    return n.real;
}

// Reals whose exponent is all ones (NaN, infinities) read as 0.
double FiniteOrZero(double d) { return std::isfinite(d) ? d : 0.0; }

}  // namespace

intptr_t Value_GetArgPtrOrInt(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
            return static_cast<intptr_t>(Number_TruncToInt64(v->real));
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<intptr_t>(v->i64);
        case VALUE_PTR:
            return reinterpret_cast<intptr_t>(v->ptr);
        default:
            Refuse(args, index, "Number or Pointer");
            return -1;
    }
}

bool Value_GetArgBool(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
            return v->real > 0.5;
        case VALUE_BOOL:
            return v->real != 0.0;
        case VALUE_INT32:
            return v->i32 > 0;
        case VALUE_INT64:
            return v->i64 > 0;
        default:
            Refuse(args, index, "Number (ZVGB)");
            return false;
    }
}

int32_t Value_GetArgInt32(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Number_TruncToInt32(FiniteOrZero(v->real));
        case VALUE_STRING:
        case VALUE_OBJECT:
            return Number_TruncToInt32(FiniteOrZero(JsNumber(v)));
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<int32_t>(v->i64);
        default:
            Refuse(args, index, "Number (ZVGI32)");
            return 0;
    }
}

uint32_t Value_GetArgUInt32(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return static_cast<uint32_t>(Number_TruncToInt64(FiniteOrZero(v->real)));
        case VALUE_STRING:
        case VALUE_OBJECT:
            return static_cast<uint32_t>(Number_TruncToInt64(FiniteOrZero(JsNumber(v))));
        case VALUE_INT32:
            return static_cast<uint32_t>(v->i32);
        case VALUE_INT64:
            return static_cast<uint32_t>(v->i64);
        default:
            Refuse(args, index, "Number (ZVGU32)");
            return 0;
    }
}

int64_t Value_GetArgInt64(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return Number_TruncToInt64(FiniteOrZero(v->real));
        case VALUE_STRING:
        case VALUE_OBJECT:
            return Number_TruncToInt64(FiniteOrZero(JsNumber(v)));
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return v->i64;
        default:
            Refuse(args, index, "Number");
            return 0;
    }
}

double Value_GetArgReal(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return FiniteOrZero(v->real);
        case VALUE_STRING:
        case VALUE_OBJECT:
            return JsNumber(v);
        case VALUE_INT32:
            return v->i32;
        case VALUE_INT64:
            return static_cast<double>(v->i64);
        default:
            Refuse(args, index, "Number (ZVGR)");
            return 0.0;
    }
}

float Value_GetArgFloat(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return static_cast<float>(FiniteOrZero(v->real));
        case VALUE_INT32:
            return static_cast<float>(v->i32);
        case VALUE_INT64:
            return static_cast<float>(v->i64);
        default:
            Refuse(args, index, "Number (ZVGF)");
            return 0.0f;
    }
}

const char* Value_GetArgString(const RValue* args, int index) {
    const RValue* v = &args[index];
    switch (Value_Kind(v)) {
        case VALUE_STRING:
            return Value_GetStringText(v);
        case VALUE_REAL:
        case VALUE_OBJECT:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: {
            constexpr int32_t START_BYTES = 16;
            char* start = static_cast<char*>(Memory_Alloc(START_BYTES, "Files/Code/Code_Main", 429, true));
            char* pos = start;
            int32_t capacity = START_BYTES;
            Value_AppendText(&pos, &start, &capacity, v);
            return start;
        }
        default:
            Refuse(args, index, "String (ZVGS)");
            return nullptr;
    }
}
