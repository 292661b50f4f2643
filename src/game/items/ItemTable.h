// The item table `Item_Data`: one column per item id 0 to 246, one row per
// property 0 to 117, element [property, id] at property * 32000 + id; and
// `IdentifiedItem`, one real per item id, 1 when that kind of item is known.
// The set-up writes every property of every id before anything reads the
// table; after start-up only `IdentifiedItem` changes.
#pragma once

#include "game/GameVariables.h"
#include "vm/GameApi.h"

inline constexpr int32_t ITEM_COUNT = 247;          // ids 0 to 246
inline constexpr int32_t ITEM_PROPERTY_COUNT = 118;  // properties 0 to 117

namespace ItemRow {
inline constexpr int32_t Name = 0;
inline constexpr int32_t PluralName = 1;
inline constexpr int32_t Description = 2;
inline constexpr int32_t FlavourText = 3;
inline constexpr int32_t PluralFlavourText = 4;
inline constexpr int32_t Category = 5;
inline constexpr int32_t EffectText = 6;
inline constexpr int32_t UseScript = 7;
inline constexpr int32_t AltUseScript = 8;
inline constexpr int32_t UseText = 9;
inline constexpr int32_t AltUseText = 10;
inline constexpr int32_t UseRequireScript = 11;
inline constexpr int32_t AltUseRequireScript = 12;
inline constexpr int32_t Colour = 13;
inline constexpr int32_t Sprite = 14;
inline constexpr int32_t WornSprite = 15;
inline constexpr int32_t StackSprite = 16;
inline constexpr int32_t Highlighted = 17;
inline constexpr int32_t HoldAngle = 18;
inline constexpr int32_t HitParticleSprite = 19;
inline constexpr int32_t ImageIndex = 20;
inline constexpr int32_t FlameSize = 21;
inline constexpr int32_t ShowChargeBar = 22;
inline constexpr int32_t CapeLayer = 23;
inline constexpr int32_t HoodLayer = 24;
inline constexpr int32_t ArmourLayer = 25;
inline constexpr int32_t NeedsIdentify = 26;
inline constexpr int32_t IdentifyKind = 27;
inline constexpr int32_t UnidentifiedName = 28;
inline constexpr int32_t UnidentifiedDescription = 29;
inline constexpr int32_t UnidentifiedEffectText = 30;
inline constexpr int32_t UnidentifiedSprite = 31;
inline constexpr int32_t UnidentifiedImageIndex = 32;
inline constexpr int32_t ItemType = 33;
inline constexpr int32_t MaxStack = 34;
inline constexpr int32_t Value = 35;
inline constexpr int32_t Tier = 36;
inline constexpr int32_t AutoPickUp = 37;
inline constexpr int32_t Component1 = 38;
inline constexpr int32_t Component2 = 39;
inline constexpr int32_t Component3 = 40;
inline constexpr int32_t Component4 = 41;
inline constexpr int32_t Component5 = 42;
inline constexpr int32_t NextFloorItem = 43;
inline constexpr int32_t LitItem = 44;
inline constexpr int32_t Flammable = 45;
inline constexpr int32_t SmotherPrefix = 46;
inline constexpr int32_t EatHealth = 47;
inline constexpr int32_t EatOverheal = 48;
inline constexpr int32_t EatEnergy = 49;
inline constexpr int32_t EatHunger = 50;
inline constexpr int32_t FoodType = 51;
inline constexpr int32_t EquipSlot = 52;
inline constexpr int32_t BonusCON = 53;
inline constexpr int32_t BonusDEF = 54;
inline constexpr int32_t BonusENG = 55;
inline constexpr int32_t BonusSTR = 56;
inline constexpr int32_t BonusDEX = 57;
inline constexpr int32_t BonusSPD = 58;
inline constexpr int32_t BonusINT = 59;
inline constexpr int32_t BonusCHM = 60;
inline constexpr int32_t LevelBonusCON = 61;
inline constexpr int32_t LevelBonusDEF = 62;
inline constexpr int32_t LevelBonusENG = 63;
inline constexpr int32_t LevelBonusSTR = 64;
inline constexpr int32_t LevelBonusDEX = 65;
inline constexpr int32_t LevelBonusSPD = 66;
inline constexpr int32_t LevelBonusINT = 67;
inline constexpr int32_t LevelBonusCHM = 68;
inline constexpr int32_t StatBonusSource = 69;
inline constexpr int32_t StatBonusTarget = 70;
inline constexpr int32_t StatBonusScale = 71;
inline constexpr int32_t StatBonusCounter = 72;
inline constexpr int32_t StaffScript = 73;
inline constexpr int32_t Incantation = 74;
inline constexpr int32_t IncantationLevel = 75;
inline constexpr int32_t UseTime = 76;
inline constexpr int32_t TwoHanded = 77;
inline constexpr int32_t CanBlock = 78;
inline constexpr int32_t HindersCasting = 79;
inline constexpr int32_t DamageMultiplier = 80;
inline constexpr int32_t CritDamageScale = 81;
inline constexpr int32_t DamageFromCON = 82;
inline constexpr int32_t DamageFromDEF = 83;
inline constexpr int32_t DamageFromENG = 84;
inline constexpr int32_t DamageFromSTR = 85;
inline constexpr int32_t DamageFromDEX = 86;
inline constexpr int32_t DamageFromSPD = 87;
inline constexpr int32_t DamageFromINT = 88;
inline constexpr int32_t DamageFromCHM = 89;
inline constexpr int32_t DamageType = 90;
inline constexpr int32_t AmmoTip = 91;
inline constexpr int32_t AmmoCoating = 92;
inline constexpr int32_t AmmoMod = 93;
inline constexpr int32_t AmmoShape = 94;
inline constexpr int32_t ReservedScale = 95;
inline constexpr int32_t Knockback = 96;
inline constexpr int32_t Pushback = 97;
inline constexpr int32_t WeaponLength = 98;
inline constexpr int32_t EnergyScale = 99;
inline constexpr int32_t FluxScale = 100;
inline constexpr int32_t TimeFailScale = 101;
inline constexpr int32_t TimeStrengthScale = 102;
inline constexpr int32_t ChargeTime = 103;
inline constexpr int32_t ConsumeBuff = 104;
inline constexpr int32_t ApplyBuff = 105;
inline constexpr int32_t BuffPower = 106;
inline constexpr int32_t BuffTime = 107;
inline constexpr int32_t Shatters = 108;
inline constexpr int32_t SplashColour = 109;
inline constexpr int32_t Pages = 110;
inline constexpr int32_t BookSpell1 = 111;
inline constexpr int32_t BookSpell2 = 112;
inline constexpr int32_t BookSpell3 = 113;
inline constexpr int32_t BookSpell4 = 114;
inline constexpr int32_t EnchantSlots = 115;
inline constexpr int32_t InnatePrefix1 = 116;
inline constexpr int32_t InnatePrefix2 = 117;
}  // namespace ItemRow

inline RValue& ItemData() { return Global(GameVar::Item_Data); }

template <typename V>
void SetItemData(int32_t property, int32_t id, const V& value) {
    SetElement(ItemData(), property, id, value);
}
