// The nine prefix families: each writes its prefixes' word, colour,
// description and values into the prefix table, one prefix after another in
// the family's order. Every cell a family leaves alone keeps the default of
// the table's set-up.
#include <vector>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/items/ItemBlocks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixTable.h"

namespace {
using namespace ItemRow;
using namespace PrefixRow;

// A colour of the catalogue: a number, or merge_colour of two at a share.
struct PrefixColour {
    double a, b = 0, amount = -1;
};
constexpr PrefixColour Merge(double a, double b, double amount) { return {a, b, amount}; }
constexpr double RED = 255, PURPLE = 8388736, GREY = 8421504, WHITE = 16777215;

struct PrefixBlock {
    int32_t id;
    const char* word;
    PrefixColour colour;
    const char* description;
    std::vector<ItemNumber> numbers;
    std::vector<ItemText> texts;
};

void Write(CInstance* self, CInstance* other, const PrefixBlock& p) {
    SetPrefixData(Name, p.id, p.word);
    const double colour = p.colour.amount < 0
                              ? p.colour.a
                              : CallBuiltin(self, other, Fn::merge_colour, p.colour.a, p.colour.b, p.colour.amount).Real();
    SetPrefixData(Colour, p.id, colour);
    SetPrefixData(Description, p.id, p.description);
    for (const ItemNumber& n : p.numbers) SetPrefixData(n.row, p.id, n.value);
    for (const ItemText& t : p.texts) SetPrefixData(t.row, p.id, t.text);
}

template <size_t N>
RValue* Family(CInstance* self, CInstance* other, RValue* result, const PrefixBlock (&blocks)[N]) {
    ScriptResult_Begin(result);
    for (const PrefixBlock& p : blocks) Write(self, other, p);
    return result;
}

const PrefixBlock MISC[] = {
    {1, "Two-Handed", Merge(RED, GREY, 0.5), "", {{TwoHanded, 1}}, {}},
    {38, "Cheap", {Rgb(207, 114, 52)}, "It's far older than second hand and worth less than usual.", {{Value, 0.5}}, {}},
    {39,
     "Expensive",
     {Rgb(239, 185, 112)},
     "It's made by a well-known crafter and worth more than usual.",
     {{Value, 2}},
     {}},
};

const PrefixBlock QUALITY[] = {
    {18,
     "Masterwork",
     {Rgb(197, 234, 136)},
     "It's craftsmanship is of the highest quality.",
     {{Value, 4}, {UseTime, 0.5}, {DamageMultiplier, 2}, {FluxScale, 0.6}, {Pages, 1}, {EnchantSlots, 1}},
     {}},
    {2,
     "Quoozmade",
     Merge(RED, GREY, 0.5),
     "Crafted by a member of the master crafter race.",
     {{EatHealth, 2},
      {EatOverheal, 2},
      {EatEnergy, 2},
      {EatHunger, 2},
      {UseTime, 0.5},
      {DamageMultiplier, 2},
      {FluxScale, 0.6},
      {Pages, 1},
      {EnchantSlots, 1}},
     {}},
    {19,
     "Excellent",
     {Rgb(239, 185, 112)},
     "It's expertly crafted.",
     {{Value, 2}, {UseTime, 0.75}, {DamageMultiplier, 1.5}, {FluxScale, 0.8}},
     {}},
    {20,
     "Poor",
     {Rgb(207, 114, 52)},
     "It's poorly made.",
     {{Value, 0.5}, {UseTime, 1.25}, {DamageMultiplier, 0.75}, {FluxScale, 1.2}},
     {}},
    {22, "Poor", {Rgb(207, 114, 52)}, "", {}, {}},
    {21,
     "Shoddy",
     {Rgb(84, 84, 84)},
     "It's craftsmanship is awful.",
     {{Value, 0.25}, {UseTime, 1.5}, {DamageMultiplier, 0.5}, {FluxScale, 1.4}},
     {}},
};

const PrefixBlock MODS[] = {
    {3,
     "Sharp",
     {Rgb(163, 199, 205)},
     "It's unusually sharp and causes bleeding.",
     {{DamageMultiplier, 2}, {ApplyBuff, GameObject::Buff_Bleed}, {BuffPower, -1}, {BuffTime, -1}},
     {}},
    {4,
     "Reinforced",
     {Rgb(186, 147, 213)},
     "It's plating is reinforced.",
     {{DamageFromDEF, 2}, {Knockback, 1}, {Pushback, 1}},
     {}},
    {5, "Shiny", {Rgb(163, 199, 205)}, "It has been polished to a shine.", {{LevelBonusCHM, 0.5}, {DamageFromENG, 1.5}}, {}},
    {6,
     "Gilded",
     {Rgb(239, 185, 112)},
     "It has been gilded.",
     {{Value, 2}, {LevelBonusCHM, 1}, {DamageFromENG, 1.5}},
     {}},
    {7,
     "Bejeweled",
     {Rgb(197, 234, 136)},
     "Gems have been inset into it.",
     {{Value, 4}, {LevelBonusCHM, 1}, {DamageFromENG, 0.5}},
     {}},
};

const PrefixBlock FLAMES[] = {
    {8,
     "Flaming",
     {Rgb(255, 174, 27)},
     "It's set alight and provides light when equipped.",
     {{UseScript, GameScript::ItemScript_Smother},
      {HitParticleSprite, GameSprite::embers_particle_spr},
      {Value, 0.5},
      {ApplyBuff, GameObject::Buff_OnFire},
      {BuffPower, 5},
      {BuffTime, 120}},
     {{EffectText, "Enemies hit by this are set on fire."}, {UseText, "Smother"}}},
    {9,
     "Fluxed",
     {Rgb(84, 207, 194)},
     "A blue flame burns dimly on it.",
     {{UseScript, GameScript::ItemScript_Smother},
      {Value, 0.5},
      {ApplyBuff, GameObject::Buff_OnFireFlux},
      {BuffPower, 5},
      {BuffTime, 120}},
     {{UseText, "Smother"}}},
    {10,
     "Searing",
     Merge(RED, GREY, 0.25),
     "Red flames burn horrifically on it.",
     {{Value, 0.1}, {ApplyBuff, GameObject::Buff_OnFireCurse}, {BuffPower, 5}, {BuffTime, 120}},
     {{EffectText, "Enemies hit by this are set on fire permanantly."}}},
    {11, "Burnt", {Rgb(84, 84, 84)}, "Part of it is charred.", {{Value, 0.5}}, {}},
};

const PrefixBlock FOOD[] = {
    {12,
     "Cooked",
     {Rgb(255, 174, 27)},
     "It's thoroughly cooked through.",
     {{EatHealth, 2}, {EatOverheal, 2}, {EatEnergy, 2}, {EatHunger, 2}},
     {}},
    {13, "Raw", Merge(RED, GREY, 0.5), "It's uncooked.", {{LitItem, 12}}, {}},
};

const PrefixBlock WEIGHT[] = {
    {17,
     "Heavy",
     {Rgb(186, 147, 213)},
     "It's unusually heavy, hits hard but unwieldy.",
     {{UseTime, 2}, {DamageMultiplier, 2}, {Knockback, 2}, {Pushback, 2}},
     {}},
    {16,
     "Thick",
     {WHITE},
     "It's thiccer than usual.",
     {{UseTime, 1.5}, {DamageMultiplier, 1.5}, {Knockback, 1}, {Pushback, 1}},
     {}},
    {15, "Thin", {WHITE}, "It's thinner than usual.", {{UseTime, 0.75}, {DamageMultiplier, 0.75}}, {}},
    {14, "Light", {WHITE}, "It's unusually light, but can't take much force.", {{UseTime, 0.5}, {DamageMultiplier, 0.5}}, {}},
};

const PrefixBlock INTEGRITY[] = {
    {26,
     "Durable",
     {Rgb(186, 147, 213)},
     "It's quite durable.",
     {{Value, 1.2}, {DamageFromDEF, 1.5}, {EnchantSlots, 2}},
     {}},
    {25,
     "Strong",
     {Rgb(163, 199, 205)},
     "It's sturdier than average.",
     {{Value, 1.1}, {DamageFromDEF, 1.25}, {EnchantSlots, 1}},
     {}},
    {24,
     "Weak",
     {Rgb(207, 114, 52)},
     "It's flimsier than average.",
     {{Value, 0.8}, {DamageMultiplier, 0.8}, {EnchantSlots, -1}},
     {}},
    {23,
     "Brittle",
     {Rgb(84, 84, 84)},
     "It's almost falling apart.",
     {{Value, 0.6}, {DamageMultiplier, 0.6}, {EnchantSlots, -2}},
     {}},
    {27, "Torn", {Rgb(207, 114, 52)}, "It's missing a page.", {{Value, 0.75}, {Pages, -1}}, {}},
    {28,
     "Ruined",
     {Rgb(84, 84, 84)},
     "Burnt, water logged, or torn up, it's beyond recovery.",
     {{Value, 0.5}, {Pages, -2}},
     {}},
};

const PrefixBlock ENCHANTMENTS[] = {
    {29, "Animated", {Rgb(196, 0, 196)}, "It has been animated to life.", {{IsEnchantment, 1}, {IsCurse, 1}}, {}},
    {30, "Imbued", {Rgb(253, 235, 130)}, "It's is imbued with excessive energy.", {}, {{AmountNotation, "("}}},
    {31,
     "Arcane",
     {Rgb(196, 0, 196)},
     "Archaic energies flow through it.",
     {{NeedsIdentify, 1}, {DamageFromENG, 0.5}, {EnergyScale, 0.5}, {IsEnchantment, 1}},
     {}},
    {32,
     "Energised",
     {Rgb(196, 0, 196)},
     "It's overflowing with energy.",
     {{NeedsIdentify, 1}, {LevelBonusENG, 1}, {IsEnchantment, 1}},
     {}},
    {33,
     "Charming",
     {Rgb(196, 0, 196)},
     "It feels like a friend.",
     {{NeedsIdentify, 1}, {LevelBonusCHM, 1}, {IsEnchantment, 1}},
     {}},
};

const PrefixBlock CURSES[] = {
    {34,
     "Binding",
     Merge(RED, GREY, 0.25),
     "It sticks to flesh painfully.",
     {{NeedsIdentify, 1}, {CannotRemove, 1}, {IsCurse, 1}},
     {{EffectText, "Cannot be removed."}}},
    {35,
     "Sapping",
     Merge(PURPLE, GREY, 0.25),
     "It saps the strength of the wielder to empower itself.",
     {{NeedsIdentify, 1},
      {LevelBonusDEF, -1},
      {LevelBonusENG, -1},
      {LevelBonusSTR, -1},
      {LevelBonusDEX, -1},
      {LevelBonusSPD, -1},
      {UseTime, 0.5},
      {DamageMultiplier, 2},
      {IsEnchantment, 1},
      {IsCurse, 1}},
     {}},
    {36,
     "Heart Break",
     Merge(RED, WHITE, 0.25),
     "It slows the heart of the wielder.",
     {{NeedsIdentify, 1}, {IsEnchantment, 1}, {IsCurse, 1}},
     {{EffectText, "Healing halved, poison and bleed slowed."}}},
    {37,
     "Rage",
     Merge(PURPLE, GREY, 0.25),
     "It induces rage into the wielder.",
     {{NeedsIdentify, 1}, {IsEnchantment, 1}, {IsCurse, 1}},
     {{EffectText, "Taking damage gives the berserk buff."}}},
};
}  // namespace

#define PREFIX_FAMILY(script, blocks)                                                                    \
    RValue* tsl_Script_##script(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) { \
        StackTraceScope trace("tsl_Script_" #script, 1);                                                \
        return Family(self, other, result, blocks);                                                     \
    }
PREFIX_FAMILY(InitPrefix_Misc, MISC)
PREFIX_FAMILY(InitPrefix_Quality, QUALITY)
PREFIX_FAMILY(InitPrefix_Mods, MODS)
PREFIX_FAMILY(InitPrefix_Flames, FLAMES)
PREFIX_FAMILY(InitPrefix_Food, FOOD)
PREFIX_FAMILY(InitPrefix_Weight, WEIGHT)
PREFIX_FAMILY(InitPrefix_Integrity, INTEGRITY)
PREFIX_FAMILY(InitPrefix_Enchantments, ENCHANTMENTS)
PREFIX_FAMILY(InitPrefix_Curses, CURSES)
#undef PREFIX_FAMILY
