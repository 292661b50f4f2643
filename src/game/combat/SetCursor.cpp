// The cursor request of a step: the request of the highest priority wins.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

// (sprite, priority)
RValue* tsl_Script_SetCursor(CInstance*, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetCursor", 1);
    ScriptResult_Begin(result);
    if (Value_ToReal(args[1]) > GlobalReal(GameVar::CursorPriority)) {
        SetGlobal(GameVar::CursorPriority, *args[1]);
        SetGlobal(GameVar::mouse_sprite, *args[0]);
    }
    return result;
}
