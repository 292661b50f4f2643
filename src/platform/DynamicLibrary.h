// Native libraries loaded at run time and their functions called with
// argument lists built at run time: each argument is a double or a text
// pointer, the result a double or a text pointer. On this processor both
// calling conventions a definition can name are the C one.
#pragma once

#include <cstdint>
#include <string>

// Null with `error` set when the library cannot be loaded.
void* Platform_LoadLibrary(const char* path, std::string* error);
void* Platform_FindSymbol(void* library, const char* name);
void Platform_FreeLibrary(void* library);

constexpr int32_t FOREIGN_MAX_ARGS = 16;

// Calls `function` with `count` arguments (kinds[i] 0: reals[i] as a double,
// else texts[i] as a char pointer). A real result goes to *real, a text
// result to *text. False when the call could not be prepared.
bool Platform_CallForeign(void* function, int32_t count, const int32_t* kinds, const double* reals,
                          const char* const* texts, bool textResult, double* real, const char** text);

// Calls `function` with four pointers and no result.
void Platform_CallWithPointers(void* function, void* a, void* b, void* c, void* d);
