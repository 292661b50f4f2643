// Array built-ins. An argument shares the caller's array record, so the
// setters write into it in place: unlike an assignment through a variable,
// no copy is taken first and the caller's variable sees the change.
#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Array.h"
#include "core/Error.h"
#include "core/ValueOps.h"
#include "vm/BuiltinFunction.h"

namespace {

bool IsArray(const RValue* v) { return Value_Kind(v) == VALUE_ARRAY && v->arr; }

// Reads element `index` into the result; an out-of-range index leaves real
// 0 and raises the fatal message when the value layer flagged the index.
void GetElement(RValue* result, RValue* array, int32_t index) {
    g_ArrayIndexError.set = false;
    Value_GetIndexed(result, array, index);
    if (g_ArrayIndexError.set) {
        g_ArrayIndexError.set = false;
        Error_Runtime("array_get :: Index [%d,%d] out of range [%d,%d]", g_ArrayIndexError.row,
                      g_ArrayIndexError.column, g_ArrayIndexError.rowCount, g_ArrayIndexError.rowLength);
    }
}

void F_ArrayLength1D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const bool has = argc > 0 && IsArray(&args[0]) && args[0].arr->rows && args[0].arr->rowCount > 0;
    Result_Real(result, has ? args[0].arr->rows[0].length : 0);
}

void F_ArrayLength2D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    if (argc < 2 || !IsArray(&args[0])) return;
    const int32_t row = Value_GetArgInt32(args, 1);
    const RefArray* a = args[0].arr;
    if (row >= 0 && row < a->rowCount && a->rows) Result_Real(result, a->rows[row].length);
}

void F_ArrayHeight2D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, argc == 1 && IsArray(&args[0]) ? args[0].arr->rowCount : 0);
}

void F_ArrayGet(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2 || Value_Kind(&args[0]) != VALUE_ARRAY) return;
    GetElement(result, &args[0], Value_GetArgInt32(args, 1));
}

// The shared checks of the setters: false (with the fatal message) unless
// the first argument is an array and the count is `count`.
bool CheckSetter(int32_t argc, RValue* args, int32_t count, const char* name) {
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_ARRAY) {
        Error_Runtime("%s :: argument 0 is not an array", name);
        return false;
    }
    if (argc != count || !args[0].arr) {
        Error_Runtime("%s :: takes %d arguments", name, count);
        return false;
    }
    return true;
}

int32_t Index2D(RValue* args) { return Array_Index(Value_GetArgInt32(args, 1), Value_GetArgInt32(args, 2)); }

void F_ArraySet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CheckSetter(argc, args, 3, "array_set")) Array_SetElement(&args[0], &args[2], Value_GetArgInt32(args, 1));
}

void F_ArraySetPre(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!CheckSetter(argc, args, 3, "array_set")) return;
    Array_SetElement(&args[0], &args[2], Value_GetArgInt32(args, 1));
    Value_Assign(result, &args[2]);
}

void F_ArraySetPost(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 3) return;
    const int32_t index = Value_GetArgInt32(args, 1);
    GetElement(result, &args[0], index);
    if (Value_Kind(&args[0]) == VALUE_ARRAY && args[0].arr) Array_SetElement(&args[0], &args[2], index);
}

void F_ArrayGet2D(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 3 || Value_Kind(&args[0]) != VALUE_ARRAY) return;
    GetElement(result, &args[0], Index2D(args));
}

void F_ArraySet2D(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CheckSetter(argc, args, 4, "array_set_2d")) Array_SetElement(&args[0], &args[3], Index2D(args));
}

void F_ArraySet2DPre(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!CheckSetter(argc, args, 4, "array_set_2d")) return;
    Array_SetElement(&args[0], &args[3], Index2D(args));
    Value_Assign(result, &args[3]);
}

void F_ArraySet2DPost(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!CheckSetter(argc, args, 4, "array_set_2d")) return;
    const int32_t index = Index2D(args);
    GetElement(result, &args[0], index);
    Array_SetElement(&args[0], &args[3], index);
}

bool ArraysEqual(const RefArray* a, const RefArray* b) {
    if (a == b) return true;
    if (a->rowCount != b->rowCount) return false;
    for (int32_t r = 0; r < a->rowCount; ++r) {
        const ArrayRow& ra = a->rows[r];
        const ArrayRow& rb = b->rows[r];
        if (ra.length != rb.length) return false;
        for (int32_t c = 0; c < ra.length; ++c)
            if (Value_Compare(&ra.values[c], &rb.values[c], g_MathEpsilon) != 0) return false;
    }
    return true;
}

void F_ArrayEquals(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Bool(result, false);
    if (argc != 2) {
        Error_Runtime("array_equals :: takes 2 arguments");
        return;
    }
    const bool a = IsArray(&args[0]), b = IsArray(&args[1]);
    if (a && b) {
        Result_Bool(result, ArraysEqual(args[0].arr, args[1].arr));
    } else if (a) {
        Error_Runtime("array_equals :: argument 1 is not an array");
    } else {
        Error_Runtime("array_equals :: argument 0 is not an array");
    }
}

void F_ArrayCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_Release(result);
    result->arr = Array_Create(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    const int32_t n = ArgInt(args, argc, 0);
    if (n <= 0) return;
    if (argc < 2) {
        const RValue zero = Value_Real(0);
        Array_SetElement(result, &zero, n - 1);
        return;
    }
    for (int32_t i = n - 1; i >= 0; --i) Array_SetElement(result, &args[1], i);
}

void F_ArrayCopy(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 5) {
        Error_Runtime("array_copy :: takes 5 arguments");
        return;
    }
    const bool dest = IsArray(&args[0]), src = IsArray(&args[2]);
    if (!dest || !src) {
        if (dest)
            Error_Runtime("array_copy :: argument 2 is not an array");
        else
            Error_Runtime("array_copy :: argument 0 is not an array");
        return;
    }
    const int32_t di = Value_GetArgInt32(args, 1), si = Value_GetArgInt32(args, 3);
    const int32_t length = Value_GetArgInt32(args, 4);
    for (int32_t k = length - 1; k >= 0; --k) {
        const RValue* element = Array_Lookup(&args[2], si + k);
        if (!element) continue;
        // The element may move when the same array grows; store a copy.
        RValue copy;
        Value_Copy(&copy, element);
        Array_SetElement(&args[0], &copy, di + k);
        Value_Release(&copy);
    }
}

}  // namespace

void ArrayBuiltins_Register() {
    Builtin_AddFunction("array_length_1d", F_ArrayLength1D, 1, 0);
    Builtin_AddFunction("array_length_2d", F_ArrayLength2D, 2, 0);
    Builtin_AddFunction("array_height_2d", F_ArrayHeight2D, 1, 0);
    Builtin_AddFunction("array_get", F_ArrayGet, 2, 0);
    Builtin_AddFunction("array_set", F_ArraySet, 3, 0);
    Builtin_AddFunction("array_set_pre", F_ArraySetPre, 3, 0);
    Builtin_AddFunction("array_set_post", F_ArraySetPost, 3, 0);
    Builtin_AddFunction("array_get_2D", F_ArrayGet2D, 2, 0);
    Builtin_AddFunction("array_set_2D", F_ArraySet2D, 3, 0);
    Builtin_AddFunction("array_set_2D_pre", F_ArraySet2DPre, 3, 0);
    Builtin_AddFunction("array_set_2D_post", F_ArraySet2DPost, 3, 0);
    Builtin_AddFunction("array_equals", F_ArrayEquals, 2, 0);
    Builtin_AddFunction("array_create", F_ArrayCreate, -1, 0);
    Builtin_AddFunction("array_copy", F_ArrayCopy, 5, 0);
}
