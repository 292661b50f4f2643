// What every Stats instance does each step. The begin step counts down
// invincibility and lets one attribute cache go stale in a 120-step rotation,
// so a creature recomputes each stat about twice a second and many creatures
// spread the work over different steps. The normal step decides death,
// recomputes the maxima of souls, burns, applies the floor's liquids, moves
// CON into ENG for creatures living on energy, regenerates natural armour,
// throws sparkles and finds out whether a light reaches the instance.
// Amounts that advance with time take the instance's time factor; the rest
// runs once a step.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/stats/StatFormulas.h"
#include "game/stats/StatIds.h"
#include "game/ui/GameSpeed.h"

namespace {
constexpr int32_t CACHE_CYCLE = 120;
constexpr double NOONE = -4;

// Passives, items and buffs the step asks about.
constexpr int32_t PASSIVE_COLD_STARE = 7;
constexpr int32_t PASSIVE_UNDYING_IMMORTALITY = 15;
constexpr int32_t PASSIVE_TOUGH_AS_STEEL = 19;
constexpr int32_t PASSIVE_HULKING_MASS = 83;
constexpr int32_t PASSIVE_FRAGILE_STILTS = 87;
constexpr int32_t PASSIVE_PUNCHING_DIRT = 106;
constexpr int32_t PASSIVE_RADIOHEAD = 107;
constexpr int32_t ITEM_MAGMA_WADERS = 65;
constexpr int32_t ITEM_RUNE_STICHED_HAT = 75;
constexpr int32_t ITEM_METAL_HELMET = 77;
constexpr int32_t ITEM_SKULL_MASK = 85;

constexpr int32_t FLOOR_LAVA = 0;
constexpr int32_t FLOOR_MANA_POOL = 2;
constexpr int32_t FLOOR_LIQUID_MAX = 3;
// Refilling the whole natural armour takes this many counts.
constexpr double ARMOUR_REFILL_COUNTS = 240;

bool HasPassive(CInstance* self, CInstance* other, int32_t passive) {
    return CallScript(self, other, GameScript::HasPassive, double(self->id), passive).On();
}
bool Wears(CInstance* self, CInstance* other, int32_t item) {
    return CallScript(self, other, GameScript::HasEquipped, double(self->id), item).On();
}
bool HasBuff(CInstance* self, CInstance* other, int32_t buff) {
    return CallScript(self, other, GameScript::HasBuff, double(self->id), buff).On();
}
void Destroy(CInstance* self, CInstance* other) { CallBuiltin(self, other, Fn::instance_destroy); }
void Damage(CInstance* self, CInstance* other, double attacker, double amount) {
    CallScript(self, other, GameScript::Damage, attacker, double(self->id), amount, 2.0, "", -1.0);
}
void GiveBuff(CInstance* self, CInstance* other, int32_t buff, double time) {
    const double id = self->id;
    CallScript(self, other, GameScript::CreateBuff, id, id, buff, time, 1.0, 1.0);
}

// The floor kind of the cell, or none outside the grid.
bool FloorKind(int32_t cx, int32_t cy, double* kind) {
    if (cx < 0 || cy < 0) return false;
    RValue* v = Game_Element(Global(GameVar::Floor_Data), cx, cy);
    if (!v) return false;
    *kind = Value_ToReal(v);
    return true;
}

void Maxima(CInstance* self, CInstance* other) {
    using namespace GameVar;
    const double id = self->id;
    double perCon = HasPassive(self, other, PASSIVE_FRAGILE_STILTS) ? 5 : 10;
    if (Wears(self, other, ITEM_SKULL_MASK)) perCon += 1;
    SetSlotReal(self, HealthPerCON, perCon);
    const double con = Stat_Value(self, other, STAT_CON, id);
    double healthMax = std::max(con * perCon, 1.0);
    if (HasPassive(self, other, PASSIVE_PUNCHING_DIRT)) {
        // 1 + 2 + ... + the effective CON: each point gives one more than the last.
        healthMax = 1;
        for (double i = 2; i <= con + GAME_EPSILON; i += 1) healthMax += i;
    }
    if (HasPassive(self, other, PASSIVE_COLD_STARE))
        healthMax = std::max(Stat_Value(self, other, STAT_DEF, id) * perCon, 1.0);
    if (HasPassive(self, other, PASSIVE_TOUGH_AS_STEEL))
        healthMax += std::max(Stat_Value(self, other, STAT_DEF, id), 0.0) * 10;
    if (HasPassive(self, other, PASSIVE_UNDYING_IMMORTALITY))
        healthMax += std::max(Stat_Value(self, other, STAT_DEF, id), 0.0) * 10;
    if (HasPassive(self, other, PASSIVE_HULKING_MASS))
        healthMax += std::max(Stat_Value(self, other, STAT_STR, id), 0.0) * 5;
    if (healthMax < 1) healthMax = 1;
    SetSlotReal(self, HealthMax, healthMax);

    double perEng = HasPassive(self, other, PASSIVE_RADIOHEAD) ? 1 : 10;
    if (Wears(self, other, ITEM_RUNE_STICHED_HAT)) perEng += 5;
    SetSlotReal(self, EnergyPerENG, perEng);
    SetSlotReal(self, EnergyMax, std::max(Stat_Value(self, other, STAT_ENG, id) * perEng, 1.0));

    // Health follows its maximum in proportion, rounded; energy unrounded.
    const double oldHealthMax = SlotReal(self, OldHealthMax);
    if (Above(oldHealthMax, 0) && Above(healthMax, 0) && !Same(oldHealthMax, healthMax)) {
        const double ratio = healthMax / oldHealthMax;
        SetSlotReal(self, Percentage, ratio);
        SetSlotReal(self, Health, GameRound(SlotReal(self, Health) * ratio));
        SetSlotReal(self, OldHealthMax, healthMax);
    }
    const double energyMaxOld = SlotReal(self, EnergyMaxOld), energyMax = SlotReal(self, EnergyMax);
    if (!Same(energyMaxOld, 0) && !Same(energyMaxOld, energyMax)) {
        SetSlotReal(self, Energy, SlotReal(self, Energy) * energyMax / energyMaxOld);
        SetSlotReal(self, EnergyMaxOld, energyMax);
    }
}

void FloorLiquids(CInstance* self, CInstance* other) {
    using namespace GameVar;
    double kind;
    if (!FloorKind(SlotInt(self, FloorX), SlotInt(self, FloorY), &kind)) return;
    if (Same(kind, FLOOR_LAVA)) {
        if (!Wears(self, other, ITEM_MAGMA_WADERS)) {
            SetSlotReal(self, LavaTimer, SlotReal(self, LavaTimer) + GameSpeed_Get(self, other) * 0.1);
            while (SlotReal(self, LavaTimer) >= 1 - GAME_EPSILON) {
                Damage(self, other, NOONE, 1);
                SetSlotReal(self, LavaTimer, SlotReal(self, LavaTimer) - 1);
            }
        }
    } else if (kind <= FLOOR_LIQUID_MAX + GAME_EPSILON) {
        GiveBuff(self, other, GameObject::Buff_Wet, 180);
    }
    if (Same(kind, FLOOR_MANA_POOL)) GiveBuff(self, other, GameObject::Buff_ManaPool, 60);
}

void NaturalArmourRegen(CInstance* self, CInstance* other) {
    using namespace GameVar;
    const double max = SlotReal(self, NaturalArmourMax);
    double rate = GameSpeed_Get(self, other) * SlotReal(self, ArmourSpeedScale);
    if (Wears(self, other, ITEM_METAL_HELMET)) rate *= 1.5;
    if (HasBuff(self, other, GameObject::Buff_Rest)) rate *= 5;
    SetSlotReal(self, NaturalArmourCount, SlotReal(self, NaturalArmourCount) + rate);
    const double threshold = ARMOUR_REFILL_COUNTS / max;
    if (SlotReal(self, NaturalArmour) < max - GAME_EPSILON)
        while (SlotReal(self, NaturalArmourCount) >= threshold - GAME_EPSILON &&
               SlotReal(self, NaturalArmour) < max - GAME_EPSILON) {
            SetSlotReal(self, NaturalArmour, SlotReal(self, NaturalArmour) + 1);
            SetSlotReal(self, NaturalArmourCount, SlotReal(self, NaturalArmourCount) - threshold);
        }
    // A full armour banks no progress.
    if (SlotReal(self, NaturalArmour) >= max - GAME_EPSILON) SetSlotReal(self, NaturalArmourCount, 0);
}

void ThrowSparkle(CInstance* self, CInstance* other) {
    if (CallBuiltin(self, other, Fn::irandom, 10).Real() != 0) return;
    const LocalValue sprite(Slot(self, GameVar::Sprite));
    // The vertical draw is made first.
    const double y = self->y + CallBuiltin(self, other, Fn::irandom, CallBuiltin(self, other, Fn::sprite_get_height, sprite)).Real() -
                     CallBuiltin(self, other, Fn::sprite_get_yoffset, sprite).Real();
    const double x = self->x + CallBuiltin(self, other, Fn::irandom, CallBuiltin(self, other, Fn::sprite_get_width, sprite)).Real() -
                     CallBuiltin(self, other, Fn::sprite_get_xoffset, sprite).Real();
    CallBuiltin(self, other, Fn::instance_create, x, y, GameObject::Sparkle);
}

// A lit light within a quarter of its scaled sprite width refills the
// countdown; the search runs only when the countdown has nearly run out.
void DetectLight(CInstance* self, CInstance* other) {
    using namespace GameVar;
    if (SlotReal(self, InDarkness) <= 1 + GAME_EPSILON) {
        CInstance* creature = self;
        CInstance* light = self;
        CInstance* caller = other;
        for (WithLoop with(light, caller, GameObject::LightParent); with.Next();) {
            if (!(SlotReal(light, Lit) > 0.5)) continue;
            const double distance =
                CallBuiltin(light, caller, Fn::point_distance, creature->x, creature->y, light->x, light->y).Real();
            const LocalValue lightSprite(Slot(light, LightSprite));
            const double reach =
                CallBuiltin(light, caller, Fn::sprite_get_width, lightSprite).Real() * SlotReal(light, LightScale) / 4;
            if (distance <= reach + GAME_EPSILON) {
                SetSlotReal(creature, InDarkness, 20 + CallBuiltin(light, caller, Fn::random, 40).Real());
                break;
            }
        }
    }
    SetSlotReal(self, InDarkness, SlotReal(self, InDarkness) - 1);
}
}  // namespace

void tsl_Object_Stats_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stats_Step_1", 1);
    using namespace GameVar;
    Event_Inherited(self, other);
    trace.SetLine(2);
    if (Above(SlotReal(self, Invinciblity), 0)) {
        SetSlotReal(self, Invinciblity, SlotReal(self, Invinciblity) - GameSpeed_Get(self, other));
        if (SlotReal(self, Invinciblity) < 0) SetSlotReal(self, Invinciblity, 0);
    }
    trace.SetLine(3);
    static const int32_t ROTATION[] = {CONCache, DEFCache, STRCache, ENGCache, DEXCache, SPDCache, INTCache, CHMCache};
    const double count = SlotReal(self, AttributeRefreshCache) + 1;
    SetSlotReal(self, AttributeRefreshCache, count);
    if (count < 9 - GAME_EPSILON) {
        const int32_t pick = static_cast<int32_t>(count);
        if (Same(count, pick) && pick >= 1) SetSlotReal(self, ROTATION[pick - 1], STAT_CACHE_STALE);
    } else if (count >= CACHE_CYCLE - GAME_EPSILON) {
        SetSlotReal(self, AttributeRefreshCache, 0);
    }
}

void tsl_Object_Stats_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stats_Step_0", 1);
    using namespace GameVar;
    Event_Inherited(self, other);

    // Death: a creature without DestroyAtZero lives on at zero or negative
    // health until its health reaches minus its maximum.
    trace.SetLine(2);
    if (Flag(SlotReal(self, EnergyAsHealth))) {
        if (SlotReal(self, Energy) <= GAME_EPSILON) Destroy(self, other);
    } else {
        if (SlotReal(self, Health) <= -SlotReal(self, HealthMax) + GAME_EPSILON && Flag(SlotReal(self, CanBeDestroyed)))
            Destroy(self, other);
        if (Flag(SlotReal(self, DestroyAtZero)) && SlotReal(self, Health) <= GAME_EPSILON &&
            Flag(SlotReal(self, CanBeDestroyed)))
            Destroy(self, other);
    }
    trace.SetLine(3);
    SetSlotReal(self, CanBeDestroyed, 1);
    trace.SetLine(4);
    if (Flag(SlotReal(self, Summoned))) {
        SetSlotReal(self, ParticleSprite, GameSprite::summon_particle_spr);
        if (SlotReal(self, Health) <= GAME_EPSILON) Destroy(self, other);
    }

    trace.SetLine(5);
    if (Game_Descends(self, other, self->objectIndex, GameObject::Soul))
        Maxima(self, other);
    else
        SetSlotReal(self, HealthMax, SlotReal(self, CON) * 10);

    trace.SetLine(6);
    const double burn = SlotReal(self, BurnTimer);
    if (burn >= 1 - GAME_EPSILON) {
        Damage(self, other, SlotReal(self, Burner), burn);
        SetSlotReal(self, BurnTimer, burn - std::floor(burn));
    }

    trace.SetLine(7);
    SetSlotReal(self, FloorX, std::floor(self->x / 16));
    SetSlotReal(self, FloorY, std::floor(self->y / 16));

    trace.SetLine(8);
    if (!Game_Descends(self, other, self->objectIndex, GameObject::Critter) &&
        !HasBuff(self, other, GameObject::Buff_Float))
        FloorLiquids(self, other);

    trace.SetLine(9);
    if (Flag(SlotReal(self, EnergyAsHealth))) {
        if (Above(SlotReal(self, CON), 0)) {
            SetSlotReal(self, ENG, SlotReal(self, ENG) + 1);
            SetSlotReal(self, CON, SlotReal(self, CON) - 1);
        }
        SetSlotReal(self, CanLvlCON, 0);
    }

    trace.SetLine(10);
    if (Above(SlotReal(self, NaturalArmourMax), 0)) NaturalArmourRegen(self, other);

    trace.SetLine(11);
    if (Flag(SlotReal(self, Sparkles)) && Above(SlotReal(self, InDarkness), 0)) ThrowSparkle(self, other);

    trace.SetLine(12);
    if (Game_Descends(self, other, self->objectIndex, GameObject::Body) ||
        Game_Descends(self, other, self->objectIndex, GameObject::Furniture))
        DetectLight(self, other);
}
