// InitClasses: the defaults of every row of every entry, the entry scripts in
// their fixed order, then the races the settings file unlocks.
#include "game/GameCode.h"
#include "game/GameBuiltins.h"
#include "game/classes/ClassTable.h"

namespace {
// The defaults of ids 33 to 100; ids below 33 then take the race defaults.
void WriteDefaults(int32_t i) {
    using namespace ClassRow;
    for (int32_t row = 0; row < CLASS_ROW_COUNT; ++row) SetClassData(row, i, 0);
    SetClassData(Name, i, "Uninitialised Class Name");
    SetClassData(Description, i, "Uninitialised Class description");
    SetClassData(Essay, i, "Uninitialised Class essay");
    SetClassData(BaseId, i, i);
    SetClassData(KinRace, i, i);
    SetClassData(SetUpScript, i, -4);
    SetClassData(Sprite, i, -4);
    SetClassData(IconSprite, i, -4);
    for (int32_t row : {AbilityMaxRank1, AbilityMaxRank2, AbilityMaxRank3}) SetClassData(row, i, 3);
    for (int32_t row = BaseCON; row <= BaseCHM; ++row) SetClassData(row, i, 3);
    SetClassData(AttributePointsPerLevel, i, 3);
    SetClassData(ClassLevelCap, i, 6);
    SetClassData(RaceTokenCost, i, 1);
    SetElement(Global(GameVar::RaceUnlocked), 0, i, 0);
    if (i < CLASS_RACE_DEFAULT_END) {
        for (int32_t row = AbilityMaxRank1; row <= AbilityFreeRank3; ++row) SetClassData(row, i, 1);
        SetClassData(ClassLevelCap, i, 3);
    }
}
}  // namespace

RValue* tsl_Script_InitClasses(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitClasses", 1);
    ScriptResult_Begin(result);

    for (int32_t i = 0; i < CLASS_ENTRY_COUNT; ++i) WriteDefaults(i);

    trace.SetLine(2);
    for (int32_t script : {GameScript::InitClasses_Basic, GameScript::InitClasses_Melee, GameScript::InitClasses_Ranged,
                           GameScript::InitClasses_Caster, GameScript::InitClasses_Scholar,
                           GameScript::InitClasses_Craftsman, GameScript::InitClasses_Social,
                           GameScript::InitClasses_Athelete, GameScript::InitClasses_Flexi, GameScript::InitClass_Necro,
                           GameScript::InitRaces, GameScript::InitRace_Anima, GameScript::InitCritters})
        CallScript(self, other, script);

    // The unlock pass looks every id up, classes and critters included; a
    // name that is not a text is looked up under the empty key.
    trace.SetLine(3);
    for (int32_t i = 0; i < CLASS_ENTRY_COUNT; ++i) {
        RValue& name = Element(ClassData(), ClassRow::Name, i);
        const LocalValue key(Value_Kind(&name) == VALUE_STRING ? Value_GetStringText(&name) : "");
        CallBuiltin(self, other, Fn::ini_open, "settings.ini");
        const double unlocked = CallBuiltin(self, other, Fn::ini_read_real, "races", key, 0.0).Real();
        CallBuiltin(self, other, Fn::ini_close);
        if (unlocked > 0.5) SetElement(Global(GameVar::RaceUnlocked), 0, i, 1);
    }
    return result;
}
