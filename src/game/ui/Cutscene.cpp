// Whether a cutscene is under way: any cutscene instance, of the base object
// or a scene derived from it.
#include "game/ui/UiCommon.h"

RValue* tsl_Script_CutsceneRunning(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_CutsceneRunning", 1);
    ScriptResult_Begin(result);
    double running = 0;
    for (WithLoop with(self, other, GameObject::Cutscene); with.Next();) running = 1;
    Value_SetReal(result, running);
    return result;
}
