// The Array.prototype methods that work on an Array's element store in
// place: sort, every, some, forEach, map, filter, reduce and reduceRight.
// They read the store's cells directly (a hole is an unset cell, and an
// index at or past the current length reads as one), so a callback that
// grows or shortens the array is seen at the next index.
//
// sort is the runtime's quicksort (middle pivot, smaller part first): its
// order for elements that compare equal is part of its result, so every
// path below reaches the same permutation. Without a comparator the
// elements' texts are made once, not at every comparison (converting a
// primitive runs no script code, so nothing can tell); a segment whose
// texts are all equal is finished by the swaps the quicksort would make,
// without its quadratic comparisons. With a comparator the cells are sorted
// in a copy holding its own references and written back at the end, so a
// comparator that changes the array cannot make the sort touch freed cells.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectContext.h"
#include "js/JsArrayMethods.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsIntrinsics.h"
#include "js/JsObject.h"
#include "js/JsValue.h"

namespace {

ZVObjectBase* StoreOf(CInstance* self) {
    ZVObjectBase* o = JS_This(self);
    if (!o || !o->className || std::strcmp(o->className, "Array") != 0) return nullptr;
    ZVObjectBase* e = JS_ElementsOf(o);
    return e && e->slots ? e : nullptr;
}

void SetResult(RValue* result, const RValue& v) {
    Value_Release(result);
    *result = v;
}

bool IsHole(const ZVObjectBase* e, int64_t i) {
    return i >= e->slotCount || JS_IsUnset(&e->slots[i]);
}

// ---------------------------------------------------------------- default order
struct SortItem {
    RValue cell;
    const char* text;  // null for undefined
    int32_t length;
};

int32_t CompareItems(const SortItem& x, const SortItem& y) {
    if (!x.text) return 1;
    if (!y.text) return -1;
    const int32_t n = x.length < y.length ? x.length : y.length;
    const int c = std::memcmp(x.text, y.text, static_cast<size_t>(n));
    if (c != 0) return c < 0 ? -1 : 1;
    return x.length < y.length ? -1 : x.length > y.length ? 1 : 0;
}

bool SameKey(const SortItem& x, const SortItem& y) {
    if (!x.text || !y.text) return !x.text && !y.text;
    return x.length == y.length && std::memcmp(x.text, y.text, static_cast<size_t>(x.length)) == 0;
}

// The quicksort over pre-made texts. A partition in which nothing orders
// before the pivot (the pivot is the segment's least key) moves nothing but
// the pivot swap; while the middle element keeps holding that least key the
// next steps are the same, so they are made without comparing: the run of
// such steps over many equal keys costs one count, not a partition each.
void SortItems(SortItem* v, int32_t first, int32_t last) {
    while (first < last) {
        std::swap(v[first], v[first + (last - first) / 2]);
        int32_t store = first;
        for (int32_t i = first + 1; i <= last; ++i)
            if (CompareItems(v[i], v[first]) < 0) std::swap(v[++store], v[i]);
        std::swap(v[first], v[store]);
        if (store == first) {
            const SortItem least = v[first];
            int32_t remaining = 0;
            for (int32_t i = first + 1; i <= last; ++i) remaining += SameKey(v[i], least) ? 1 : 0;
            ++first;
            while (remaining > 0 && first < last) {
                const int32_t middle = first + (last - first) / 2;
                if (!SameKey(v[middle], least)) break;
                std::swap(v[first], v[middle]);
                ++first;
                --remaining;
            }
            continue;
        }
        if (store - first < last - store) {
            SortItems(v, first, store - 1);
            first = store + 1;
        } else {
            SortItems(v, store + 1, last);
            last = store - 1;
        }
    }
}

bool IsPrimitiveCell(const RValue* v) {
    return JS_IsUnset(v) || JS_IsPrimitive(v);
}

// Sorts primitive cells by their texts; false when a cell has no text.
bool SortByText(RValue* cells, int32_t n) {
    std::vector<SortItem> items(static_cast<size_t>(n));
    std::vector<RValue> texts(static_cast<size_t>(n), Value_Undefined());
    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i) {
        SortItem& item = items[static_cast<size_t>(i)];
        item.cell = cells[i];
        item.text = nullptr;
        item.length = 0;
        if (Value_Kind(&cells[i]) == VALUE_UNDEFINED) continue;
        RValue& t = texts[static_cast<size_t>(i)];
        t = JS_Unset();
        if (F_JS_ToString(&t, &cells[i]) != 0) {
            ok = false;
            break;
        }
        item.text = JS_TextOf(&t);
        item.length = static_cast<int32_t>(t.str ? t.str->length : 0);
    }
    if (ok) {
        SortItems(items.data(), 0, n - 1);
        for (int32_t i = 0; i < n; ++i) cells[i] = items[static_cast<size_t>(i)].cell;
    }
    for (RValue& t : texts) Value_Release(&t);
    return ok;
}

// ---------------------------------------------------------------- callbacks
// What every, some, forEach, map and filter walk: the store, its length as
// it is when the walk starts, the callback and the this of its calls.
struct CallbackWalk {
    ZVObjectBase* store;
    int64_t length;
    CScriptRef* callback;
    ZVObjectBase* thisObject;
};

// The walk of `this` with args[0] as callback (its this args[1] when that is
// an object); false after the TypeError of a missing store or callback.
bool BeginWalk(CInstance* self, int32_t argc, RValue* args, const char* message, CallbackWalk* w) {
    w->store = StoreOf(self);
    if (!w->store) {
        JS_ThrowTypeErrorText("NoMessage");
        return false;
    }
    w->length = w->store->slotCount;
    w->callback = argc > 0 && JS_IsCallable(&args[0]) ? JS_FunctionOf(&args[0]) : nullptr;
    if (!w->callback) {
        JS_ThrowTypeErrorText(message);
        return false;
    }
    w->thisObject = argc > 1 ? JS_ObjectOf(&args[1]) : nullptr;
    return true;
}

// The new Array of map and filter, already the result; its store.
ZVObjectBase* NewResultStore(RValue* result) {
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, 0);
    SetResult(result, made);
    return JS_ElementsOf(a);
}

// Calls the callback with (element, index, array); 2 when an exception is
// travelling afterwards.
int32_t CallWithElement(CScriptRef* f, ZVObjectBase* thisObject, RValue* out, ZVObjectBase* e, int64_t i,
                        ZVObjectBase* array) {
    RValue callArgs[3];
    callArgs[0] = JS_Unset();
    Value_Copy(&callArgs[0], &e->slots[i]);
    callArgs[1] = Value_Real(static_cast<double>(i));
    callArgs[2] = JS_ObjectValue(array);
    const int32_t r = JS_CallFunction(thisObject, out, f, 3, callArgs);
    Value_Release(&callArgs[0]);
    return r;
}

// every (stopOn false), some (stopOn true) and forEach (never stops).
enum class Walk { EVERY, SOME, FOR_EACH };

void WalkElements(RValue* result, CInstance* self, int32_t argc, RValue* args, Walk walk,
                  const char* message) {
    SetResult(result, walk == Walk::FOR_EACH ? Value_Undefined() : JS_Bool(walk == Walk::SOME));
    CallbackWalk w;
    if (!BeginWalk(self, argc, args, message, &w)) return;
    for (int64_t i = 0; i < w.length; ++i) {
        if (IsHole(w.store, i)) continue;
        RValue r = Value_Undefined();
        if (CallWithElement(w.callback, w.thisObject, &r, w.store, i, JS_This(self)) == 2) {
            Value_Release(&r);
            return;
        }
        const bool truth = walk == Walk::FOR_EACH ? false : JS_ToBooleanValue(&r);
        Value_Release(&r);
        if (walk == Walk::EVERY && !truth) return;
        if (walk == Walk::SOME && truth) return;
    }
    if (walk != Walk::FOR_EACH) result->real = walk == Walk::EVERY ? 1 : 0;
}

// reduce and reduceRight.
void Fold(RValue* result, CInstance* self, int32_t argc, RValue* args, bool right, const char* message) {
    SetResult(result, Value_Undefined());
    // args[1] is the first accumulator here: the calls have no this.
    CallbackWalk w;
    if (!BeginWalk(self, argc, args, message, &w)) return;
    ZVObjectBase* e = w.store;
    const int64_t len = w.length;
    CScriptRef* f = w.callback;
    RValue accumulator = JS_Unset();
    int64_t i = right ? len - 1 : 0;
    const int64_t step = right ? -1 : 1;
    if (argc >= 2) {
        Value_Copy(&accumulator, &args[1]);
    } else {
        if (len > 0) Value_Copy(&accumulator, &e->slots[i]);
        i += step;
    }
    for (; i >= 0 && i < len; i += step) {
        if (IsHole(e, i)) continue;
        RValue callArgs[4];
        callArgs[0] = accumulator;
        callArgs[1] = JS_Unset();
        Value_Copy(&callArgs[1], &e->slots[i]);
        callArgs[2] = Value_Real(static_cast<double>(i));
        callArgs[3] = JS_ObjectValue(JS_This(self));
        RValue r = Value_Undefined();
        const int32_t status = JS_CallFunction(nullptr, &r, f, 4, callArgs);
        Value_Release(&callArgs[1]);
        Value_Release(&accumulator);
        accumulator = r;
        if (status == 2) break;
    }
    SetResult(result, accumulator);
}

}  // namespace

int32_t JS_Array_CompareDefault(const RValue*, const RValue* x, const RValue* y) {
    if (Value_Kind(x) == VALUE_UNDEFINED) return 1;
    if (Value_Kind(y) == VALUE_UNDEFINED) return -1;
    RValue tx = JS_Unset(), ty = JS_Unset();
    int status = F_JS_ToString(&tx, x);
    if (status == 0) status = F_JS_ToString(&ty, y);
    int32_t c = JS_SortStatusFromConversion(status);
    if (status == 0) {
        SortItem a{*x, JS_TextOf(&tx), static_cast<int32_t>(tx.str ? tx.str->length : 0)};
        SortItem b{*y, JS_TextOf(&ty), static_cast<int32_t>(ty.str ? ty.str->length : 0)};
        c = CompareItems(a, b);
    }
    Value_Release(&tx);
    Value_Release(&ty);
    return c;
}

void JS_Array_prototype_sort(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ZVObjectBase* e = StoreOf(self);
    if (!e) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    const int32_t n = e->slotCount;
    if (argc > 0 && !JS_IsCallable(&args[0])) {
        JS_ThrowTypeErrorText("Could not call comparison function from Array.prototype.sort");
        return;
    }
    int32_t status = 0;
    if (argc == 0) {
        bool primitive = true;
        for (int32_t i = 0; i < n && primitive; ++i) primitive = IsPrimitiveCell(&e->slots[i]);
        if (primitive) {
            if (n > 1 && !SortByText(e->slots, n)) status = -5;
        } else {
            // An object's text may come from script code: compared as the
            // quicksort asks, one conversion per comparison.
            status = JS_QuickSort(e->slots, 0, n - 1, nullptr, JS_Array_CompareDefault);
        }
    } else if (n > 1) {
        std::vector<RValue> copy(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            copy[static_cast<size_t>(i)] = JS_Unset();
            Value_Copy(&copy[static_cast<size_t>(i)], &e->slots[i]);
        }
        status = JS_QuickSort(copy.data(), 0, n - 1, &args[0], JS_SortCompare);
        // The store as it is now (a comparator may have resized it) takes
        // the sorted cells that still fit.
        ZVObjectContextScope context(e);
        for (int32_t i = 0; i < n; ++i) {
            RValue& v = copy[static_cast<size_t>(i)];
            if (i < e->slotCount) {
                const uint32_t flags = v.flags;
                JS_StoreCell(&e->slots[i], &v, flags);
            }
            Value_Release(&v);
        }
    }
    if (status == -4) return;
    if (status == -5) {
        JS_ThrowTypeErrorText("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    const RValue array = JS_ObjectValue(JS_This(self));
    Value_Release(result);
    Value_Copy(result, &array);
}

void JS_Array_prototype_every(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    WalkElements(result, self, argc, args, Walk::EVERY,
                 "Could not call comparison function from Array.prototype.every");
}

void JS_Array_prototype_some(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    WalkElements(result, self, argc, args, Walk::SOME,
                 "Could not call comparison function from Array.prototype.some");
}

void JS_Array_prototype_forEach(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    WalkElements(result, self, argc, args, Walk::FOR_EACH,
                 "Could not call comparison function from Array.prototype.forEach");
}

void JS_Array_prototype_map(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    SetResult(result, Value_Undefined());
    CallbackWalk w;
    if (!BeginWalk(self, argc, args, "Could not call comparison function from Array.prototype.map", &w))
        return;
    ZVObjectBase* out = NewResultStore(result);
    for (int64_t i = 0; i < w.length; ++i) {
        if (IsHole(w.store, i)) {
            // The new array keeps a hole here but counts it in its length.
            const RValue hole = JS_Unset();
            if (!JS_Array_SetElement(out, static_cast<uint32_t>(i), &hole)) return;
            continue;
        }
        RValue r = Value_Undefined();
        const int32_t status = CallWithElement(w.callback, w.thisObject, &r, w.store, i, JS_This(self));
        if (status != 2) JS_Array_SetElement(out, static_cast<uint32_t>(i), &r);
        Value_Release(&r);
        if (status == 2) return;
    }
}

void JS_Array_prototype_filter(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    SetResult(result, Value_Undefined());
    CallbackWalk w;
    if (!BeginWalk(self, argc, args, "Could not call comparison function from Array.prototype.filter", &w))
        return;
    ZVObjectBase* out = NewResultStore(result);
    for (int64_t i = 0; i < w.length; ++i) {
        if (IsHole(w.store, i)) continue;
        RValue r = Value_Undefined();
        if (CallWithElement(w.callback, w.thisObject, &r, w.store, i, JS_This(self)) == 2) {
            Value_Release(&r);
            return;
        }
        const bool keep = JS_ToBooleanValue(&r);
        Value_Release(&r);
        if (!keep) continue;
        // What the slot holds after the call (the callback may change it).
        const RValue current = i < w.store->slotCount ? w.store->slots[i] : JS_Unset();
        JS_Array_SetElement(out, static_cast<uint32_t>(out->slotCount), &current);
    }
}

void JS_Array_prototype_reduce(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Fold(result, self, argc, args, false, "Could not call comparison function from Array.prototype.reduce");
}

void JS_Array_prototype_reduceRight(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Fold(result, self, argc, args, true,
         "Could not call comparison function from Array.prototype.reduceRight");
}
