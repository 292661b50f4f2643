// The named constants: the script language's built-in constants, the
// constants of the options chunk and those of extension packages. Compiled
// game code uses the values directly; the table answers name lookups at run
// time (asset_get_index, key names of the virtual-button settings).
#pragma once

#include <cstdint>

#include "core/RValue.h"

void Constant_Add(const char* name, const RValue* value);
void Constant_AddReal(const char* name, double value);
// The value of the last entry of that name, ignoring letter case; null.
const RValue* Constant_Lookup(const char* name);
// A resource name first (sprites, sounds, objects, audio, backgrounds,
// paths, fonts, timelines, scripts, rooms, shaders), then a constant (exact
// case, last entry first). False with out = real -1 when neither.
bool Constant_Find(const char* name, RValue* out);
bool Constant_IsValidName(const char* text);
// Trims the name; a valid one is added with its value text read as a number
// when it is one, else as a string. An invalid one shows
// "Constant name %s  is not valid." and gives false.
bool Constant_AddDefinition(const char* name, const char* value);
// The options chunk's definitions in order; false at the first failure.
bool Constant_AddOptionConstants(const char* const* names, const char* const* values, int32_t count);
void Constant_RegisterBuiltins();
void Constant_FreeAll();
int32_t Constant_Count();
// Entry i in table order (name, value); null past the end.
const char* Constant_NameAt(int32_t index);
const RValue* Constant_ValueAt(int32_t index);

// The platform's registrar of the operating-system, device and browser
// constants, run at the end of Constant_RegisterBuiltins.
extern void (*g_PlatformRegisterConstants)();
