// The run's statistics and position at their start values: once at program
// start and again at every run start.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double SIXTY_HOURS = 216000;  // the clear time of a run that has not been cleared, in seconds
constexpr int32_t DS_TYPE_MAP = 1;
}  // namespace

RValue* tsl_Script_ResetStats(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_ResetStats", 1);
    ScriptResult_Begin(result);
    for (int32_t global : {BlueExpCollected, GreenExpCollected, OrangeExpCollected, LivesTaken, InvCash, InvWorth})
        SetGlobal(global, 0);
    SetGlobal(FinalLevel, 1);
    SetGlobal(CoinsCollected, 0);
    SetGlobal(ScoreboardTimer, 0);
    for (int32_t global : {ClearedSewers, ClearedCaverns, ClearedMagma, ClearedCastle, ClearedLabs})
        SetGlobal(global, 0);
    SetGlobal(ScoreboardCheck, 0);
    SetGlobal(MinClearTime, SIXTY_HOURS);
    return result;
}

RValue* tsl_Script_SetUpRunSpecificData(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_SetUpRunSpecificData", 1);
    ScriptResult_Begin(result);
    SetGlobal(DiscoveredScrolls, "");
    CallBuiltin(self, other, Fn::ds_list_clear, Global(ScrollColour));
    SetGlobal(DiscoveredPotions, "");
    CallBuiltin(self, other, Fn::ds_list_clear, Global(PotionColour));

    trace.SetLine(2);
    for (WithLoop with(self, other, GameObject::DataInitialiser); with.Next();)
        if (CallBuiltin(self, other, Fn::ds_exists, Slot(self, KillList), DS_TYPE_MAP).On())
            CallBuiltin(self, other, Fn::ds_map_clear, Slot(self, KillList));

    trace.SetLine(3);
    SetGlobal(Floor, 1);
    SetGlobal(NextZone, 0);
    SetGlobal(ZoneSwitch, 0);
    SetGlobal(LunarPhase, Math_IRandom(5));
    SetGlobal(ClearedBanquetHall, 0);
    SetGlobal(AlliedWithCastle, 0);
    return result;
}
