// The prefix table's set-up: every prefix starts as a copy of item 0 (which
// no item table defines), with the folded rows set so that a prefix leaves
// every row it does not name unchanged; the family scripts then write their
// prefixes.
#include "game/GameCode.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixTable.h"

RValue* tsl_Script_InitPrefixData(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitPrefixData", 1);
    ScriptResult_Begin(result);
    for (int32_t script : {GameScript::UninitPrefixData, GameScript::InitPrefix_Quality, GameScript::InitPrefix_Flames,
                           GameScript::InitPrefix_Weight, GameScript::InitPrefix_Integrity,
                           GameScript::InitPrefix_Enchantments, GameScript::InitPrefix_Curses,
                           GameScript::InitPrefix_Food, GameScript::InitPrefix_Misc, GameScript::InitPrefix_Mods})
        CallScript(self, other, script);
    return result;
}

RValue* tsl_Script_UninitPrefixData(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_UninitPrefixData", 1);
    ScriptResult_Begin(result);
    using namespace PrefixRow;
    for (int32_t p = 0; p < PREFIX_COUNT; ++p) {
        for (int32_t r = 0; r < PREFIX_ITEM_ROW_COUNT; ++r) SetPrefixData(r, p, Element(ItemData(), r, 0));
        SetPrefixData(ItemRow::UnidentifiedName, p, "Enchanted");
        SetPrefixData(ItemRow::UnidentifiedDescription, p, "It has one or more enchantments.");
        SetPrefixData(IsEnchantment, p, 0);
        SetPrefixData(IsCurse, p, 0);
        SetPrefixData(CannotRemove, p, 0);
        SetPrefixData(Reserved, p, 0);
        SetPrefixData(AmountNotation, p, "x");
    }

    trace.SetLine(2);
    RValue& calc = Global(GameVar::PrefixToItemCalc);
    for (int32_t r = 0; r < PREFIX_ROW_COUNT; ++r) SetElement(calc, 0, r, PrefixCalc::Own);
    for (int32_t r : {17, 23, 24, 25, 37, 45, 77, 78, 79}) SetElement(calc, 0, r, PrefixCalc::Any);
    for (int32_t r : {35, 47, 48, 49, 50, 76, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 95, 98, 99, 100, 101, 102})
        SetElement(calc, 0, r, PrefixCalc::Multiply);
    for (int32_t r = 53; r <= 68; ++r) SetElement(calc, 0, r, PrefixCalc::Add);
    for (int32_t r : {96, 97, 110, 115}) SetElement(calc, 0, r, PrefixCalc::Add);

    trace.SetLine(3);
    for (int32_t p = 0; p < PREFIX_COUNT; ++p)
        for (int32_t r = 0; r < PREFIX_ITEM_ROW_COUNT; ++r) {
            RValue& mode = Element(calc, 0, r);
            if (Value_Kind(&mode) != VALUE_REAL) continue;
            const double m = Value_ToReal(&mode);
            if (m == PrefixCalc::Add || m == PrefixCalc::Any) SetPrefixData(r, p, 0);
            else if (m == PrefixCalc::Multiply) SetPrefixData(r, p, 1);
        }
    return result;
}
