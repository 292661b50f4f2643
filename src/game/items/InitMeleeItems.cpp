// The melee range of the item table, ids 100 to 139: the set-up step that
// runs the melee families in order, the defaults every melee id shares and
// the five weapons of no family (Torch, Quarter-Staff, Club, Pick, Scythe).
#include <cmath>

#include "game/GameCode.h"
#include "game/items/ItemBlocks.h"
#include "game/items/ItemTable.h"

using namespace ItemRow;

RValue* tsl_Script_InitMeleeItemData(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitMeleeItemData", 1);
    ScriptResult_Begin(result);
    for (int32_t script : {GameScript::InitItems_Melee, GameScript::InitItems_Swords, GameScript::InitItems_Blades,
                           GameScript::InitItems_Rapiers, GameScript::InitItems_Knives, GameScript::InitItems_Axes,
                           GameScript::InitItems_Hammers, GameScript::InitItems_Wands})
        CallScript(self, other, script);
    return result;
}

namespace {
// ceil(n x sqrt(2)): a weapon's reach from its length in pixels.
double Reach(double n) { return std::ceil(n * std::sqrt(2.0)); }

const ItemBlock SIMPLE[] = {
    {105,
     "Torch",
     {{Sprite, GameSprite::torch_item_spr},
      {Colour, Rgb(255, 255, 255)},
      {HitParticleSprite, GameSprite::woodchip_particle_spr},
      {FlameSize, 2},
      {Value, 1},
      {Tier, 2},
      {Component1, 12},
      {Component2, 14},
      {Component3, 13},
      {Flammable, 1},
      {UseTime, 30},
      {DamageFromSTR, 1},
      {DamageMultiplier, 0.5},
      {Knockback, 1},
      {Pushback, 1},
      {WeaponLength, Reach(10)}},
     {{Description, "Used for carrying flames."},
      {FlavourText, "The simple single flame of hope that can be found in every adventurer's heart. Or hearts. Or "
                    "whatever can be seen as a suitable heart substitute."}}},
    {106,
     "Quarter-Staff",
     {{Sprite, GameSprite::whacking_stick_spr},
      {Colour, Rgb(255, 255, 255)},
      {HitParticleSprite, GameSprite::woodchip_particle_spr},
      {FlameSize, 2},
      {Value, 1},
      {Tier, 2},
      {Component1, 12},
      {Flammable, 1},
      {UseTime, 30},
      {DamageFromSTR, 0.5},
      {Knockback, 0},
      {Pushback, 6},
      {WeaponLength, Reach(24)}},
     {{Description, "A long cheap stick for whacking enemies into submission."},
      {FlavourText, "Has 'Made by us' inscribed on the handle."}}},
    {100,
     "Club",
     {{Sprite, GameSprite::club_spr},
      {Colour, Rgb(84, 84, 84)},
      {HitParticleSprite, GameSprite::woodchip_particle_spr},
      {FlameSize, 2},
      {Value, 10},
      {Tier, 1},
      {Component1, 12},
      {Flammable, 1},
      {UseTime, 60},
      {DamageFromSTR, 1},
      {Knockback, 3},
      {WeaponLength, Reach(15)},
      {InnatePrefix1, 22},
      {InnatePrefix2, 1}},
     {{Description, "A poor melee weapon, any other would be better."},
      {FlavourText, "A barbaric weapon, only the stupidest of brutes would wield this."}}},
    {104,
     "Pick",
     {{Sprite, GameSprite::pick_spr},
      {Value, 1},
      {Tier, 2},
      {Component1, 12},
      {Component2, 15},
      {DamageFromSTR, 1},
      {Knockback, 2},
      {Pushback, 2},
      {WeaponLength, Reach(15)},
      {DamageMultiplier, 0.5},
      {DamageType, 4}},
     {{Description, "The universally recognised digging implement."},
      {FlavourText, "We don't talk about spades."},
      {EffectText, "Destroys Soft(Brown) blocks."}}},
    {139,
     "Scythe",
     {{Sprite, GameSprite::scythe_spr},
      {Value, 40},
      {Tier, 2},
      {Component1, 12},
      {Component2, 15},
      {DamageFromSTR, 0.25},
      {Pushback, -1},
      {DamageFromDEF, 0.25},
      {DamageFromCON, 0.25},
      {DamageFromDEX, 0.25},
      {DamageFromSPD, 0.25}},
     {{Description, "A large scythe, impractical as a weapon."},
      {FlavourText, "Sowing destruction and reaping gains."},
      {EffectText, "Doubles the buffs/items collected from a kill."}}},
};
}  // namespace

RValue* tsl_Script_InitItems_Melee(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_Melee", 1);
    ScriptResult_Begin(result);
    for (int32_t i = ItemBlock_Begin(self, 100); i <= 139; i = ItemBlock_Begin(self, i + 1)) {
        SetItemData(Category, i, "Melee");
        SetItemData(EquipSlot, i, "grasp");
        SetItemData(ItemType, i, 1);
        SetItemData(WeaponLength, i, Reach(16));
        SetItemData(HoldAngle, i, 45);
        SetItemData(HitParticleSprite, i, GameSprite::spark_spr);
        SetItemData(ShowChargeBar, i, 1);
        SetItemData(UseTime, i, 60);
        SetItemData(EnchantSlots, i, 2);
    }
    trace.SetLine(2);
    ItemBlock_WriteAll(self, SIMPLE);
    return result;
}
