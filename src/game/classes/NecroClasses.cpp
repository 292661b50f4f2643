// The Necro class line: three ranks, each requiring the one before, whose
// scripts also write the line's nine abilities into the ability table over
// the defaults the ability driver wrote first.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace AbilityRow;

namespace {
constexpr const char* INCANTATION = "incantation";

// An incantation of the line: icon image, number, script, AI script, cooldown.
void Incantation(int32_t id, const char* name, const char* description, const char* rank1, const char* rank2,
                 const char* rank3, int32_t image, int32_t script, int32_t ai) {
    AbilityEntry_Write(id, {{AbilityName, name}, {AbilityDescription, description}, {RankText1, rank1},
                            {RankText2, rank2}, {RankText3, rank3}, {IconSprite, GameSprite::necro_abilities_spr},
                            {IconFrame, image}, {UseScript, script}, {AIScript, ai}, {CooldownTime, 60},
                            {CooldownTag, INCANTATION}, {IsIncantation, 1}});
}
}  // namespace

TABLE_SCRIPT(InitClass_NecroRank1) {
    using namespace GameScript;
    Incantation(207, "Imbue: Corpse",
                "Imbues nearby corpses (from creatures that died lately) with energy, animating each one as undead "
                "that fight for you.#Costs energy to cast.",
                "", "Corpses may become dominated upon animation, depending on caster's INT.",
                "This incantation now gives a buff that animates nearby allies upon death, including the caster.", 0,
                Incantation_ImbueCorpse, AI_Never);
    AbilityEntry_Write(207, {{SpellIconFrame, 21}});
    Incantation(208, "Explode Corpse",
                "Explodes nearby corpses for damage equal to their CON, harming everything near them.#Corpses that "
                "have been animated explode with twice the force.#Costs energy.",
                "", "Gibs from the corpse fly out and damage surviving enemies.",
                "Exploded corpses no longer leave gibs behind: instead, their energy is released, restoring energy to "
                "you and your allies that stand near the corpse when it bursts.",
                1, Incantation_CorpseExplosion, AI_Never);
    Incantation(209, "Dominate",
                "Break nearby enemies' will with a wave of pure energy. Enemies of lower INT than yours become weak "
                "and hesitant.",
                "Chance to stun the enemy based on their INT.", "Chance to permanantly reduce the enemies' INT to 0.",
                "Succesfully dominated enemies now come under your control.", 2, Incantation_Dominate, AI_Never);
    AbilityEntry_Write(209, {{SpellIconFrame, 23}});
}

TABLE_SCRIPT(InitClass_NecroRank2) {
    using namespace GameScript;
    Incantation(210, "Imbue: Skeleton",
                "Imbues a skeleton or a pile of bones with energy, raising it as an undead skeleton that follows "
                "you.#Skeletons are tougher than corpses, take less damage from projectiles and don't rot away.",
                "This incantation drains all of your energy and grants a skeleton more health equal to the energy "
                "drained.",
                "Skeletons imbued now gain a buff that grants them ENG equal to your INT.",
                "Skeletons now start with 200% energy.", 3, Incantation_ImbueSkeleton, AI_Never);
    AbilityEntry_Write(210, {{SpellIconFrame, 24}});
    AbilityEntry_Write(211, {{AbilityName, "Rip Bone"},
                             {AbilityDescription,
                              "Rips a bone from a nearby corpse or skeleton and throws it at the nearest enemy.#The "
                              "bone lodges in the enemy and slows them down until it breaks.#Has a long cooldown, but "
                              "bones hit hard and can stun weak foes."},
                             {RankText1, ""},
                             {RankText2, "Upon breaking, the bone fires shards at the enemy who broke it."},
                             {RankText3,
                              "If there are no corpses or skeletons near, the bone is ripped from your own body, "
                              "costing you health equal to that damage."},
                             {IconSprite, GameSprite::necro_abilities_spr}, {IconFrame, 4},
                             {UseScript, Ability_RipBone}, {AIScript, AI_CanSeeTarget}, {CooldownTime, 300},
                             {CooldownTag, "rip_bone"}});
    AbilityEntry_Write(212, {{AbilityName, "Calcium Collector"},
                             {AbilityDescription,
                              "Tear apart a nearby corpse or skeleton, collecting its calcium. Heals allied skeletons "
                              "near you by an amount equal to the CON of the torn creature."},
                             {RankText1, ""},
                             {RankText2,
                              "This ability now fortifies and strengthens allied skeletons if they are at max health "
                              "already."},
                             {RankText3,
                              "This ability can now also be used on allied skeletons, tearing them apart to heal "
                              "every other allied skeleton around you in full."},
                             {IconSprite, GameSprite::necro_abilities_spr}, {IconFrame, 5},
                             {UseScript, Ability_CalciumCollector}, {AIScript, AI_CanSeeTarget}, {CooldownTime, 60},
                             {CooldownTag, "rip_and_tear"}});
}

TABLE_SCRIPT(InitClass_NecroRank3) {
    using namespace GameScript;
    AbilityEntry_Write(213, {{AbilityName, "Imbue: Soul"},
                             {AbilityDescription,
                              "As a ghost, possess the body of a nearby corpse or skeleton and take control of "
                              "it.#When possessing a body you use its stats and abilities, and leave it when it dies."},
                             {RankText1, ""},
                             {RankText2, "This skill can now be used to leave your body as a ghost."},
                             {RankText3,
                              "This skill can be used to possess living creatures as well, provided their INT is "
                              "lower than yours when you cast."},
                             {IconSprite, GameSprite::necro_abilities_spr}, {IconFrame, 8},
                             {UseScript, Ability_Possess}});
    AbilityEntry_Write(216, {{AbilityName, "Afterlife"},
                             {AbilityDescription, "Everything around you is subjected to undeath."},
                             {RankText1, "Living creatures that die around you are raised as allied corpses."},
                             {RankText2, "Corpses and wights that die around you are raised as allied skeletons."},
                             {RankText3, "Skeletons that die around you come back as ghosts."},
                             {RankText4, "You transform into a Lich."},
                             {IconSprite, GameSprite::necromancy_icon_spr}, {IconFrame, -4},
                             {UseScript, Passive_Afterlife}, {IsPassive, 1}});
    Incantation(215, "Soul Steal",
                "Drain energy from nearby ghosts and spirits, consuming them and adding their energy to your own "
                "pool.",
                "",
                "Consuming a ghost provide a short lasting buff that increases your INT by an amount equal to the INT "
                "of the ghost eaten.",
                "You incorporate consumed ghosts into your own soul, permanently raising your maximum energy by one "
                "apiece.",
                7, Incantation_SoulStealer, AI_CanSeeTarget);
    AbilityEntry_Write(215, {{SpellIconFrame, 22}, {TargetMode, 1}});
}

TABLE_SCRIPT(InitClass_Necro) {
    for (int32_t rank : {GameScript::InitClass_NecroRank1, GameScript::InitClass_NecroRank2,
                         GameScript::InitClass_NecroRank3})
        CallScript(self, other, rank);
    ClassEntry_Write(79, {{ClassRow::Name, "Necro"}, {ClassRow::Description, "A raiser of corpses and morbid curiosities."},
                          {ClassRow::Ability1, 207}, {ClassRow::Ability2, 208}, {ClassRow::Ability3, 209}, {ClassRow::Tier, 1}, {ClassRow::Prerequisite1, 94},
                          {ClassRow::Prerequisite2, 98}, {ClassRow::PrerequisiteMode, 1}, {ClassRow::IsRace, 0},
                          {ClassRow::IconSprite, GameSprite::necro_icon_spr}});
    ClassEntry_Write(57, {{ClassRow::Name, "Necro II"}, {ClassRow::Description, "Raiser of skull and bone"}, {ClassRow::BaseId, 79}, {ClassRow::Ability1, 210},
                          {ClassRow::Ability2, 211}, {ClassRow::Ability3, 212}, {ClassRow::Tier, 2}, {ClassRow::Prerequisite1, 79}, {ClassRow::IsRace, 0},
                          {ClassRow::IconSprite, GameSprite::necro_icon_spr}, {ClassRow::IconFrame, 1}});
    ClassEntry_Write(56, {{ClassRow::Name, "Necro III"}, {ClassRow::Description, "Defeated death and more."}, {ClassRow::BaseId, 79},
                          {ClassRow::Ability1, 213}, {ClassRow::Ability2, 216}, {ClassRow::Ability3, 215}, {ClassRow::AbilityMaxRank2, 4}, {ClassRow::Tier, 3},
                          {ClassRow::Prerequisite1, 57}, {ClassRow::IsRace, 0}, {ClassRow::IconSprite, GameSprite::necro_icon_spr},
                          {ClassRow::IconFrame, 2}});
}
