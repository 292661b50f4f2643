// Saved-game built-ins: game_save and game_load with a file in the save
// area, their buffer forms, and the legacy save and load actions. Loading
// only queues the saved game; the next step reads it before its stages.
#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "runner/SaveGame.h"

namespace {

void F_GameSave(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgText name(args, argc, 0);
    Run_SaveGame(name.Get());
}

void F_GameLoad(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArgText name(args, argc, 0);
    Run_LoadGame(name.Missing() ? nullptr : name.Get());
}

void F_GameSaveBuffer(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Run_SaveGameToBuffer(ArgInt(args, argc, 0));
}

void F_GameLoadBuffer(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Run_QueueLoadGame(ArgInt(args, argc, 0));
}

}  // namespace

void SaveGameBuiltins_Register() {
    Builtin_AddFunction("game_save", F_GameSave, 1, 0);
    Builtin_AddFunction("game_load", F_GameLoad, 1, 0);
    Builtin_AddFunction("game_save_buffer", F_GameSaveBuffer, 1, 0);
    Builtin_AddFunction("game_load_buffer", F_GameLoadBuffer, 1, 0);
}

void SaveGameActions_Register() {
    Builtin_AddFunction("action_save_game", F_GameSave, 1, 0);
    Builtin_AddFunction("action_load_game", F_GameLoad, 1, 0);
}
