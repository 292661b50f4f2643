// Healing: a heal rounded, doubled by the healer's symbols and wands, held
// to 1 by weak fingers, halved by heart-break items and refilling hemolead
// armour on the way, capped at full health unless it may overheal, and
// shown in green.
#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t ITEM_HEALING_SYMBOL = 89, ITEM_CUTE_WAND = 166, ITEM_HEMOLEAD_ARMOUR = 45;
constexpr int32_t PASSIVE_WEAK_FINGERS = 80, PREFIX_HEART_BREAK = 36;
constexpr double HEAL_GREEN = 65280, DARK_GREEN = 32768, DARK_RED = 128;

double Doubled(CInstance* self, CInstance* other, double healer, int32_t item, double amount) {
    for (double n = EquippedCount(self, other, healer, item); n > 0.5; n -= 1) amount *= 2;
    return amount;
}

// What the healed body's items do to the amount, in grid order.
double ThroughItems(CInstance* body, CInstance* other, double amount) {
    for (int32_t i = 0; i < Get(body, BodyWidth); ++i)
        for (int32_t j = 0; j < Get(body, BodyHeight); ++j) {
            RValue* cell = Game_Element(Slot(body, BodySlot), i, j);
            CInstance* part = cell ? Find(body, other, *cell) : nullptr;
            CInstance* item = part ? FindSlot(body, other, part, Equipped) : nullptr;
            if (!item) continue;
            if (Game_NumberIs(Slot(item, ItemID), ITEM_HEMOLEAD_ARMOUR))
                Set(item, Armour, Get(item, Armour) + std::min(Get(item, ArmourMax) - Get(item, Armour), amount));
            if (CallScript(body, other, GameScript::HasPrefix, PREFIX_HEART_BREAK, double(item->id)).On())
                amount = std::ceil(amount / 2);
        }
    return amount;
}
}  // namespace

// (target, healer, amount[, overheal])
RValue* tsl_Script_Heal(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_Heal", 1);
    ScriptResult_Begin(result);
    double amount = GameRound(Value_ToReal(args[2]));
    const bool overheal = argc >= 4 && Value_ToReal(args[3]) > 0.5;
    if (Below(amount, 0)) return result;
    trace.SetLine(3);
    const double target = Value_ToReal(args[0]), healer = Value_ToReal(args[1]);
    amount = Doubled(self, other, healer, ITEM_HEALING_SYMBOL, amount);
    amount = Doubled(self, other, healer, ITEM_CUTE_WAND, amount);
    if (Passive(self, other, target, PASSIVE_WEAK_FINGERS) > 0.5) amount = 1;
    trace.SetLine(5);
    double x = 0, y = 0;
    CInstance* healed = Find(self, other, target);
    if (healed) {
        if (Descends(healed, GameObject::Body)) amount = ThroughItems(healed, other, amount);
        if (!overheal) amount = std::min(amount, Get(healed, HealthMax) - Get(healed, Health));
        if (Above(amount, 0)) Set(healed, Health, Get(healed, Health) + amount);
        x = healed->x;
        y = healed->y;
    }
    trace.SetLine(6);
    // A heal of a creature that is gone shows nothing: there is nobody to
    // show it over.
    if (!Above(amount, 0) || !healed) return result;
    double outline = DARK_RED;
    CInstance* by = Find(self, other, healer);
    if (by && Game_IsAI(by, 1)) outline = DARK_GREEN;
    else if (Game_IsAI(healed, 1) || Game_IsAI(healed, 3)) outline = DARK_GREEN;
    CallScript(self, other, GameScript::CreateDamageNumber, amount, x, y, "", HEAL_GREEN, outline);
    return result;
}
