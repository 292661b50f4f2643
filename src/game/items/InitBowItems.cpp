// The ranged set-up step (bows, then staffs) and the ten bows, ids 147 to
// 156: held in the hand, two-handed by their innate prefix, each with the
// shot time, damage numbers and arrow kinds its attack reads.
#include "game/GameCode.h"
#include "game/items/ItemBlocks.h"
#include "game/items/ItemTable.h"

using namespace ItemRow;

RValue* tsl_Script_InitRangeItemData(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitRangeItemData", 1);
    ScriptResult_Begin(result);
    CallScript(self, other, GameScript::InitItems_Bows);
    CallScript(self, other, GameScript::InitItems_Staffs);
    return result;
}

namespace {
const ItemBlock BOWS[] = {
    {147,
     "Bow",
     {{Sprite, GameSprite::bow_spr},
      {Colour, 16777215},
      {Value, 10},
      {Tier, 2},
      {CritDamageScale, 1},
      {DamageFromDEX, 1},
      {Component1, 12},
      {Component2, 14}},
     {{Description, "The classic reliable, yet simple bow."},
      {FlavourText, "Long ranged stabbing device, not to be confused with head-prettying device."}}},
    {148,
     "Short Bow",
     {{Sprite, GameSprite::thin_bow_spr},
      {Colour, Rgb(84, 84, 84)},
      {Value, 10},
      {Tier, 1},
      {DamageMultiplier, 0.5},
      {InnatePrefix1, 22},
      {InnatePrefix2, 1},
      {Component1, 12},
      {Component2, 14}},
     {{Description, "A poor ranged weapon, any other would be better."},
      {FlavourText, "Crude bows like these are popular amongst tribes, and children, to gain ranged advantage while "
                    "being easy to make and use."}}},
    {149,
     "Taut Bow",
     {{Sprite, GameSprite::taut_bow_spr},
      {Value, 10},
      {Tier, 2},
      {CritDamageScale, 0.5},
      {DamageFromDEX, 1.5},
      {Component1, 12},
      {Component2, 14}},
     {{Description, "A taut but light bow, emphasis on hitting hard rather than aiming for critial hits."},
      {FlavourText, "Commonly used by armies' ranged squads when training time is limited."}}},
    {150,
     "Ranger Bow",
     {{Sprite, GameSprite::quick_shot_bow_spr},
      {Value, 10},
      {Tier, 2},
      {UseTime, 15},
      {DamageMultiplier, 0.5},
      {Component1, 12},
      {Component2, 14}},
     {{Description, "A flexible bow, focused on speed over power"},
      {FlavourText, "The name comes from being prefer by rangers, due to wanting 'To see as many arrows flying "
                    "through the air at once!'"}}},
    {151,
     "Heavy Bow",
     {{Sprite, GameSprite::long_shot_bow_spr},
      {Value, 15},
      {Tier, 2},
      {UseTime, 60},
      {DamageMultiplier, 2},
      {AmmoShape, 2},
      {Component1, 15},
      {Component2, 14}},
     {{Description, "A weighty bow, takes time to aim and pull the bowstring."},
      {FlavourText, "Metal bows are uncommon due to being unwieldy, especially for a class that prefers dexterity "
                    "over strength."},
      {EffectText, "Arrows fired gain high velocity fletching."}}},
    {152,
     "Sniper Bow",
     {{Sprite, GameSprite::crit_bow_spr},
      {Value, 15},
      {Tier, 2},
      {UseTime, 60},
      {CritDamageScale, 3},
      {DamageFromDEX, 1},
      {Component1, 12},
      {Component2, 14},
      {Component3, 15}},
     {{Description, "A bow with a lens, allowing for much better aiming."},
      {FlavourText, "Snipers prefer to use as little shots as possible, making each one count. Repeated shots are "
                    "considered a failure."}}},
    {153,
     "Wrought Bow",
     {{Sprite, GameSprite::dark_steel_bow_spr},
      {Value, 20},
      {Tier, 2},
      {UseTime, 45},
      {AmmoTip, 2},
      {Component1, 25},
      {Component2, 14}},
     {{Description, "A bow created from the flesh of a wrought."},
      {FlavourText, "Unsurprisingly under-utilised by omens, due to wroughts prefering melee combat and their "
                    "ability to simply warp."},
      {EffectText, "Arrows are given a wrought arrow tip, slowing enemies over 4 seconds."}}},
    {154,
     "Icey Bow",
     {{Sprite, GameSprite::ice_bow_spr},
      {Value, 20},
      {Tier, 2},
      {UseTime, 60},
      {DamageMultiplier, 1.5},
      {AmmoTip, 7},
      {Component1, 28},
      {Component2, 14}},
     {{Description, "A bow created from the freezing core of a mifman."},
      {FlavourText, "Gloves are strongly recommended to prevent frostbite."},
      {EffectText, "Arrows are given an icey arrow tip, which applies a stacking slow that lasts 5 seconds."}}},
    {155,
     "Firey Bow",
     {{Sprite, GameSprite::fire_bow_spr},
      {Value, 20},
      {Tier, 2},
      {CritDamageScale, 0.5},
      {DamageFromDEX, 1},
      {AmmoTip, 1},
      {Component1, 26},
      {Component2, 17}},
     {{Description, "A bow created from the molten core of a magnite."},
      {FlavourText, "Most cannot aim properly using the bow due to the intense heat."},
      {EffectText, "Arrows are given a molten arrow tip, which converts the damage type to fire."}}},
    {156,
     "Bone Bow",
     {{Sprite, GameSprite::bone_bow_spr},
      {Value, 10},
      {Tier, 2},
      {UseTime, 20},
      {AmmoTip, 3},
      {AmmoShape, 4},
      {Component1, 22},
      {Component2, 14},
      {Component3, 27}},
     {{Description, "A gruesome bow, made from the bones of the dead."},
      {FlavourText, "Light and strong, bones make excellent bows if they can be made flexible."},
      {EffectText, "Arrows are bones, which gives +2 pierces."}}},
};
}  // namespace

RValue* tsl_Script_InitItems_Bows(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_Bows", 1);
    ScriptResult_Begin(result);
    for (int32_t i = ItemBlock_Begin(self, 147); i <= 156; i = ItemBlock_Begin(self, i + 1)) {
        SetItemData(Category, i, "Bow");
        SetItemData(EquipSlot, i, "grasp");
        SetItemData(ItemType, i, 2);
        SetItemData(HoldAngle, i, 45);
        SetItemData(InnatePrefix1, i, 1);
        SetItemData(CritDamageScale, i, 1);
        SetItemData(DamageFromDEX, i, 1);
        SetItemData(UseTime, i, 30);
        SetItemData(EnchantSlots, i, 2);
    }
    trace.SetLine(2);
    ItemBlock_WriteAll(self, BOWS);
    return result;
}
