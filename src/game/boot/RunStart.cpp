// GameStart: the menu becomes a run. The world replaces the menu's floor with
// the run's first, frozen until that floor's time control exists.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

RValue* tsl_Script_GameStart(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_GameStart", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, GameObject::World); with.Next();) SetSlotReal(self, GameVar::CleanseWorld, 1);
    trace.SetLine(2);
    // Instances time control put away on the menu's floor come back, so that
    // the world's cleanse reaches them.
    CallBuiltin(self, other, Fn::instance_activate_all);
    trace.SetLine(3);
    for (WithLoop with(self, other, GameObject::TimeControl); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    SetGlobal(GameVar::WorldSpeed, 0.0001);
    trace.SetLine(4);
    for (int32_t object : {GameObject::RoomGen, GameObject::Menu})
        for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    trace.SetLine(5);
    Instance_CreateId(0, 0, GameObject::HUD);
    trace.SetLine(6);
    CallScript(self, other, GameScript::SetUpRunSpecificData);
    CallScript(self, other, GameScript::ResetStats);
    return result;
}
