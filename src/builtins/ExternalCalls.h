// Functions of native libraries defined and called by id: the table of
// definitions behind external_define / external_call and the extension
// packages. A definition takes at most 16 arguments, and at most 4 when
// any of them is a text; reals pass as doubles, texts as char pointers.
//
// Library names are looked for in the game directory (a "name.dll" of a
// game made elsewhere also as "name.so" and "libname.so"), then, for a bare
// name, on the system's library path. Libraries are never loaded from the
// save area, which the game itself can fill from the network.
#pragma once

#include <cstdint>

#include "core/RValue.h"

constexpr int32_t DLL_MAX_ARGS = 16;
constexpr int32_t DLL_MAX_ARGS_WITH_TEXT = 4;

// The new id, or -1 (a console line says why). `textArgs[i]` true: argument
// i is a text. `callKind` is accepted and not used.
int32_t DLL_Define(const char* dll, const char* function, int32_t callKind, int32_t argCount, const bool* textArgs,
                   bool textResult);
// The result is real 0 unless the id names a loaded definition taking
// exactly `argCount` arguments (and external calls are on).
void DLL_Call(int32_t id, int32_t argCount, const RValue* args, RValue* result);
// Releases the library of every definition made with that name.
void DLL_FreeLibrary(const char* dll);
// Shut-down with 0: every definition freed.
void DLL_SetTableCapacity(int32_t n);
int32_t DLL_DefinitionCount();

// "-ext", or the game's own switch: every call gives real 0 without calling.
extern bool g_DllCallsOff;

// external_define*, external_call*, external_free.
void ExternalBuiltins_Register();
