// The item table's set-up: the defaults pass, the category tables in their
// fixed order, and the post-processing pass that fills what a category left
// unset from related properties of the same item.
#include <cmath>

#include "game/GameCode.h"
#include "game/items/ItemTable.h"

using namespace ItemRow;

RValue* tsl_Script_InitItemData(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItemData", 1);
    ScriptResult_Begin(result);
    for (int32_t script :
         {GameScript::InitItems_Uninit, GameScript::InitItems_Cash, GameScript::InitItems_Materials,
          GameScript::InitItems_Keys, GameScript::InitMeleeItemData, GameScript::InitRangeItemData,
          GameScript::InitDefenceItemData, GameScript::InitItems_Charms, GameScript::InitItems_Watches,
          GameScript::InitItems_Scroll, GameScript::InitItems_Books, GameScript::InitItems_Potions,
          GameScript::InitItems_Food, GameScript::InitItems_Unique, GameScript::InitItems_Herbs,
          GameScript::InitItems_ProcessData})
        CallScript(self, other, script);
    return result;
}

RValue* tsl_Script_InitItems_Uninit(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_Uninit", 1);
    ScriptResult_Begin(result);
    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
        SetElement(Global(GameVar::IdentifiedItem), 0, i, 0);
        for (int32_t p = 0; p < ITEM_PROPERTY_COUNT; ++p) SetItemData(p, i, 0);
        SetItemData(Name, i, "Uninitialised Item Name");
        SetItemData(Description, i, "Uninitialised Item Description");
        SetItemData(FlavourText, i, "Uninitialised Item Flavour Text");
        SetItemData(Category, i, "Item");
        SetItemData(UseText, i, "Use");
        SetItemData(AltUseText, i, "Alternate Use");
        SetItemData(EquipSlot, i, "none");
        for (int32_t p : {PluralName, PluralFlavourText, EffectText, UnidentifiedName, UnidentifiedDescription,
                          UnidentifiedEffectText})
            SetItemData(p, i, "");
        for (int32_t p : {UseScript, AltUseScript, UseRequireScript, AltUseRequireScript, StackSprite,
                          HitParticleSprite, UnidentifiedSprite, UnidentifiedImageIndex, StaffScript, ConsumeBuff,
                          ApplyBuff})
            SetItemData(p, i, -4);
        for (int32_t p : {NextFloorItem, LitItem, StatBonusSource, StatBonusTarget, StatBonusCounter})
            SetItemData(p, i, -1);
        for (int32_t p : {MaxStack, Value, Tier, IncantationLevel, DamageMultiplier, CritDamageScale, ReservedScale,
                          EnergyScale, TimeFailScale, TimeStrengthScale, BuffPower})
            SetItemData(p, i, 1);
        SetItemData(Sprite, i, 100);
        SetItemData(WornSprite, i, 100);
        SetItemData(Colour, i, 16777215);
        SetItemData(SmotherPrefix, i, 11);
        SetItemData(WeaponLength, i, 24);
        SetItemData(BuffTime, i, 60);
    }
    return result;
}

namespace {
// True when the value is a number equal to -4 within the comparison epsilon.
bool IsNone(RValue& v) {
    const uint32_t kind = Value_Kind(&v);
    return (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL) &&
           std::abs(Value_ToReal(&v) + 4) <= 1e-10;
}
bool IsEmptyText(RValue& v) {
    return Value_Kind(&v) == VALUE_STRING && *Value_GetStringText(&v) == '\0';
}
// Copies property `from` into property `to` of item i.
void Fill(int32_t to, int32_t from, int32_t i) {
    const LocalValue value(Element(ItemData(), from, i));
    SetItemData(to, i, value);
}
}  // namespace

RValue* tsl_Script_InitItems_ProcessData(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_ProcessData", 1);
    ScriptResult_Begin(result);
    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
        if (IsNone(Element(ItemData(), StackSprite, i))) Fill(StackSprite, Sprite, i);
        if (IsEmptyText(Element(ItemData(), PluralName, i))) Fill(PluralName, Name, i);
        if (IsEmptyText(Element(ItemData(), UnidentifiedName, i))) Fill(UnidentifiedName, Name, i);
        if (IsEmptyText(Element(ItemData(), PluralFlavourText, i))) Fill(PluralFlavourText, FlavourText, i);
        if (IsNone(Element(ItemData(), UnidentifiedSprite, i))) Fill(UnidentifiedSprite, Sprite, i);
        if (IsNone(Element(ItemData(), UnidentifiedImageIndex, i))) Fill(UnidentifiedImageIndex, ImageIndex, i);
    }
    return result;
}
