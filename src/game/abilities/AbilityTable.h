// The ability table `Ability_Data`: one column per ability id 0 to 280, one
// row per field 0 to 25, element [field, id] at field * 32000 + id. Every
// element holds a string (fields 0-5 and 17) or a real; InitAbilities writes
// the default row into every id before the family scripts overwrite theirs.
#pragma once

#include "game/GameVariables.h"
#include "vm/GameApi.h"

inline constexpr int32_t ABILITY_COUNT = 281;  // ids 0 to 280
inline constexpr int32_t ABILITY_FIELD_COUNT = 26;

namespace AbilityRow {
inline constexpr int32_t AbilityName = 0;
inline constexpr int32_t AbilityDescription = 1;
inline constexpr int32_t RankText1 = 2;
inline constexpr int32_t RankText2 = 3;
inline constexpr int32_t RankText3 = 4;
inline constexpr int32_t RankText4 = 5;
inline constexpr int32_t IconSprite = 6;
inline constexpr int32_t IconFrame = 7;
inline constexpr int32_t SpellIconSprite = 8;
inline constexpr int32_t SpellIconFrame = 9;
inline constexpr int32_t CostAmount = 10;
inline constexpr int32_t CostKind = 11;
inline constexpr int32_t NoLimbNeeded = 12;
inline constexpr int32_t MaxCorpseStage = 13;
inline constexpr int32_t UseScript = 14;
inline constexpr int32_t AIScript = 15;
inline constexpr int32_t CooldownTime = 16;
inline constexpr int32_t CooldownTag = 17;
inline constexpr int32_t IsPassive = 18;
inline constexpr int32_t IsIncantation = 19;
inline constexpr int32_t IsMastery = 20;
inline constexpr int32_t IsSong = 21;
inline constexpr int32_t TargetMode = 22;
inline constexpr int32_t ItemCast = 23;
inline constexpr int32_t ClickToUse = 24;
inline constexpr int32_t QuickUse = 25;
}  // namespace AbilityRow

inline RValue& AbilityData() { return Global(GameVar::Ability_Data); }

template <typename V>
void SetAbilityData(int32_t field, int32_t id, const V& value) {
    SetElement(AbilityData(), field, id, value);
}
