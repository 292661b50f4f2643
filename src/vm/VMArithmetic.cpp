// The arithmetic, bitwise and shift operators of the interpreter.
//
// One protocol for every member: the right operand (the top slot, first
// type) is read, then the left one below it (second type); a value operand
// takes the working type of its value's kind (real and bool as real, int32,
// int64, string) or raises the member's error for that side; the result
// slot is chosen by the declared pair alone and written where the two
// operands were, at the high end. The members differ only in their
// messages and in what each resolved pair computes, which the tables below
// say. The object-mode forms convert both values with the language's rules
// instead and raise script exceptions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Error.h"
#include "core/JsNumber.h"
#include "core/Memory.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"
#include "vm/Operators.h"

namespace {

enum Work : uint8_t { W_REAL, W_FLOAT, W_INT32, W_INT64, W_BOOL, W_STRING, W_NONE };

struct Operand {
    Work work;
    bool inValue;
    double d;
    float f;
    int32_t i;
    int64_t l;
    RefString* s;
};

// Messages of one member; `::` stands where the message carries the operand's
// number, filled per side below.
struct Messages {
    const char* stringValue[2];  // right, left; null: strings allowed
    const char* stringSlot[2];
    const char* bad[2][4];  // array, pointer, undefined, other kinds
    const char* other;
};

#define BAD_AS_ADD(N)                                                                               \
    {{N " :1: illegal array use", N " :1: illegal pointer use", N " :1: undefined value",          \
      N " :1: Malformed variable"},                                                                 \
     {N " :2: illegal array use", N " :2: illegal pointer use", N " :2: undefined value",          \
      N " :2: Malformed variable"}}
#define STRING_ERROR " Execution Engine - Cannot operate on string type"

const Messages MESSAGES_ADD = {{nullptr, nullptr}, {nullptr, nullptr}, BAD_AS_ADD("DoAdd"), "DoAdd :: Execution Error"};
const Messages MESSAGES_SUB = {{"DoSub ::" STRING_ERROR, "DoSub ::" STRING_ERROR},
                               {"DoSub ::" STRING_ERROR, "DoSub ::" STRING_ERROR},
                               BAD_AS_ADD("DoSub"),
                               "DoSub:: Execution Error"};
const Messages MESSAGES_MUL = {{nullptr, nullptr},
                               {nullptr, nullptr},
                               {{"DoMul :1: illegal array use", "DoMul :1: illegal pointer use", "DoMul :1: undefined value",
                                 "DoMul :1: Variable is malformed"},
                                {"DoMul :2: Variable is malformed", "DoMul :2: illegal pointer use",
                                 "DoMul :2: undefined value", "DoMul :2: Variable is malformed"}},
                               "DoMul :: Execution Error"};
#define DIVISION_MESSAGES(N)                                                                            \
    {{N " :1:" STRING_ERROR, N " ::" STRING_ERROR}, {N " ::" STRING_ERROR, N " ::" STRING_ERROR}, \
     BAD_AS_ADD(N), N " :: Execution Error"}
const Messages MESSAGES_DIV = DIVISION_MESSAGES("DoDiv");
const Messages MESSAGES_REM = DIVISION_MESSAGES("DoRem");
const Messages MESSAGES_MOD = DIVISION_MESSAGES("DoMod");
const Messages MESSAGES_AND = {{"DoAnd :1:" STRING_ERROR, "DoAnd :2:" STRING_ERROR},
                               {"DoAnd ::" STRING_ERROR, "DoAnd ::" STRING_ERROR},
                               BAD_AS_ADD("DoAnd"),
                               "DoAnd :: Execution Error"};
const Messages MESSAGES_OR = {{"DoOr :1:" STRING_ERROR, "DoOr :2:" STRING_ERROR},
                              {"DoOr ::" STRING_ERROR, "DoOr :2:" STRING_ERROR},
                              BAD_AS_ADD("DoOr"),
                              "DoOr :: Execution Error"};
const Messages MESSAGES_XOR = {{"DoXor :1:" STRING_ERROR, "DoXor :2:" STRING_ERROR},
                               {"DoXor :1:" STRING_ERROR, "DoXor :2:" STRING_ERROR},
                               BAD_AS_ADD("DoXor"),
                               "DoXor :: Execution Error"};
const Messages MESSAGES_SHL = {{"DoShl ::" STRING_ERROR, "DoShl :2:" STRING_ERROR},
                               {"DoShl ::" STRING_ERROR, "DoShl :2:" STRING_ERROR},
                               {{"DoShl :: illegal array use", "DoShl :: illegal pointer use", "DoShl :: undefined value",
                                 "DoShl :: Malformed variable"},
                                {"DoShl :2: illegal array use", "DoShl :2: illegal pointer use",
                                 "DoShl :2: undefined value", "DoShl :2: Malformed variable"}},
                               "DoShl :: Execution Error"};
const Messages MESSAGES_SHR = {{"DoShr :1:" STRING_ERROR, "DoShr :2:" STRING_ERROR},
                               {"DoShr :1:" STRING_ERROR, "DoShr :2:" STRING_ERROR},
                               BAD_AS_ADD("DoShr"),
                               "DoShr :: Execution Error"};

// Reads one operand of the declared type; false after raising its error.
bool ReadOperand(Operand* o, int32_t type, const uint8_t* slot, const Messages& m, int side, VMFrame* f) {
    o->inValue = false;
    o->s = nullptr;
    switch (type) {
        case VM_TYPE_REAL:
            o->work = W_REAL;
            o->d = VM_Load<double>(slot);
            return true;
        case VM_TYPE_FLOAT:
            o->work = W_FLOAT;
            o->f = VM_Load<float>(slot);
            return true;
        case VM_TYPE_INT32:
            o->work = W_INT32;
            o->i = VM_Load<int32_t>(slot);
            return true;
        case VM_TYPE_INT64:
            o->work = W_INT64;
            o->l = VM_Load<int64_t>(slot);
            return true;
        case VM_TYPE_BOOL:
            o->work = W_BOOL;
            o->i = VM_Load<int32_t>(slot);
            return true;
        case VM_TYPE_STRING:
            if (m.stringSlot[side]) {
                Error_RuntimeVM(f, "%s", m.stringSlot[side]);
                return false;
            }
            o->work = W_STRING;
            o->s = VM_Load<RefString*>(slot);
            return true;
        case VM_TYPE_VALUE: {
            const RValue* v = reinterpret_cast<const RValue*>(slot);
            o->inValue = true;
            switch (Value_Kind(v)) {
                case VALUE_REAL:
                case VALUE_BOOL:
                    o->work = W_REAL;
                    o->d = v->real;
                    return true;
                case VALUE_INT32:
                    o->work = W_INT32;
                    o->i = v->i32;
                    return true;
                case VALUE_INT64:
                    o->work = W_INT64;
                    o->l = v->i64;
                    return true;
                case VALUE_STRING:
                    if (m.stringValue[side]) {
                        Error_RuntimeVM(f, "%s", m.stringValue[side]);
                        return false;
                    }
                    o->work = W_STRING;
                    o->s = v->str;
                    return true;
                case VALUE_ARRAY:
                    Error_RuntimeVM(f, "%s", m.bad[side][0]);
                    return false;
                case VALUE_PTR:
                    Error_RuntimeVM(f, "%s", m.bad[side][1]);
                    return false;
                case VALUE_UNDEFINED:
                    Error_RuntimeVM(f, "%s", m.bad[side][2]);
                    return false;
                default:
                    Error_RuntimeVM(f, "%s", m.bad[side][3]);
                    return false;
            }
        }
        default:
            o->work = W_NONE;
            return true;
    }
}

// What an operation gives; its kind is the working type of the result.
struct Result {
    Work work = W_NONE;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    RefString* s = nullptr;
};

Result RealResult(double d) {
    Result r;
    r.work = W_REAL;
    r.d = d;
    return r;
}
Result Int32Result(int32_t i) {
    Result r;
    r.work = W_INT32;
    r.i = i;
    return r;
}
Result Int64Result(int64_t l) {
    Result r;
    r.work = W_INT64;
    r.l = l;
    return r;
}
Result BoolResult(bool b) {
    Result r;
    r.work = W_BOOL;
    r.i = b ? 1 : 0;
    return r;
}

double AsDouble(const Operand& o) {
    switch (o.work) {
        case W_INT32:
            return o.i;
        case W_INT64:
            return static_cast<double>(o.l);
        default:
            return o.d;
    }
}
int64_t AsInt64(const Operand& o) { return o.work == W_INT32 ? int64_t(o.i) : o.l; }

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
int64_t Truncate64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
int32_t Truncate32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int64_t AddWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t SubWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t MulWrap(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
// Division and remainder that never trap: the smallest number over -1
// wraps as the other operators do.
int64_t Quotient(int64_t a, int64_t b) { return b == -1 ? SubWrap(0, a) : a / b; }
int64_t Remainder(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }
int32_t Quotient32(int32_t a, int32_t b) { return Wrap32(Quotient(a, b)); }

enum PairClass { P_REAL, P_INT32, P_INT64, P_STRINGS, P_REPEAT, P_BOOLS, P_BOOL_REAL, P_OTHER };

PairClass Classify(const Operand& left, const Operand& right) {
    const Work l = left.work, r = right.work;
    const bool ln = l == W_REAL || l == W_INT32 || l == W_INT64;
    const bool rn = r == W_REAL || r == W_INT32 || r == W_INT64;
    if (ln && rn) {
        if (l == W_REAL || r == W_REAL) return P_REAL;
        if (l == W_INT32 && r == W_INT32) return P_INT32;
        return P_INT64;
    }
    if (l == W_STRING && r == W_STRING) return P_STRINGS;
    if ((l == W_REAL || l == W_INT32) && r == W_STRING) return P_REPEAT;
    if (l == W_BOOL && r == W_BOOL) return P_BOOLS;
    if ((l == W_BOOL && r == W_REAL) || (l == W_REAL && r == W_BOOL)) return P_BOOL_REAL;
    return P_OTHER;
}

const char* Text(RefString* s) { return s && s->text ? s->text : ""; }
int32_t Length(RefString* s) { return s && s->text ? static_cast<int32_t>(std::strlen(s->text)) : 0; }

Result Concatenate(RefString* left, RefString* right) {
    const int32_t a = Length(left), b = Length(right);
    char* text = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(a + b) + 1, false));
    std::memcpy(text, Text(left), static_cast<size_t>(a));
    std::memcpy(text + a, Text(right), static_cast<size_t>(b));
    text[a + b] = 0;
    Result r;
    r.work = W_STRING;
    r.s = new RefString{text, 1, a + b};
    return r;
}

Result Repeat(double count, RefString* s) {
    const int64_t n = Truncate64(count);
    const int32_t length = Length(s);
    // The memory manager's sizes are 32-bit: a repetition beyond that is
    // cut to what fits.
    const int64_t total = n <= 0 ? 0 : std::min<int64_t>(n * length, INT32_MAX - 1);
    char* text = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(total) + 1, false));
    for (int64_t at = 0; length > 0 && at + length <= total; at += length) std::memcpy(text + at, Text(s), length);
    text[total] = 0;
    Result r;
    r.work = W_STRING;
    r.s = new RefString{text, 1, static_cast<int32_t>(total)};
    return r;
}

Result Shift(bool left, const Operand& a, const Operand& b, bool unsignedFlag) {
    const bool real = a.work == W_REAL || b.work == W_REAL;
    const int64_t count = b.work == W_REAL ? Truncate64(b.d) : AsInt64(b);
    if (a.work == W_INT32 && (b.work == W_INT32 || b.work == W_REAL)) {
        const int32_t c = static_cast<int32_t>(count & 31);
        int32_t v = left ? static_cast<int32_t>(static_cast<uint32_t>(a.i) << c) : (a.i >> c);
        if (!left && unsignedFlag) v &= 0x7FFFFFFF;
        return real ? RealResult(v) : Int32Result(v);
    }
    const int64_t v0 = a.work == W_REAL ? Truncate64(a.d) : AsInt64(a);
    const int64_t c = count & 0xFF;
    int64_t v;
    if (left) v = c >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(v0) << c);
    else v = v0 >> (c >= 64 ? 63 : c);
    if (!left && unsignedFlag) v &= 0x7FFFFFFFFFFFFFFF;
    return real ? RealResult(static_cast<double>(v)) : Int64Result(v);
}

// The computation of a member for a resolved pair; `ok` false for the
// member's "Execution Error"; `divide` for its divide-by-zero message.
struct Computed {
    Result r;
    bool ok = true;
    bool divideByZero = false;
};

Computed Compute(int32_t handler, const Operand& l, const Operand& r, bool unsignedFlag) {
    Computed c;
    const PairClass pair = Classify(l, r);
    switch (pair) {
        case P_REAL: {
            const double a = AsDouble(l), b = AsDouble(r);
            switch (handler) {
                case VM_OP_ADD: c.r = RealResult(a + b); return c;
                case VM_OP_SUB: c.r = RealResult(a - b); return c;
                case VM_OP_MUL: c.r = RealResult(a * b); return c;
                case VM_OP_DIV: c.r = RealResult(a / b); return c;
                case VM_OP_REM: {
                    if (l.work == W_INT32 && r.work == W_REAL) {
                        const int32_t d = Truncate32(b);
                        if (d == 0) break;
                        c.r = RealResult(Quotient32(l.i, d));
                        return c;
                    }
                    if (r.work == W_REAL && Truncate32(std::fabs(b)) == 0) break;
                    const int64_t x = l.work == W_REAL ? Truncate64(a) : AsInt64(l);
                    const int64_t y = r.work == W_REAL ? Truncate64(b) : AsInt64(r);
                    if (y == 0) break;
                    c.r = (l.work == W_REAL && r.work == W_INT64) ? Int64Result(Quotient(x, y))
                                                                  : RealResult(static_cast<double>(Quotient(x, y)));
                    return c;
                }
                case VM_OP_MOD:
                    if (std::fabs(b) < 1e-10) break;
                    c.r = RealResult(std::fmod(a, b));
                    return c;
                case VM_OP_AND:
                case VM_OP_OR:
                case VM_OP_XOR: {
                    const int64_t x = Truncate64(a), y = Truncate64(b);
                    const int64_t v = handler == VM_OP_AND ? (x & y) : handler == VM_OP_OR ? (x | y) : (x ^ y);
                    c.r = RealResult(static_cast<double>(v));
                    return c;
                }
                case VM_OP_SHL: c.r = Shift(true, l, r, false); return c;
                case VM_OP_SHR: c.r = Shift(false, l, r, unsignedFlag); return c;
            }
            c.divideByZero = true;
            return c;
        }
        case P_INT32:
        case P_INT64: {
            const bool narrow = pair == P_INT32;
            const int64_t a = AsInt64(l), b = AsInt64(r);
            auto out = [&](int64_t v) { return narrow ? Int32Result(Wrap32(v)) : Int64Result(v); };
            switch (handler) {
                case VM_OP_ADD: c.r = out(AddWrap(a, b)); return c;
                case VM_OP_SUB: c.r = out(SubWrap(a, b)); return c;
                case VM_OP_MUL: c.r = out(MulWrap(a, b)); return c;
                case VM_OP_DIV:
                case VM_OP_REM:
                    if (b == 0) break;
                    c.r = narrow ? Int32Result(Quotient32(l.i, r.i)) : Int64Result(Quotient(a, b));
                    return c;
                case VM_OP_MOD:
                    if (b == 0) break;
                    c.r = out(Remainder(a, b));
                    return c;
                case VM_OP_AND: c.r = out(a & b); return c;
                case VM_OP_OR: c.r = out(a | b); return c;
                case VM_OP_XOR: c.r = out(a ^ b); return c;
                case VM_OP_SHL: c.r = Shift(true, l, r, false); return c;
                case VM_OP_SHR: c.r = Shift(false, l, r, unsignedFlag); return c;
            }
            c.divideByZero = true;
            return c;
        }
        case P_STRINGS:
            if (handler != VM_OP_ADD) break;
            c.r = Concatenate(l.s, r.s);
            return c;
        case P_REPEAT:
            if (handler != VM_OP_MUL) break;
            c.r = Repeat(AsDouble(l), r.s);
            return c;
        case P_BOOLS:
            if (handler == VM_OP_AND) c.r = BoolResult(l.i != 0 && r.i != 0);
            else if (handler == VM_OP_OR) c.r = BoolResult(l.i != 0 || r.i != 0);
            else if (handler == VM_OP_XOR) c.r = BoolResult((l.i != 0) != (r.i != 0));
            else break;
            return c;
        case P_BOOL_REAL: {
            if (handler != VM_OP_AND && handler != VM_OP_OR) break;
            const Operand& boolean = l.work == W_BOOL ? l : r;
            const Operand& real = l.work == W_BOOL ? r : l;
            const int64_t b = handler == VM_OP_AND ? boolean.i : (boolean.i == 1 ? 1 : 0);
            const int64_t x = Truncate64(real.d);
            c.r = RealResult(static_cast<double>(handler == VM_OP_AND ? (b & x) : (b | x)));
            return c;
        }
        case P_OTHER:
            break;
    }
    c.ok = false;
    return c;
}

const char* DivideMessage(int32_t handler) {
    switch (handler) {
        case VM_OP_DIV: return "DoDiv :: Divide by zero";
        case VM_OP_REM: return "DoRem :: Divide by zero";
        default: return "DoMod :: Divide by zero";
    }
}

const Messages& MessagesOf(int32_t handler) {
    switch (handler) {
        case VM_OP_ADD: return MESSAGES_ADD;
        case VM_OP_SUB: return MESSAGES_SUB;
        case VM_OP_MUL: return MESSAGES_MUL;
        case VM_OP_DIV: return MESSAGES_DIV;
        case VM_OP_REM: return MESSAGES_REM;
        case VM_OP_MOD: return MESSAGES_MOD;
        case VM_OP_AND: return MESSAGES_AND;
        case VM_OP_OR: return MESSAGES_OR;
        case VM_OP_XOR: return MESSAGES_XOR;
        case VM_OP_SHL: return MESSAGES_SHL;
        default: return MESSAGES_SHR;
    }
}

void ReleaseOperand(const Operand& o, uint8_t* slot) {
    if (o.work != W_STRING) return;
    if (o.inValue) Value_Release(VM_Value(slot));
    else VM_ReleaseString(o.s);
}

// Writes a result into a slot of the given type.
void WriteResult(uint8_t* slot, int32_t type, const Result& r) {
    switch (type) {
        case VM_TYPE_VALUE: {
            RValue* v = VM_Value(slot);
            v->flags = 0;
            switch (r.work) {
                case W_INT32: v->i64 = 0; v->i32 = r.i; v->kind = VALUE_INT32; break;
                case W_INT64: v->i64 = r.l; v->kind = VALUE_INT64; break;
                case W_BOOL: v->real = r.i ? 1.0 : 0.0; v->kind = VALUE_BOOL; break;
                case W_STRING: v->str = r.s; v->kind = VALUE_STRING; break;
                default: v->real = r.d; v->kind = VALUE_REAL; break;
            }
            return;
        }
        case VM_TYPE_REAL:
            VM_Store<double>(slot, r.work == W_INT32 ? r.i : r.work == W_INT64 ? static_cast<double>(r.l) : r.d);
            return;
        case VM_TYPE_INT64:
            VM_Store<int64_t>(slot, r.work == W_INT32 ? r.i : r.l);
            return;
        case VM_TYPE_STRING:
            VM_Store<RefString*>(slot, r.s);
            return;
        default:  // int32, bool
            VM_Store<int64_t>(slot, r.work == W_INT64 ? Wrap32(r.l) : r.i);
            return;
    }
}

// ------------------------------------------------------------------ object-mode forms

struct JsTexts {
    const char* missingLeft;
    const char* missingRight;
    const char* leftNumber;
    const char* rightNumber;
};

JsTexts JsTextsOf(int32_t handler, int32_t mode) {
    switch (handler) {
        case VM_OP_ADD:
            return mode == 2 ? JsTexts{"could not find variable before '+'", "could not find variable after '+'",
                                       "Could not convert left-hand-side of add operator to a number # 2",
                                       "Could not convert right-hand-side of add operator to a number # 2"}
                             : JsTexts{"could not find variable before '+' operator", "could not find variable after '+' operator",
                                       "Could not convert left-hand-side of add operator to a number",
                                       "Could not convert right-hand-side of add operator to a number"};
        case VM_OP_SUB:
            return {"could not find variable before '-'", "could not find variable after '-'",
                    "Could not convert left-hand-side of subtraction operator to a number",
                    "Could not convert right-hand-side of subtraction operator to a number"};
        case VM_OP_MUL:
            return {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                    "Could not convert left-hand-side of '*' operator to a number",
                    "Could not convert right-hand-side of '*' operator to a number"};
        case VM_OP_DIV:
            return {"could not find lhs variable on div", "could not find lhs variable on div",
                    "Could not convert left-hand-side of '/' operator to a number",
                    "Could not convert right-hand-side of '/' operator to a number"};
        case VM_OP_MOD:
            return {"could not find lhs variable on mod", "could not find lhs variable on mod",
                    "Could not convert left-hand-side of '%' operator to a number",
                    "Could not convert right-hand-side of '%' operator to a number"};
        case VM_OP_AND:
            return {"could not find variable before '&'", "could not find variable after '&'",
                    "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"};
        case VM_OP_OR:
            return {"could not find variable before '|'", "could not find variable after '|'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        case VM_OP_XOR:
            return {"could not find variable before '^'", "could not find variable after '^'",
                    "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
        case VM_OP_SHL:
            return {"could not find variable before '<<'", "could not find variable after '<<'",
                    "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"};
        default:
            return {"could not find variable before '>>'", "could not find variable after '>>'",
                    "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"};
    }
}

// Converts one operand; false when the conversion threw or could not be
// made (and was thrown).
bool JsConvert(int (*convert)(RValue*, const RValue*), RValue* out, const RValue* in, const char* failure) {
    const int status = convert(out, in);
    if (status == 1) JS_ThrowTypeError(failure);
    return status == 0;
}

uint8_t* JsBinary(int32_t handler, uint32_t w, uint8_t* sp) {
    const int32_t mode = VMWord_Mode(w);
    const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
    RValue right = Value_Undefined(), left = Value_Undefined();
    uint8_t* p = Code_TypedItemToValue(&right, t1, sp);
    p = Code_TypedItemToValue(&left, t2, p);
    const JsTexts texts = JsTextsOf(handler, mode);
    RValue a = Value_Real(0), b = Value_Real(0), out = Value_Real(0);
    bool ok = false;
    if (Value_Kind(&left) == VALUE_UNSET) {
        JS_ThrowReferenceError(texts.missingLeft);
    } else if (Value_Kind(&right) == VALUE_UNSET) {
        JS_ThrowReferenceError(texts.missingRight);
    } else if (handler == VM_OP_ADD && mode == 1) {
        ok = JsConvert(JS_ToPrimitive, &a, &left, "Could not convert left-hand-side of add operator to a primitive") &&
             JsConvert(JS_ToPrimitive, &b, &right, "Could not convert right-hand-side of add operator to a primitive");
        if (ok && (Value_Kind(&a) == VALUE_STRING || Value_Kind(&b) == VALUE_STRING)) {
            RValue sa = Value_Undefined(), sb = Value_Undefined();
            ok = JsConvert(JS_ToString, &sa, &a, texts.leftNumber) && JsConvert(JS_ToString, &sb, &b, texts.rightNumber);
            if (ok) {
                const Result r = Concatenate(sa.str, sb.str);
                out.str = r.s;
                out.kind = VALUE_STRING;
            }
            Value_Release(&sa);
            Value_Release(&sb);
        } else if (ok) {
            RValue na, nb;
            ok = JsConvert(JS_ToNumberValue, &na, &a, texts.leftNumber) &&
                 JsConvert(JS_ToNumberValue, &nb, &b, texts.rightNumber);
            out.real = na.real + nb.real;
        }
    } else if (handler >= VM_OP_AND && handler <= VM_OP_XOR) {
        ok = JsConvert(JS_ToInt32Value, &a, &left, texts.leftNumber) && JsConvert(JS_ToInt32Value, &b, &right, texts.rightNumber);
        const int32_t x = static_cast<int32_t>(a.real), y = static_cast<int32_t>(b.real);
        out.real = handler == VM_OP_AND ? (x & y) : handler == VM_OP_OR ? (x | y) : (x ^ y);
    } else if (handler == VM_OP_SHL || handler == VM_OP_SHR) {
        const bool logical = handler == VM_OP_SHR && (w & 0x8000);
        ok = JsConvert(logical ? JS_ToUint32Value : JS_ToInt32Value, &a, &left, texts.leftNumber) &&
             JsConvert(JS_ToUint32Value, &b, &right, texts.rightNumber);
        const uint32_t count = static_cast<uint32_t>(b.real) & 31;
        if (handler == VM_OP_SHL) out.real = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(a.real)) << count);
        else if (logical) out.real = static_cast<uint32_t>(a.real) >> count;
        else out.real = static_cast<int32_t>(a.real) >> count;
    } else {
        ok = JsConvert(JS_ToNumberValue, &a, &left, texts.leftNumber) &&
             JsConvert(JS_ToNumberValue, &b, &right, texts.rightNumber);
        const double x = a.real, y = b.real;
        switch (handler) {
            case VM_OP_ADD: out.real = x + y; break;
            case VM_OP_SUB: out.real = x - y; break;
            case VM_OP_MUL: out.real = x * y; break;
            case VM_OP_DIV: out.real = x / y; break;
            default:
                if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0) out.real = JS_NaN();
                else if (std::isinf(y) || x == 0) out.real = x;
                else out.real = std::fmod(x, y);
                break;
        }
    }
    Value_Release(&a);
    Value_Release(&b);
    // A failed form leaves its operands on the stack for the run's end.
    if (!ok) return sp;
    Value_Release(&left);
    Value_Release(&right);
    return VM_PushValue(p, out);
}

uint8_t* Binary(int32_t handler, uint32_t w, uint8_t* sp, VMFrame* f) {
    if (VM_ObjectModeForm(handler, w)) return JsBinary(handler, w, sp);
    const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
    const Messages& m = MessagesOf(handler);
    Operand right, left;
    uint8_t* leftSlot = sp + Code_TypedItemSize(t1);
    if (!ReadOperand(&right, t1, sp, m, 0, f) || !ReadOperand(&left, t2, leftSlot, m, 1, f)) return sp;
    const int32_t resultType = VM_BinaryResultType(handler, w);
    const Computed c = Compute(handler, left, right, (w & 0x8000) != 0);
    if (!c.ok || resultType < 0) {
        if (c.r.s) VM_ReleaseString(c.r.s);
        Error_RuntimeVM(f, "%s", m.other);
        return sp;
    }
    if (c.divideByZero) {
        Error_RuntimeVM(f, "%s", DivideMessage(handler));
        return sp;
    }
    ReleaseOperand(right, sp);
    ReleaseOperand(left, leftSlot);
    uint8_t* out = leftSlot + Code_TypedItemSize(t2) - Code_TypedItemSize(resultType);
    WriteResult(out, resultType, c.r);
    return out;
}

}  // namespace

bool VM_ObjectModeForm(int32_t handler, uint32_t word) {
    const int32_t mode = VMWord_Mode(word);
    switch (handler) {
        case VM_OP_ADD:
        case VM_OP_NEG:
        case VM_OP_NOT:
            return mode == 1 || mode == 2;
        case VM_OP_SUB:
        case VM_OP_MUL:
        case VM_OP_DIV:
        case VM_OP_MOD:
            return mode == 1;
        case VM_OP_AND:
        case VM_OP_OR:
        case VM_OP_XOR:
        case VM_OP_SHL:
        case VM_OP_SHR:
            return mode != 0;
        default:
            return false;
    }
}

int32_t VM_BinaryResultType(int32_t handler, uint32_t word) {
    if (VM_ObjectModeForm(handler, word)) return VM_TYPE_VALUE;
    const int32_t right = VMWord_Type1(word), left = VMWord_Type2(word);
    const int32_t pair = left * 16 + right;
    switch (pair) {
        case 0x00: case 0x02: case 0x20: case 0x30:
            return VM_TYPE_REAL;
        case 0x03:
            return handler == VM_OP_REM ? VM_TYPE_INT64 : VM_TYPE_REAL;
        case 0x23: case 0x32: case 0x33:
            return VM_TYPE_INT64;
        case 0x22:
            return VM_TYPE_INT32;
        case 0x66:
            return handler == VM_OP_ADD || handler == VM_OP_MUL ? VM_TYPE_STRING : -1;
        case 0x06: case 0x26:
            return handler == VM_OP_MUL ? VM_TYPE_STRING : -1;
        case 0x44:
            return handler >= VM_OP_AND && handler <= VM_OP_XOR ? VM_TYPE_BOOL
                   : handler == VM_OP_SHL || handler == VM_OP_SHR ? VM_TYPE_BOOL
                                                                  : -1;
        case 0x05: case 0x25: case 0x35: case 0x50: case 0x52: case 0x53: case 0x55:
            return VM_TYPE_VALUE;
        case 0x56: case 0x65:
            return handler == VM_OP_ADD || handler == VM_OP_SUB || handler == VM_OP_MUL ? VM_TYPE_VALUE : -1;
        case 0x45: case 0x54:
            return handler == VM_OP_AND || handler == VM_OP_OR ? VM_TYPE_VALUE : -1;
        default:
            return -1;
    }
}

int32_t VM_UnaryResultType(int32_t handler, uint32_t word) {
    if (!VM_ObjectModeForm(handler, word)) return VMWord_Type1(word);
    return handler == VM_OP_NOT && VMWord_Mode(word) == 1 ? VM_TYPE_BOOL : VM_TYPE_VALUE;
}

uint8_t* DoAdd(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    // The common case of a loop body: two reals in value slots.
    if (w == 0x0C550000u) {
        RValue* right = VM_Value(sp);
        RValue* left = VM_Value(sp + 16);
        if (VM_IsReal(left) && VM_IsReal(right)) {
            left->real += right->real;
            left->flags = 0;
            return sp + 16;
        }
    }
    return Binary(VM_OP_ADD, w, sp, f);
}
uint8_t* DoSub(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_SUB, w, sp, f); }
uint8_t* DoMul(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_MUL, w, sp, f); }
uint8_t* DoDiv(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_DIV, w, sp, f); }
uint8_t* DoRem(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_REM, w, sp, f); }
uint8_t* DoMod(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_MOD, w, sp, f); }
uint8_t* DoAnd(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_AND, w, sp, f); }
uint8_t* DoOr(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_OR, w, sp, f); }
uint8_t* DoXor(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_XOR, w, sp, f); }
uint8_t* DoShl(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_SHL, w, sp, f); }
uint8_t* DoShr(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) { return Binary(VM_OP_SHR, w, sp, f); }

// ------------------------------------------------------------------ neg and not

namespace {

uint8_t* JsUnary(int32_t handler, uint32_t w, uint8_t* sp) {
    const int32_t mode = VMWord_Mode(w);
    RValue v = Value_Undefined();
    uint8_t* p = Code_TypedItemToValue(&v, VMWord_Type1(w), sp);
    RValue n = Value_Real(0);
    bool ok = false;
    if (Value_Kind(&v) == VALUE_UNSET) {
        JS_ThrowReferenceError(handler == VM_OP_NEG ? (mode == 1 ? "could not find lhs variable in unary-"
                                                                 : "could not find lhs variable in unary - #2")
                                                    : (mode == 1 ? "could not find lhs variable in logical not"
                                                                 : "could not find lhs variable in binary not"));
    } else if (handler == VM_OP_NOT && mode == 1) {
        const bool truth = JS_ToBoolean(&v);
        Value_Release(&v);
        return VM_PushInt32(p, truth ? 0 : 1);
    } else if (handler == VM_OP_NOT) {
        ok = JsConvert(JS_ToInt32Value, &n, &v, "Unary ~ could not convert expr to a number");
        n.real = ~static_cast<int32_t>(n.real);
    } else {
        ok = JsConvert(JS_ToNumberValue, &n, &v, "Unary - could not convert expr to a number");
        if (mode == 1) n.real = std::isnan(n.real) ? JS_NaN() : -n.real;
    }
    if (!ok) return sp;
    Value_Release(&v);
    return VM_PushValue(p, n);
}

}  // namespace

uint8_t* DoNeg(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (VM_ObjectModeForm(VM_OP_NEG, w)) return JsUnary(VM_OP_NEG, w, sp);
    switch (VMWord_Type1(w)) {
        case VM_TYPE_REAL: VM_Store<double>(sp, -VM_Load<double>(sp)); break;
        case VM_TYPE_FLOAT: VM_Store<float>(sp, -VM_Load<float>(sp)); break;
        case VM_TYPE_INT32:
        case VM_TYPE_BOOL: VM_Store<int32_t>(sp, Wrap32(SubWrap(0, VM_Load<int32_t>(sp)))); break;
        case VM_TYPE_INT64: VM_Store<int64_t>(sp, SubWrap(0, VM_Load<int64_t>(sp))); break;
        case VM_TYPE_STRING: Error_RuntimeVM(f, "DoNeg ::" STRING_ERROR); break;
        case VM_TYPE_VALUE: {
            RValue* v = VM_Value(sp);
            switch (Value_Kind(v)) {
                case VALUE_REAL:
                case VALUE_BOOL: v->real = -v->real; break;
                case VALUE_INT32: v->i32 = Wrap32(SubWrap(0, v->i32)); break;
                case VALUE_INT64: v->i64 = SubWrap(0, v->i64); break;
                case VALUE_STRING: Error_RuntimeVM(f, "DoNeg :1:" STRING_ERROR); break;
                case VALUE_ARRAY: Error_RuntimeVM(f, "DoNeg :1: illegal array use"); break;
                case VALUE_PTR: Error_RuntimeVM(f, "DoNeg :1: illegal pointer use"); break;
                case VALUE_UNDEFINED: Error_RuntimeVM(f, "DoNeg :1: undefined value"); break;
                default: Error_RuntimeVM(f, "DoNeg :1: Malformed variable"); break;
            }
            break;
        }
        default:
            break;
    }
    return sp;
}

uint8_t* DoNot(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (VM_ObjectModeForm(VM_OP_NOT, w)) return JsUnary(VM_OP_NOT, w, sp);
    switch (VMWord_Type1(w)) {
        case VM_TYPE_REAL: VM_Store<double>(sp, static_cast<double>(~Truncate64(VM_Load<double>(sp)))); break;
        case VM_TYPE_FLOAT: VM_Store<float>(sp, static_cast<float>(~Truncate32(VM_Load<float>(sp)))); break;
        case VM_TYPE_INT32: VM_Store<int32_t>(sp, ~VM_Load<int32_t>(sp)); break;
        case VM_TYPE_INT64: VM_Store<int64_t>(sp, ~VM_Load<int64_t>(sp)); break;
        case VM_TYPE_BOOL: VM_Store<int32_t>(sp, VM_Load<int32_t>(sp) == 0 ? 1 : 0); break;
        case VM_TYPE_STRING: Error_RuntimeVM(f, "DoNot ::" STRING_ERROR); break;
        case VM_TYPE_VALUE: {
            RValue* v = VM_Value(sp);
            switch (Value_Kind(v)) {
                case VALUE_REAL:
                case VALUE_BOOL: v->real = static_cast<double>(~Truncate64(v->real)); break;
                case VALUE_INT32: v->i32 = ~v->i32; break;
                case VALUE_INT64: v->i64 = ~v->i64; break;
                case VALUE_STRING: Error_RuntimeVM(f, "DoNot ::" STRING_ERROR); break;
                case VALUE_ARRAY: Error_RuntimeVM(f, "DoNot :: illegal array use"); break;
                default: Error_RuntimeVM(f, "DoNot :: Malformed variable"); break;
            }
            break;
        }
        default:
            break;
    }
    return sp;
}
