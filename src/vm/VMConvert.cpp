// The conversion instruction (conv): the top slot, of the first type, is
// replaced by a slot of the second type holding the converted value. Its
// object-mode forms convert to a truth value or a number by the language's
// rules.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/Error.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"

namespace {

enum Work : uint8_t { W_REAL, W_FLOAT, W_INT32, W_INT64, W_BOOL, W_STRING };

struct Source {
    Work work;
    double d;
    float f;
    int64_t l;  // int32, int64 and bool
    RefString* s;
};

int32_t Truncate32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}
int64_t Truncate64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

const char* TextOf(RefString* s) { return s && s->text ? s->text : ""; }
// The C library's whole-number reading with the 32-bit long of the
// platform the format was made for: out of range saturates.
int32_t ReadInteger(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double AsReal(const Source& s) {
    switch (s.work) {
        case W_REAL: return s.d;
        case W_FLOAT: return s.f;
        case W_INT32: return static_cast<double>(static_cast<int32_t>(s.l));
        case W_INT64: return static_cast<double>(s.l);
        case W_BOOL: return s.l != 0 ? 1.0 : 0.0;
        default: return std::atof(TextOf(s.s));
    }
}

RefString* Format(const Source& s) {
    char text[64];
    switch (s.work) {
        case W_REAL: std::snprintf(text, sizeof text, "%g", s.d); break;
        case W_FLOAT: std::snprintf(text, sizeof text, "%g", static_cast<double>(s.f)); break;
        case W_INT32: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(s.l)); break;
        case W_INT64: std::snprintf(text, sizeof text, "%" PRId64, s.l); break;
        case W_BOOL: std::snprintf(text, sizeof text, "%s", s.l != 0 ? "true" : "false"); break;
        default: return nullptr;
    }
    return VM_NewString(text);
}

// Writes the converted value into the target slot; false for a pair
// without a conversion.
void Convert(const Source& s, int32_t target, uint8_t* slot) {
    switch (target) {
        case VM_TYPE_REAL:
            // A float widens through int32 (2.5 gives 2.0), as the format's
            // table says.
            VM_Store<double>(slot, s.work == W_FLOAT ? static_cast<double>(Truncate32(s.f)) : AsReal(s));
            return;
        case VM_TYPE_FLOAT:
            VM_Store<float>(slot, static_cast<float>(AsReal(s)));
            return;
        case VM_TYPE_INT32: {
            int32_t v;
            switch (s.work) {
                case W_REAL: v = Truncate32(s.d); break;
                case W_FLOAT: v = Truncate32(s.f); break;
                case W_INT32: case W_INT64: v = static_cast<int32_t>(static_cast<uint32_t>(s.l)); break;
                case W_BOOL: v = s.l != 0 ? 1 : 0; break;
                default: v = ReadInteger(TextOf(s.s)); break;
            }
            VM_Store<int64_t>(slot, v);
            return;
        }
        case VM_TYPE_INT64: {
            int64_t v;
            switch (s.work) {
                case W_REAL: v = Truncate64(s.d); break;
                case W_FLOAT: v = Truncate64(s.f); break;
                case W_INT32: v = static_cast<int32_t>(s.l); break;
                case W_INT64: v = s.l; break;
                case W_BOOL: v = s.l != 0 ? 1 : 0; break;
                default: v = ReadInteger(TextOf(s.s)); break;
            }
            VM_Store<int64_t>(slot, v);
            return;
        }
        case VM_TYPE_BOOL: {
            bool b;
            switch (s.work) {
                case W_REAL: b = s.d > 0.5; break;
                case W_FLOAT: b = s.f > 0.5f; break;
                case W_INT32: b = static_cast<int32_t>(s.l) > 0; break;
                case W_INT64: b = s.l > 0; break;
                case W_BOOL: b = s.l != 0; break;
                default: b = std::strcmp(TextOf(s.s), "true") == 0; break;
            }
            VM_Store<int64_t>(slot, b ? 1 : 0);
            return;
        }
        case VM_TYPE_VALUE: {
            RValue* v = VM_Value(slot);
            v->flags = 0;
            switch (s.work) {
                case W_INT64: v->i64 = s.l; v->kind = VALUE_INT64; break;
                case W_BOOL: v->real = s.l != 0 ? 1.0 : 0.0; v->kind = VALUE_BOOL; break;
                case W_STRING: v->str = s.s; v->kind = VALUE_STRING; break;
                default: v->real = AsReal(s); v->kind = VALUE_REAL; break;
            }
            return;
        }
        default:  // string
            VM_Store<RefString*>(slot, s.work == W_STRING ? s.s : Format(s));
            return;
    }
}

uint8_t* JsConvert(uint32_t w, uint8_t* sp) {
    RValue v = Value_Undefined();
    uint8_t* p = Code_TypedItemToValue(&v, VMWord_Type1(w), sp);
    if (Value_Kind(&v) == VALUE_UNSET) {
        JS_ThrowReferenceError("could not find lhs variable on conv");
        return sp;
    }
    if (VMWord_Mode(w) & 1) {
        const bool truth = JS_ToBoolean(&v);
        Value_Release(&v);
        return VM_PushInt32(p, truth ? 1 : 0);
    }
    RValue n = Value_Real(0);
    const int status = JS_ToNumberValue(&n, &v);
    if (status == 1) JS_ThrowTypeError("DoConv - could not convert expr to a number");
    if (status != 0) return sp;
    Value_Release(&v);
    n.flags = 0;
    return VM_PushValue(p, n);
}

}  // namespace

uint8_t* DoConv(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (VMWord_Mode(w) & 3) return JsConvert(w, sp);
    const int32_t source = VMWord_Type1(w), target = VMWord_Type2(w);
    if (source > VM_TYPE_STRING || target > VM_TYPE_STRING) {
        Error_RuntimeVM(f, "DoConv :: Execution Error");
        return sp;
    }
    Source s{};
    switch (source) {
        case VM_TYPE_REAL: s.work = W_REAL; s.d = VM_Load<double>(sp); break;
        case VM_TYPE_FLOAT: s.work = W_FLOAT; s.f = VM_Load<float>(sp); break;
        case VM_TYPE_INT32: s.work = W_INT32; s.l = VM_Load<int32_t>(sp); break;
        case VM_TYPE_INT64: s.work = W_INT64; s.l = VM_Load<int64_t>(sp); break;
        case VM_TYPE_BOOL: s.work = W_BOOL; s.l = VM_Load<int32_t>(sp); break;
        case VM_TYPE_STRING: s.work = W_STRING; s.s = VM_Load<RefString*>(sp); break;
        default: {
            const RValue* v = VM_Value(sp);
            switch (Value_Kind(v)) {
                case VALUE_REAL: case VALUE_BOOL: s.work = W_REAL; s.d = v->real; break;
                case VALUE_STRING: s.work = W_STRING; s.s = v->str; break;
                case VALUE_INT32: s.work = W_INT32; s.l = v->i32; break;
                case VALUE_INT64: s.work = W_INT64; s.l = v->i64; break;
                case VALUE_UNDEFINED: case VALUE_NULL: s.work = W_BOOL; s.l = v->i64 != 0; break;
                case VALUE_ARRAY: Error_RuntimeVM(f, "DoConv :1: illegal array use"); return sp;
                case VALUE_PTR: Error_RuntimeVM(f, "DoConv :1: illegal pointer use"); return sp;
                case VALUE_UNSET: Error_RuntimeVM(f, "DoConv :1: Could not find variable"); return sp;
                default: Error_RuntimeVM(f, "DoConv :1: Malformed variable"); return sp;
            }
            break;
        }
    }
    uint8_t* out = sp + Code_TypedItemSize(source) - Code_TypedItemSize(target);
    // The string's reference moves into a string or value target; the other
    // targets are done with it.
    const bool keepsString = target == VM_TYPE_STRING || target == VM_TYPE_VALUE;
    Convert(s, target, out);
    if (s.work == W_STRING && !keepsString) VM_ReleaseString(s.s);
    return out;
}
