// The race, class and critter table `Class_Data`: one entry (column) per id
// 0 to 100, one row per property 0 to 45, element [row, id] at the combined
// index row * 32000 + id. InitClasses writes every row of every id before the
// entry scripts run, so a reader never finds an element missing; after
// start-up the table is only read.
//
// Entry scripts write their rows with SetClassData(row, id, value); readers
// take Element(ClassData(), row, id).
#pragma once

#include "game/GameVariables.h"
#include "vm/GameApi.h"

inline constexpr int32_t CLASS_ENTRY_COUNT = 101;  // ids 0 to 100
inline constexpr int32_t CLASS_ROW_COUNT = 46;     // rows 0 to 45
// Ids below this one get the race defaults of rows 9 to 14 and 20.
inline constexpr int32_t CLASS_RACE_DEFAULT_END = 33;

namespace ClassRow {
inline constexpr int32_t Name = 0;
inline constexpr int32_t Description = 1;
inline constexpr int32_t Selectable = 2;
inline constexpr int32_t SetUpScript = 3;
inline constexpr int32_t BaseId = 4;
inline constexpr int32_t KinRace = 5;
inline constexpr int32_t Ability1 = 6;
inline constexpr int32_t Ability2 = 7;
inline constexpr int32_t Ability3 = 8;
inline constexpr int32_t AbilityMaxRank1 = 9;
inline constexpr int32_t AbilityMaxRank2 = 10;
inline constexpr int32_t AbilityMaxRank3 = 11;
inline constexpr int32_t AbilityFreeRank1 = 12;
inline constexpr int32_t AbilityFreeRank2 = 13;
inline constexpr int32_t AbilityFreeRank3 = 14;
inline constexpr int32_t Tier = 15;
inline constexpr int32_t Prerequisite1 = 16;
inline constexpr int32_t Prerequisite2 = 17;
inline constexpr int32_t Prerequisite3 = 18;
inline constexpr int32_t PrerequisiteMode = 19;
inline constexpr int32_t ClassLevelCap = 20;
inline constexpr int32_t IsRace = 21;
inline constexpr int32_t Sprite = 22;
inline constexpr int32_t Essay = 23;
inline constexpr int32_t IconSprite = 24;
inline constexpr int32_t IconFrame = 25;
inline constexpr int32_t CanTransform = 26;
inline constexpr int32_t RaceTokenCost = 27;
inline constexpr int32_t Diet = 28;
// The attribute rows run CON, DEF, STR, ENG, DEX, SPD, INT, CHM: not the
// order of the stat ids.
inline constexpr int32_t BaseCON = 29;
inline constexpr int32_t BaseDEF = 30;
inline constexpr int32_t BaseSTR = 31;
inline constexpr int32_t BaseENG = 32;
inline constexpr int32_t BaseDEX = 33;
inline constexpr int32_t BaseSPD = 34;
inline constexpr int32_t BaseINT = 35;
inline constexpr int32_t BaseCHM = 36;
inline constexpr int32_t LvlCON = 37;
inline constexpr int32_t LvlDEF = 38;
inline constexpr int32_t LvlSTR = 39;
inline constexpr int32_t LvlENG = 40;
inline constexpr int32_t LvlDEX = 41;
inline constexpr int32_t LvlSPD = 42;
inline constexpr int32_t LvlINT = 43;
inline constexpr int32_t LvlCHM = 44;
inline constexpr int32_t AttributePointsPerLevel = 45;
}  // namespace ClassRow

inline RValue& ClassData() { return Global(GameVar::Class_Data); }

// Writes one row of an entry: a number, or a text ("Fighter").
template <typename V>
void SetClassData(int32_t row, int32_t id, const V& value) {
    SetElement(ClassData(), row, id, value);
}
