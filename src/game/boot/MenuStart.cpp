// MenuStart: the main menu over a freshly generated background floor, entered
// once when loading is done.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

RValue* tsl_Script_MenuStart(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_MenuStart", 1);
    ScriptResult_Begin(result);
    for (int32_t object : {GameObject::HUD, GameObject::World, GameObject::Lighting, GameObject::Camera,
                           GameObject::RoomGen, GameObject::TimeControl})
        for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    trace.SetLine(2);
    CallBuiltin(self, other, Fn::instance_activate_all);
    SetGlobal(GameVar::WorldSpeed, 0.0001);
    // The background floor is the same every time.
    CallBuiltin(self, other, Fn::random_set_seed, 0);
    if (!Instance_Exists(self, other, GameObject::Menu)) Instance_CreateId(0, 0, GameObject::Menu);
    trace.SetLine(6);
    for (int32_t object : {GameObject::World, GameObject::Camera, GameObject::Lighting}) Instance_CreateId(0, 0, object);
    return result;
}
