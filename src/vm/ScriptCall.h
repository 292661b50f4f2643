// Calling a game script by index, and the arguments of the running script.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

// script_execute for compiled code: the result becomes real 0 (its old
// content is not released: callers pass fresh storage), then the script's
// compiled routine runs with the arguments when the script has code. An
// index that names no script is reported as a runtime error.
RValue* Script_ExecuteByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                              RValue** args);

// The argument values and count of the running script, read by the
// `argument` variables; the script call paths set and restore them.
extern RValue* g_ScriptArguments;
extern int32_t g_ScriptArgumentCount;
