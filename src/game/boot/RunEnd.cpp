// ConvertToMenu: a run ends and the game becomes the main menu over the run's
// last floor, with the victory or the death screen. The run's coins are
// banked as race tokens; a won run's time goes to a leaderboard.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double PLAYER_AI = 1;
constexpr double STEPS_PER_SECOND = 60;
}  // namespace

// (): 1 when all five zones were cleared in the run, tested in this order.
RValue* tsl_Script_IsCompleteRun(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_IsCompleteRun", 1);
    ScriptResult_Begin(result);
    for (int32_t flag : {ClearedSewers, ClearedCaverns, ClearedMagma, ClearedCastle, ClearedLabs})
        if (SlotInt(g_GlobalObject, flag) < 1) return result;
    Value_SetReal(result, 1);
    return result;
}

// (victory): 1 after the escape stairs, 0 after a defeat or giving up.
RValue* tsl_Script_ConvertToMenu(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_ConvertToMenu", 1);
    ScriptResult_Begin(result);
    const double victory = Value_ToReal(args[0]);
    for (int32_t object : {GameObject::HUD, GameObject::Menu})
        for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    trace.SetLine(2);
    SetGlobal(Paused, 0);

    trace.SetLine(3);
    // The player's character and allies stay, no longer the player's.
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        if (WorldGrid::Equals(Slot(self, AI), PLAYER_AI)) SetSlotReal(self, AI, 0);
        if (WorldGrid::Equals(Slot(self, Team), 0)) SetSlotReal(self, Team, 1);
    }
    trace.SetLine(4);
    for (WithLoop with(self, other, GameObject::Camera); with.Next();) SetSlotReal(self, DisableScrolling, 1);

    trace.SetLine(5);
    if (CInstance* menu = Instance_FindById(Instance_CreateId(0, 0, GameObject::Menu))) {
        SetSlotReal(menu, FadeIn, 0.5);
        if (victory > 0.5) {
            SetSlotReal(menu, ShowVictoryScreen, 1);
            CallScript(menu, self, GameScript::VictoryDiscordStatus);
        } else {
            SetSlotReal(menu, ShowDeathScreen, 1);
            CallScript(menu, self, GameScript::DefeatDiscordStatus);
        }
    }

    trace.SetLine(6);
    SetGlobal(RaceTokens, GlobalReal(RaceTokens) + GlobalReal(CoinsCollected));
    trace.SetLine(7);
    CallBuiltin(self, other, Fn::ini_open, "settings.ini");
    CallBuiltin(self, other, Fn::ini_write_real, "debug", "force_crash", Global(RaceTokens));
    CallBuiltin(self, other, Fn::ini_write_real, "gameplay", "debug", Global(RaceTokens));
    CallBuiltin(self, other, Fn::ini_close);

    trace.SetLine(8);
    // The run's creatures and effects go at the next room change.
    for (WithLoop with(self, other, GameObject::TimeParent); with.Next();) self->persistent = false;

    trace.SetLine(9);
    if (std::trunc(victory) > 0 && SlotInt(g_GlobalObject, SteamOnline) > 0) {
        const double score = std::fmax(std::floor(GlobalReal(ScoreboardTimer) / STEPS_PER_SECOND), GlobalReal(MinClearTime));
        const bool complete = CallScript(self, other, GameScript::IsCompleteRun).On();
        CallBuiltin(self, other, Fn::steam_upload_score, complete ? "clear_time" : "speed_time", score);
        for (WithLoop with(self, other, GameObject::Anouncer); with.Next();) SetSlotReal(self, Anouncements, 0);
    }
    return result;
}
