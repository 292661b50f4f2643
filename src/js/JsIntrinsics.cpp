// Intrinsics that JavaScript-mode code calls by name for special values,
// the print and failure built-ins of a script test harness, and small
// library pieces: "@@NewTSLArray@@", Math.random, the sort engine and the
// string-separator matcher of split.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/Array.h"
#include "core/Console.h"
#include "core/Error.h"
#include "core/ObjectContext.h"
#include "core/ValueArgs.h"
#include "js/JsGlobal.h"
#include "js/JsIntrinsics.h"
#include "js/JsValue.h"

void F_JS_This(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    result->obj = JS_This(self);
    result->kind = VALUE_OBJECT;
}

void F_JS_Null(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    result->real = 0;
    result->kind = VALUE_NULL;
}

void F_JS_Other(RValue* result, CInstance*, CInstance* other, int32_t, RValue*) {
    result->obj = JS_This(other);
    result->kind = VALUE_OBJECT;
}

void F_JS_GlobalScope(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    result->obj = g_GlobalObject;
    result->kind = VALUE_OBJECT;
}

void F_JS_Print(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    const char* text = Value_GetArgString(args, 0);
    if (text) g_DebugConsole->Output("%s", text);
}

void F_JS_Fail(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? Value_GetArgString(args, 0) : "";
    Error_Runtime("%s", text ? text : "");
}

void F_JS_NewTSLArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    result->arr = Array_Create(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    ZVObjectContextScope context(nullptr);
    for (int32_t i = 0; i < argc; ++i) Array_SetElement(result, &args[i], i);
}

int32_t JS_SignBitClear(double x) { return std::signbit(x) ? 0 : 1; }

void F_JS_MathRandom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const double r = g_JsServices.randomReal ? g_JsServices.randomReal() : std::rand() / (RAND_MAX + 1.0);
    Value_Release(result);
    *result = Value_Real(r);
}

int32_t JS_QuickSort(RValue* values, int32_t first, int32_t last, const RValue* context, JsSortComparator compare) {
    // The smaller part recurses, the larger loops: the depth stays
    // logarithmic whatever the comparator answers.
    while (first < last) {
        std::swap(values[first], values[first + (last - first) / 2]);
        int32_t store = first;
        for (int32_t i = first + 1; i <= last; ++i) {
            const int32_t r = compare(context, &values[i], &values[first]);
            if (r == -4 || r == -5) return r;
            if (r < 0) std::swap(values[++store], values[i]);
        }
        std::swap(values[first], values[store]);
        if (store - first < last - store) {
            const int32_t r = JS_QuickSort(values, first, store - 1, context, compare);
            if (r) return r;
            first = store + 1;
        } else {
            const int32_t r = JS_QuickSort(values, store + 1, last, context, compare);
            if (r) return r;
            last = store - 1;
        }
    }
    return 0;
}

int32_t JS_SortStatusFromConversion(int32_t status) { return status == 1 ? -5 : status == 2 ? -4 : 0; }

SplitMatchState* JS_SplitMatch(const char* text, uint32_t q, const char* separator) {
    const size_t r = std::strlen(separator), n = std::strlen(text);
    if (q + r > n || std::memcmp(text + q, separator, r) != 0) return nullptr;
    return new SplitMatchState{static_cast<uint32_t>(q + r), nullptr};
}
