// A new creature's attributes from one column of the race and class table
// (each start value already holds one level's growth), and the player's
// character: its race's attributes, the player's control and side, and its
// first level's points put into CON unless the run is advanced or the race
// cannot raise CON.
#include <cmath>

#include "core/ValueOps.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/classes/ClassTable.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
// The creature's attribute, its base row and its growth row, in the order
// the set-up writes them.
struct Attribute {
    int32_t value, base, growth, level;
};
constexpr Attribute ATTRIBUTES[] = {
    {CON, ClassRow::BaseCON, ClassRow::LvlCON, LvlCON}, {DEF, ClassRow::BaseDEF, ClassRow::LvlDEF, LvlDEF},
    {STR, ClassRow::BaseSTR, ClassRow::LvlSTR, LvlSTR}, {ENG, ClassRow::BaseENG, ClassRow::LvlENG, LvlENG},
    {DEX, ClassRow::BaseDEX, ClassRow::LvlDEX, LvlDEX}, {SPD, ClassRow::BaseSPD, ClassRow::LvlSPD, LvlSPD},
    {INT, ClassRow::BaseINT, ClassRow::LvlINT, LvlINT}, {CHM, ClassRow::BaseCHM, ClassRow::LvlCHM, LvlCHM},
};
}  // namespace

// (column) on self -> 0
RValue* tsl_Script_SetUp_Attributes(CInstance* self, CInstance*, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Attributes", 1);
    ScriptResult_Begin(result);
    const int32_t c = Value_ToInt32(args[0]);
    for (const Attribute& a : ATTRIBUTES) {
        RValue sum = Value_Undefined();
        Value_Add(&sum, &Element(ClassData(), a.base, c), &Element(ClassData(), a.growth, c));
        SetSlot(self, a.value, sum);
        Value_Release(&sum);
    }
    trace.SetLine(2);
    for (const Attribute& a : ATTRIBUTES) SetSlot(self, a.level, Element(ClassData(), a.growth, c));
    SetSlot(self, AttributePointsPerLevel, Element(ClassData(), ClassRow::AttributePointsPerLevel, c));
    return result;
}

// (character) -> 0
RValue* tsl_Script_SetUp_Player(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Player", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        CallScript(self, other, GameScript::SetUp_Attributes, LocalValue(Element(Slot(self, Class), 0, 0)));
        SetSlotReal(self, AI, 1);
        SetSlotReal(self, Team, 0);
        if (!(std::trunc(GlobalReal(Advanced_Mode)) > 0) && SlotReal(self, CanLvlCON) > 0.5)
            SetSlotReal(self, CON, SlotReal(self, CON) + SlotReal(self, AttributePointsPerLevel));
        else
            SetSlot(self, AttributePoints, Slot(self, AttributePointsPerLevel));
    }
    return result;
}
