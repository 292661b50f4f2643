// The abstract relational comparison (x < y, with the order in which the
// operands are converted) and the abstract equality (x == y) behind the
// interpreter's <, >, <=, >=, == and != in JavaScript mode. Strings order by
// code point, so a character above U+FFFF sorts after U+FFFF.
//
// Status: 0 the result is set; 1 an operand gave no primitive and a
// TypeError was thrown; 2 an exception from valueOf or toString is pending.
#include "js/JsCompare.h"

#include <cmath>
#include <cstring>

#include "core/Error.h"
#include "core/JsNumber.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsUtf16.h"
#include "js/JsValue.h"

namespace {

double NumberOfPrimitive(const RValue* v) {
    RValue n = JS_Unset();
    n.i64 = 0;
    F_JS_ToNumber(&n, v);
    const double d = Value_Kind(&n) == VALUE_REAL ? n.real : JS_NumberOf(&n);
    Value_Release(&n);
    return d;
}

bool IsPrefix(const RefString* prefix, const RefString* of) {
    const size_t p = prefix ? prefix->length : 0, o = of ? of->length : 0;
    return p <= o && (p == 0 || std::memcmp(prefix->text, of->text, p) == 0);
}

bool StringLess(const RValue* px, const RValue* py) {
    if (IsPrefix(py->str, px->str)) return false;
    if (IsPrefix(px->str, py->str)) return true;
    Utf8Reader rx, ry;
    Utf8Reader_Init(&rx, JS_TextOf(px));
    Utf8Reader_Init(&ry, JS_TextOf(py));
    for (;;) {
        const int32_t cx = Utf8Reader_Next(&rx), cy = Utf8Reader_Next(&ry);
        if (cx == 0 || cy == 0) break;
        if (cx != cy) return cx < cy;
    }
    Error_Runtime("I don't think we should get here...");
    return true;
}

void SetTruth(RValue* out, bool b) {
    out->real = b ? 1.0 : 0.0;
}

// Same kinds: the table of the equality.
bool SameKindEqual(const RValue* x, const RValue* y) {
    switch (Value_Kind(x)) {
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return true;
        case VALUE_REAL:
            return x->real == y->real;
        case VALUE_INT32:
        case VALUE_INT64:
            return JS_NumberOf(x) == JS_NumberOf(y);
        case VALUE_BOOL:
            return x->real == y->real;
        case VALUE_STRING: {
            const size_t lx = x->str ? x->str->length : 0, ly = y->str ? y->str->length : 0;
            return lx == ly && std::memcmp(JS_TextOf(x), JS_TextOf(y), lx) == 0;
        }
        case VALUE_OBJECT:
            return x->obj == y->obj;
        default:
            return false;
    }
}

// The equality's "number" rows take int32 and int64 as the numbers they are.
bool IsNumeric(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64;
}

int EqualityAtDepth(RValue* out, const RValue* x, const RValue* y, int32_t depth);

// The recursive step with one side replaced by a converted temporary.
int Recurse(RValue* out, RValue* temp, const RValue* x, const RValue* y, int32_t depth) {
    const int status = EqualityAtDepth(out, x, y, depth + 1);
    Value_Release(temp);
    return status;
}

int EqualityAtDepth(RValue* out, const RValue* x, const RValue* y, int32_t depth) {
    const uint32_t kx = Value_Kind(x), ky = Value_Kind(y);
    if (kx == ky || (IsNumeric(kx) && IsNumeric(ky))) {
        SetTruth(out, kx == ky ? SameKindEqual(x, y) : JS_NumberOf(x) == JS_NumberOf(y));
        return 0;
    }
    // Operands converted four times are primitives of the kinds the rows
    // below end with; the bound only keeps a broken conversion from looping.
    if (depth >= 4) {
        SetTruth(out, false);
        return 0;
    }
    if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
        SetTruth(out, true);
        return 0;
    }
    if (IsNumeric(kx) && ky == VALUE_STRING) {
        RValue n = Value_Real(NumberOfPrimitive(y));
        return Recurse(out, &n, x, &n, depth);
    }
    if (kx == VALUE_STRING && IsNumeric(ky)) {
        RValue n = Value_Real(NumberOfPrimitive(x));
        return Recurse(out, &n, &n, y, depth);
    }
    if (kx == VALUE_BOOL) {
        RValue n = Value_Real(x->real != 0 ? 1 : 0);
        return Recurse(out, &n, &n, y, depth);
    }
    if (ky == VALUE_BOOL) {
        RValue n = Value_Real(y->real != 0 ? 1 : 0);
        return Recurse(out, &n, x, &n, depth);
    }
    if ((IsNumeric(kx) || kx == VALUE_STRING) && ky == VALUE_OBJECT) {
        RValue p = JS_Unset();
        const int status = F_JS_ToPrimitive(&p, y, 0);
        if (status == 1) {
            JS_ThrowTypeErrorText("Failed to convert right-hand-side of == to a primitive.");
            return 1;
        }
        if (status == 2) return 2;
        return Recurse(out, &p, x, &p, depth);
    }
    if (kx == VALUE_OBJECT && (IsNumeric(ky) || ky == VALUE_STRING)) {
        RValue p = JS_Unset();
        int status = F_JS_ToPrimitive(&p, x, 0);
        // The left operand is tried a second time before it is refused.
        if (status == 1) status = F_JS_ToPrimitive(&p, x, 0);
        if (status == 1) {
            JS_ThrowTypeErrorText("Failed to convert left-hand-side of == to a primitive.");
            return 1;
        }
        if (status == 2) return 2;
        return Recurse(out, &p, &p, y, depth);
    }
    SetTruth(out, false);
    return 0;
}

}  // namespace

int JS_RelationalComparison(RValue* out, const RValue* x, const RValue* y, bool leftFirst) {
    out->kind = VALUE_REAL;
    RValue px = JS_Unset(), py = JS_Unset();
    px.i64 = py.i64 = 0;
    int status = leftFirst ? F_JS_ToPrimitive(&px, x, 0) : F_JS_ToPrimitive(&py, y, 0);
    if (status == 0) status = leftFirst ? F_JS_ToPrimitive(&py, y, 0) : F_JS_ToPrimitive(&px, x, 0);
    if (status != 0) {
        Value_Release(&px);
        Value_Release(&py);
        if (status == 1)
            JS_ThrowTypeErrorText("Comparison failed to convert left argument to primitive value.");
        return status;
    }
    bool less;
    if (Value_Kind(&px) == VALUE_STRING && Value_Kind(&py) == VALUE_STRING) {
        less = StringLess(&px, &py);
    } else {
        const double nx = NumberOfPrimitive(&px), ny = NumberOfPrimitive(&py);
        if (std::isnan(nx) || std::isnan(ny)) {
            Value_Release(&px);
            Value_Release(&py);
            out->kind = VALUE_UNDEFINED;
            return 0;
        }
        if (nx == ny)
            less = false;
        else if (nx == INFINITY)
            less = false;
        else if (ny == INFINITY)
            less = true;
        else if (ny == -INFINITY)
            less = false;
        else if (nx == -INFINITY)
            less = true;
        else
            less = nx < ny;
    }
    Value_Release(&px);
    Value_Release(&py);
    out->real = less ? 1.0 : 0.0;
    return 0;
}

int JS_EqualityComparison(RValue* out, const RValue* x, const RValue* y) {
    return EqualityAtDepth(out, x, y, 0);
}
