// Room and game-control built-ins. None changes the room at once: they set
// the pending room change, which the frame tick acts on when the step ends,
// so the last request of a step wins.
#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Time.h"
#include "vm/BuiltinFunction.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {


void F_RoomGoto(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) { Room_Goto(ArgInt(args, argc, 0)); }
void F_RoomGotoPrevious(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_GotoPrevious(); }
void F_RoomGotoNext(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_GotoNext(); }
void F_RoomRestart(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_Restart(); }

bool RoomExists(int32_t room) { return g_RoomServices.exists && g_RoomServices.exists(room); }

void F_RoomPrevious(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t room = ArgInt(args, argc, 0);
    const bool has = RoomExists(room) && g_RoomServices.first && room != g_RoomServices.first() &&
                     g_RoomServices.previous;
    Result_Real(result, has ? g_RoomServices.previous(room) : -1);
}

void F_RoomNext(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t room = ArgInt(args, argc, 0);
    const bool has = RoomExists(room) && g_RoomServices.last && room != g_RoomServices.last() && g_RoomServices.next;
    Result_Real(result, has ? g_RoomServices.next(room) : -1);
}

void F_GameRestart(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Game_Restart(); }

void F_Transition(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Result_Real(result, -1); }

void F_Sleep(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Time_SleepMicroseconds(int64_t(ArgInt(args, argc, 0)) * 1000);
}

void F_GameSetSpeed(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double v = ArgReal(args, argc, 0);
    const int32_t type = ArgInt(args, argc, 1);
    if (v < 0) {
        Vm_ShowError("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (!g_RunnerServices.gameSpeedSet) return;
    if (v == 0)
        g_RunnerServices.gameSpeedSet(0);
    else if (type == 0)
        g_RunnerServices.gameSpeedSet(v);
    else if (type == 1)
        g_RunnerServices.gameSpeedSet(1000000.0 / v);
}

void F_GameGetSpeed(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double rate = g_RunnerServices.gameSpeedGet ? g_RunnerServices.gameSpeedGet() : 0;
    if (!(rate > 0)) {
        Result_Real(result, 0);
        return;
    }
    Result_Real(result, ArgInt(args, argc, 0) == 0 ? rate : 1000000.0 / rate);
}

}  // namespace

void RoomBuiltins_Register() {
    Builtin_AddFunction("room_goto", F_RoomGoto, 1, 0);
    Builtin_AddFunction("room_goto_previous", F_RoomGotoPrevious, 0, 0);
    Builtin_AddFunction("room_goto_next", F_RoomGotoNext, 0, 0);
    Builtin_AddFunction("room_restart", F_RoomRestart, 0, 0);
    Builtin_AddFunction("room_previous", F_RoomPrevious, 1, 0);
    Builtin_AddFunction("room_next", F_RoomNext, 1, 0);
    Builtin_AddFunction("game_restart", F_GameRestart, 0, 0);
    SaveGameBuiltins_Register();
    Builtin_AddFunction("transition_define", F_Transition, 2, 1);
    Builtin_AddFunction("transition_exists", F_Transition, 1, 1);
    Builtin_AddFunction("sleep", F_Sleep, 1, 0);
}

// game_set_speed and game_get_speed belong to the misc registrar.
void GameSpeedBuiltins_Register() {
    Builtin_AddFunction("game_set_speed", F_GameSetSpeed, 2, 1);
    Builtin_AddFunction("game_get_speed", F_GameGetSpeed, 2, 1);
}
