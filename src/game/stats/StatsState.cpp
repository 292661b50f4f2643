// The state every Stats instance carries: everything in the dungeon that has
// health and statistics. The create event gives the defaults that the race,
// class and critter set-ups, furniture and doors then overwrite; a new
// instance is born with full health and energy, stale attribute caches and
// 30 steps of invincibility. The destroy event frees the hitters map and
// throws the death particles.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatIds.h"

namespace {
constexpr double NOONE = -4;
constexpr double WHITE = 16777215;
// The staggered cache rotation runs through 0..120 (see the begin step).
constexpr int32_t CACHE_CYCLE = 120;

void Set(CInstance* self, int32_t slot, double value) { SetSlotReal(self, slot, value); }
}  // namespace

void tsl_Object_Stats_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stats_Create_0", 1);
    Event_Inherited(self, other);
    using namespace GameVar;

    trace.SetLine(2);  // level and attributes
    Set(self, Level, 1);
    for (int32_t slot : {CON, DEF, STR, ENG, DEX, SPD, INT, CHM}) Set(self, slot, 1);
    for (int32_t slot : {CONCache, DEFCache, STRCache, ENGCache, DEXCache, SPDCache, INTCache, CHMCache})
        Set(self, slot, STAT_CACHE_STALE);
    Set(self, AttributeRefreshCache, CallBuiltin(self, other, Fn::irandom, CACHE_CYCLE).Real());
    for (int32_t slot : {LvlCON, LvlDEF, LvlSTR, LvlENG, LvlDEX, LvlSPD, LvlINT, LvlCHM}) Set(self, slot, 0);
    Set(self, AttributePoints, 0);
    Set(self, AttributePointsPerLevel, 2);
    for (int32_t slot : {CanLvlCON, CanLvlDEF, CanLvlSTR, CanLvlENG, CanLvlDEX, CanLvlSPD, CanLvlINT, CanLvlCHM})
        Set(self, slot, 1);
    Set(self, SkillPoints, 0);

    trace.SetLine(3);  // health, energy and armour
    Set(self, StaysInSolids, 0);
    Set(self, HealthMax, 10);
    Set(self, OldHealthMax, 10);
    Set(self, Health, SlotReal(self, HealthMax));
    Set(self, HealthRegen, 0);
    Set(self, HealthRegenTime, 10);
    Set(self, EnergyAsHealth, 0);
    Set(self, EnergyMax, 10);
    Set(self, Energy, SlotReal(self, EnergyMax));
    Set(self, EnergyMaxOld, SlotReal(self, EnergyMax));
    Set(self, EnergyRegenDisabled, 0);
    Set(self, EnergyRegenTime, 60);
    Set(self, CanRegen, 1);
    Set(self, Resting, 0);
    Set(self, Invinciblity, 30);
    Set(self, NaturalArmourMax, 0);
    Set(self, NaturalArmour, 0);
    Set(self, NaturalArmourCount, 0);

    trace.SetLine(4);  // death and destruction
    SetSlot(self, Hitters, CallBuiltin(self, other, Fn::ds_map_create));
    Set(self, Death_Effects, 1);
    Set(self, ProjectilePassThrough, 0);
    Set(self, IgnoreProjectileDamage, 0);
    Set(self, DestroyAtZero, 0);
    Set(self, CanBeDestroyed, 1);
    Set(self, Killer, NOONE);
    Set(self, Summoned, 0);
    Set(self, HasKillList, 0);

    trace.SetLine(5);  // movement and behaviour
    Set(self, Sprinting, 0);
    Set(self, Slow, 1);
    Set(self, ForceStandStill, 0);
    Set(self, MentalState, 1);
    Set(self, Team, 1);
    Set(self, QuickSandMove, 0);

    trace.SetLine(6);  // life state and body
    Set(self, Alive, 0);
    Set(self, Animated, 0);
    Set(self, Spirit, 0);
    Set(self, Corpse, 0);
    Set(self, HasSkeleton, 0);
    Set(self, BloodType, 0);
    Set(self, RaceID, 0);
    Set(self, ParticleSpawn, NOONE);
    Set(self, ParticleSprite, NOONE);
    Set(self, TwinkleColour, WHITE);

    trace.SetLine(7);  // combat and equipment scales
    Set(self, MeleeSwingScale, 1);
    Set(self, MeleeDamageScale, 1);
    Set(self, MeleeKnockbackScale, 0.5);
    Set(self, MeleeCritChance, 0);
    Set(self, ArmourMaxScale, 1);
    Set(self, ArmourSpeedScale, 1);
    Set(self, ArmourSpeedPenaltyScale, 1);
    Set(self, MeleeStunChance, 0);
    Set(self, CanDualWield, 0);
    Set(self, RangeAccuracyScale, 1);
    Set(self, RangeCanCrit, 0);
    Set(self, RangeSpeed, 1);
    Set(self, InDarkness, 0);
    Set(self, CON2DEF, 0);
    Set(self, DEX2SPD, 0);
    Set(self, NightOwl, 0);
    Set(self, MiscastChance, 0.5);
    Set(self, MisfireChance, 0.5);
    Set(self, StaffPowerBuildUp, 1);

    trace.SetLine(8);  // items, loot and hazards
    Set(self, HoverItem, NOONE);
    Set(self, ShatteredKeys, 0);
    Set(self, Textiles, 0);
    Set(self, SpecificMobDrop, NOONE);
    Set(self, ButcheryProduct, NOONE);
    Set(self, BoneItem, NOONE);
    Set(self, LavaTimer, 0);
    Set(self, CanSelfExtinguish, 0);
    Set(self, BurnTimer, 0);
    Set(self, Burner, NOONE);
}

// The map lives exactly as long as the instance; particles only when asked.
void tsl_Object_Stats_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stats_Destroy_0", 1);
    CallBuiltin(self, other, Fn::ds_map_destroy, LocalValue(Slot(self, GameVar::Hitters)));
    trace.SetLine(2);
    if (SlotReal(self, GameVar::Death_Effects) > 0.5)
        CallScript(self, other, GameScript::MakeParticleForCharacter, double(self->id), 10.0, -1.0, 0.5);
}
