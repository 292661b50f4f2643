#include "builtins/GfxBuiltins.h"

#include "core/Array.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

void Gfx_AddBuiltins(const GfxBuiltin* table, int count) {
    for (int i = 0; i < count; ++i) Builtin_AddFunction(table[i].name, table[i].routine, table[i].args, table[i].flag);
}

void Value_SetPointer(RValue* result, intptr_t value) {
    Value_Release(result);
    result->ptr = reinterpret_cast<void*>(value);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

void Value_MakeRealArray(RValue* result, int n, const double* values) {
    Value_Release(result);
    Value_SetUndefined(result);
    if (n <= 0) {
        result->arr = Array_Create(result);
        result->flags = 0;
        result->kind = VALUE_ARRAY;
        return;
    }
    // The last element first, so that the row is sized once.
    for (int i = n - 1; i >= 0; --i) Value_SetReal(Array_Write2D(result, Array_Index(0, i)), values[i]);
}

void Gfx_ReportError(const char* message) { Vm_ReportError(message, false); }
