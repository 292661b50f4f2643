// What the graphics built-in families share: the routine signature, the
// registration record with its flag byte, and the result forms the drawing
// built-ins give (pointer values for textures, one-row arrays of reals).
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

#define GFX_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

struct GfxBuiltin {
    const char* name;
    void (*routine)(RValue*, CInstance*, CInstance*, int32_t, RValue*);
    int32_t args;
    uint8_t flag;
};

void Gfx_AddBuiltins(const GfxBuiltin* table, int count);
template <int N>
inline void Gfx_AddBuiltins(const GfxBuiltin (&table)[N]) {
    Gfx_AddBuiltins(table, N);
}

// A pointer value (kind 3) holding `value`.
void Value_SetPointer(RValue* result, intptr_t value);
// The result becomes an array of one row holding the n reals in order.
void Value_MakeRealArray(RValue* result, int n, const double* values);
// The non-fatal runtime error report.
void Gfx_ReportError(const char* message);
