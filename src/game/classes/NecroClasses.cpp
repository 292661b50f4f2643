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
                "Imbues nearby corpses (from any creature) with energy, raising them as allies that fight for you "
                "until their borrowed energy runs dry.",
                "", "Corpses may become dominated upon animation, depending on caster's INT.",
                "This incantation now gives a buff that animates nearby allies upon death, including the caster.", 0,
                Incantation_ImbueCorpse, AI_Never);
    AbilityEntry_Write(207, {{SpellIconFrame, 21}});
    Incantation(208, "Explode Corpse",
                "Explodes nearby corpses for damage based on their CON, hurting every enemy caught in the blast and "
                "leaving nothing behind but a stain and a bad smell.",
                "", "Gibs from the corpse fly out and damage surviving enemies.",
                "Exploded corpses no longer vanish: they are left behind as fresh corpses, ready to be raised or "
                "exploded all over again by the caster.",
                1, Incantation_CorpseExplosion, AI_Never);
    Incantation(209, "Dominate",
                "Break nearby enemies' will with a surge of energy, shaking their confidence in their own minds.",
                "Chance to stun the enemy based on their INT.", "Chance to permanantly reduce the enemies' INT to 0.",
                "Succesfully dominated enemies now come under your control.", 2, Incantation_Dominate, AI_Never);
    AbilityEntry_Write(209, {{SpellIconFrame, 23}});
}

TABLE_SCRIPT(InitClass_NecroRank2) {
    using namespace GameScript;
    Incantation(210, "Imbue: Skeleton",
                "Imbues a skeleton or a pile of bones with energy, raising it as an ally. Skeletons are tougher than "
                "corpses and do not rot, but they need bones to stand on.",
                "This incantation drains all of the caster's remaining energy into the skeleton it raises.",
                "Skeletons imbued now gain a buff that grants them ENG equal to your INT.",
                "Skeletons now start with 200% energy.", 3, Incantation_ImbueSkeleton, AI_Never);
    AbilityEntry_Write(210, {{SpellIconFrame, 24}});
    AbilityEntry_Write(211, {{AbilityName, "Rip Bone"},
                             {AbilityDescription,
                              "Rips a bone from a nearby corpse or skeleton and hands it to you as a weapon to swing "
                              "or throw. The bone is brittle and breaks after a few hits, but there are always more."},
                             {RankText1, ""},
                             {RankText2, "Upon breaking, the bone fires shards at the enemy who broke it."},
                             {RankText3,
                              "If there are no corpses or skeletons nearby, the bone is ripped from your own body at "
                              "the cost of some of your health."},
                             {IconSprite, GameSprite::necro_abilities_spr}, {IconFrame, 4},
                             {UseScript, Ability_RipBone}, {AIScript, AI_CanSeeTarget}, {CooldownTime, 300},
                             {CooldownTag, "rip_bone"}});
    AbilityEntry_Write(212, {{AbilityName, "Calcium Collector"},
                             {AbilityDescription,
                              "Tear apart a nearby skeleton and take its bones for yourself, healing your own "
                              "skeleton's cracks with the calcium collected."},
                             {RankText1, ""},
                             {RankText2,
                              "This ability now fortifies and strengthens allied skeletons if they are at max health "
                              "already."},
                             {RankText3,
                              "This ability can now be used on living creatures, pulling the bones straight out of "
                              "them, if their CON is lower than yours."},
                             {IconSprite, GameSprite::necro_abilities_spr}, {IconFrame, 5},
                             {UseScript, Ability_CalciumCollector}, {AIScript, AI_CanSeeTarget}, {CooldownTime, 60},
                             {CooldownTag, "rip_and_tear"}});
}

TABLE_SCRIPT(InitClass_NecroRank3) {
    using namespace GameScript;
    AbilityEntry_Write(213, {{AbilityName, "Imbue: Soul"},
                             {AbilityDescription,
                              "As a ghost, possess the body of a nearby creature whose energy is lower than yours and "
                              "make it your own, taking its limbs, its abilities and its items."},
                             {RankText1, ""},
                             {RankText2, "This skill can now be used to leave your body as a ghost."},
                             {RankText3,
                              "This skill can be used on allied undead without a fight, and the possessed body keeps "
                              "its health when you leave it."},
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
                "Drain energy from nearby ghosts and spirits, consuming them whole and adding what is left to your "
                "own.",
                "",
                "Consuming a ghost provides a buff that raises your INT for a while, stacking with every ghost "
                "consumed this way.",
                "You incorporate consumed ghosts into yourself, and they fight for you as orbs that circle around "
                "you.",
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
