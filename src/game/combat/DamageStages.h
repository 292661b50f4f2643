// One blow being resolved, and the stages of its resolution that the
// passives, wards, armour, shields and afflictions add. The resolution runs
// them in their fixed order with the struck creature as self; a stage that
// is not linked into the game is skipped and leaves the blow as it found it.
#pragma once

#include "vm/GameApi.h"

struct DamageBlow {
    CInstance* self;   // the struck creature, inside its visit
    CInstance* other;  // the instance that called the resolution
    double attacker;   // an instance id, or noone
    double target;
    double amount;
    LocalValue damageType;
    LocalValue hitKey;
    LocalValue direction;
    LocalValue numberText;
    bool undirected;
    double absorbed;
    bool shieldBlocked;
    // Set by a stage that ends the blow (a dodge): the resolution returns
    // `result` at once.
    bool ended;
    double result;
};

using DamageStage = void (*)(DamageBlow&);

#define DAMAGE_STAGES(X)                                                                              \
    X(DamageStage_LightAndStars)       /* light and star passives */                                  \
    X(DamageStage_WardsAndDodge)       /* conversions, wards, dodge, the iron wreath */               \
    X(DamageStage_Reactions)           /* ambush, turning on the attacker, the moon decoy */          \
    X(DamageStage_Multipliers)         /* hunger, first kill, low health, berserk */                  \
    X(DamageStage_ThornsAndCharms)     /* thorns, light charms, skulls, hatred, the golden helmet */   \
    X(DamageStage_TypeAdjustments)     /* adjustments before the defences */                          \
    X(DamageStage_BonesAndArmourBuffs) /* ripped bones and armour buffs */                            \
    X(DamageStage_EnergyArmour)        /* energy armour and the fire cape */                          \
    X(DamageStage_CapAndShield)        /* the weak fingers cap and the shield block */                \
    X(DamageStage_WornArmour)          /* worn armour and its wear */                                 \
    X(DamageStage_ArmourPool)          /* electricity and light against armour */                     \
    X(DamageStage_NaturalArmour)       /* wet electricity, natural armour, retaliation */             \
    X(DamageStage_AfflictionsA)        /* bleeding, the cold night */

#define DAMAGE_STAGES_AFTER_ABSORBED(X) \
    X(DamageStage_AfflictionsB) /* the attacker's passives and items on a hit, the sacrifice heal */

#define DAMAGE_STAGE_DECLARE(name) __attribute__((weak)) void name(DamageBlow&);
DAMAGE_STAGES(DAMAGE_STAGE_DECLARE)
DAMAGE_STAGES_AFTER_ABSORBED(DAMAGE_STAGE_DECLARE)
#undef DAMAGE_STAGE_DECLARE
