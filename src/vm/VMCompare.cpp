// The comparison instruction (set): the six plain comparisons of typed
// slots within the math epsilon, and the object-mode relational, 'in',
// abstract and strict equality forms.
#include <cmath>
#include <cstring>

#include "core/Error.h"
#include "core/ObjectRuntime.h"
#include "core/ValueOps.h"
#include "vm/InterpreterInternal.h"
#include "vm/ObjectMode.h"

namespace {

enum Work : uint8_t { W_REAL, W_INT32, W_INT64, W_BOOL, W_STRING, W_NONE };

struct Operand {
    Work work;
    double d;
    int64_t l;  // int32 and int64 (sign-extended), bool
    RefString* s;
};

// False after "DoSet :N: Malformed variable".
bool Read(Operand* o, int32_t type, const uint8_t* slot, int side, VMFrame* f) {
    o->s = nullptr;
    switch (type) {
        case VM_TYPE_REAL: o->work = W_REAL; o->d = VM_Load<double>(slot); return true;
        case VM_TYPE_INT32: o->work = W_INT32; o->l = VM_Load<int32_t>(slot); return true;
        case VM_TYPE_INT64: o->work = W_INT64; o->l = VM_Load<int64_t>(slot); return true;
        case VM_TYPE_BOOL: o->work = W_BOOL; o->l = VM_Load<int32_t>(slot); return true;
        case VM_TYPE_STRING: o->work = W_STRING; o->s = VM_Load<RefString*>(slot); return true;
        case VM_TYPE_VALUE: {
            const RValue* v = reinterpret_cast<const RValue*>(slot);
            switch (Value_Kind(v)) {
                case VALUE_REAL:
                case VALUE_BOOL: o->work = W_REAL; o->d = v->real; return true;
                case VALUE_STRING: o->work = W_STRING; o->s = v->str; return true;
                // Arrays, pointers and objects compare by identity.
                case VALUE_ARRAY:
                case VALUE_PTR:
                case VALUE_OBJECT:
                case VALUE_INT32: o->work = W_INT32; o->l = v->i32; return true;
                case VALUE_INT64: o->work = W_INT64; o->l = v->i64; return true;
                case VALUE_UNDEFINED: o->work = W_NONE; return true;
                default:
                    Error_RuntimeVM(f, side == 0 ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
                    return false;
            }
        }
        default:  // float and the types without a slot compare as nothing
            o->work = W_NONE;
            return true;
    }
}

// The difference left - right, or false when the pair has none.
bool Difference(const Operand& l, const Operand& r, double* d) {
    const bool lInt = l.work == W_INT32 || l.work == W_INT64, rInt = r.work == W_INT32 || r.work == W_INT64;
    if ((l.work == W_REAL && (r.work == W_REAL || rInt)) || (lInt && r.work == W_REAL)) {
        const double a = l.work == W_REAL ? l.d : static_cast<double>(l.l);
        const double b = r.work == W_REAL ? r.d : static_cast<double>(r.l);
        *d = a - b;
        return true;
    }
    if (lInt && rInt && (l.work == W_INT64 || r.work == W_INT64)) {
        *d = static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(l.l) - static_cast<uint64_t>(r.l)));
        return true;
    }
    const bool lSmall = l.work == W_INT32 || l.work == W_BOOL, rSmall = r.work == W_INT32 || r.work == W_BOOL;
    if (lSmall && rSmall) {
        *d = static_cast<int32_t>(static_cast<uint32_t>(l.l) - static_cast<uint32_t>(r.l));
        return true;
    }
    if ((l.work == W_REAL && r.work == W_BOOL) || (l.work == W_BOOL && r.work == W_REAL)) {
        const double a = l.work == W_REAL ? l.d : static_cast<double>(l.l);
        const double b = r.work == W_REAL ? r.d : static_cast<double>(r.l);
        *d = std::trunc(a - b);
        return true;
    }
    if (l.work == W_STRING && r.work == W_STRING) {
        const int c = std::strcmp(l.s && l.s->text ? l.s->text : "", r.s && r.s->text ? r.s->text : "");
        *d = c < 0 ? -1 : c > 0 ? 1 : 0;
        return true;
    }
    return false;
}

uint8_t* JsCompare(int32_t kind, int32_t t1, int32_t t2, uint8_t* sp) {
    RValue right = Value_Undefined(), left = Value_Undefined();
    uint8_t* p = Code_TypedItemToValue(&right, t1, sp);
    p = Code_TypedItemToValue(&left, t2, p);
    bool push = false, truth = false;
    const bool leftUnset = Value_Kind(&left) == VALUE_UNSET, rightUnset = Value_Kind(&right) == VALUE_UNSET;
    if (kind <= VM_CMP_JS_GE) {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(leftUnset ? "could not find variable before comparison"
                                             : "could not find variable after comparison");
        } else {
            RValue out = Value_Undefined();
            const bool leftFirst = kind == VM_CMP_JS_LT || kind == VM_CMP_JS_GE;
            const int status = leftFirst ? JS_AbstractRelationalComparison(&out, &left, &right, true)
                                         : JS_AbstractRelationalComparison(&out, &right, &left, false);
            if (status == 0) {
                push = true;
                // True or false as a bool or a real; undefined (a NaN side)
                // makes every one of the four false.
                if (Value_Kind(&out) == VALUE_BOOL || Value_Kind(&out) == VALUE_REAL)
                    truth = (kind == VM_CMP_JS_LT || kind == VM_CMP_JS_GT) ? out.real != 0 : out.real == 0;
            }
        }
    } else if (kind == VM_CMP_IN) {
        if (leftUnset) {
            JS_ThrowReferenceError("could not find variable before 'in'");
        } else if (rightUnset) {
            JS_ThrowReferenceError("could not find variable after 'in'");
        } else if (Value_Kind(&right) != VALUE_OBJECT || !right.obj) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
        } else {
            RValue name = Value_Undefined();
            const int status = JS_ToString(&name, &left);
            if (status == 1) {
                JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
            } else if (status == 0) {
                RValue found;
                found.i64 = 0;
                found.flags = 0;
                found.kind = VALUE_UNSET;
                ObjectRuntime_Hooks()->getProperty(right.obj, &found, name.str && name.str->text ? name.str->text : "");
                truth = Value_Kind(&found) != VALUE_UNSET;
                Value_Release(&found);
                push = true;
            }
            Value_Release(&name);
        }
    } else {
        const bool strict = kind >= VM_CMP_STRICT_EQ;
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(strict ? (leftUnset ? "could not find variable before '==='/'!=='"
                                                       : "could not find variable after '==='/'!=='")
                                          : (leftUnset ? "could not find variable before comparison"
                                                       : "could not find variable after comparison"));
        } else if (strict) {
            truth = JS_StrictEquals(&left, &right) == (kind == VM_CMP_STRICT_EQ);
            push = true;
        } else {
            RValue out = Value_Undefined();
            if (JS_AbstractEqualityComparison(&out, &left, &right) == 0) {
                truth = (out.real != 0) == (kind == VM_CMP_JS_EQ);
                push = true;
            }
        }
    }
    if (!push) return sp;  // the operands stay for the run's end
    Value_Release(&left);
    Value_Release(&right);
    return VM_PushInt32(p, truth ? 1 : 0);
}

void ReleaseOperand(int32_t type, uint8_t* slot) {
    if (type == VM_TYPE_STRING || type == VM_TYPE_VALUE) VM_ReleaseSlot(type, slot);
}

}  // namespace

uint8_t* DoSet(uint32_t w, uint8_t* sp, const uint8_t*, VMFrame* f) {
    const int32_t kind = VMWord_Mode(w);
    const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
    if (kind >= VM_CMP_JS_LT) return JsCompare(kind, t1, t2, sp);
    // The frequent loop test: two reals in value slots.
    uint8_t* leftSlot = sp + Code_TypedItemSize(t1);
    uint8_t* out = leftSlot + Code_TypedItemSize(t2) - 8;
    if (t1 == VM_TYPE_VALUE && t2 == VM_TYPE_VALUE && VM_IsReal(VM_Value(sp)) && VM_IsReal(VM_Value(leftSlot))) {
        const double d = VM_Value(leftSlot)->real - VM_Value(sp)->real;
        VM_Store<int64_t>(out, VM_CompareReals(kind, d) ? 1 : 0);
        return out;
    }
    Operand right, left;
    if (!Read(&right, t1, sp, 0, f) || !Read(&left, t2, leftSlot, 1, f)) return sp;
    double d = 0;
    const bool truth = Difference(left, right, &d) ? VM_CompareReals(kind, d) : kind == VM_CMP_NE;
    ReleaseOperand(t1, sp);
    ReleaseOperand(t2, leftSlot);
    VM_Store<int64_t>(out, truth ? 1 : 0);
    return out;
}
