// Every routine of the game's code table, declared for the game's own code.
//
// The declarations are weak: a handler or script the game's code does not
// define yet links as null. Game code calls a routine of its own directly
// (tsl_Script_GetSpeed(self, other, &result, 0, nullptr)) only when that
// routine is written; one that may still be missing is called through the
// script table (CallScript with its GameScript index), which skips a null
// routine and answers real 0.
#pragma once

#include "core/RValue.h"
#include "game/GameResources.h"

class CInstance;

#define GAME_DECLARE_SCRIPT(name) \
    __attribute__((weak)) RValue* name(CInstance*, CInstance*, RValue*, int32_t, RValue**);
#define GAME_DECLARE_CODE(name) __attribute__((weak)) void name(CInstance*, CInstance*);
#define GAME_DECLARE(index, name, kind) GAME_DECLARE_##kind(name)
GAME_CODE_TABLE(GAME_DECLARE)
#undef GAME_DECLARE
#undef GAME_DECLARE_CODE
#undef GAME_DECLARE_SCRIPT
