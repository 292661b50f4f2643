// The undead races, which are not offered at character creation and carry
// an icon instead of a body sprite. Each script also writes its race's three
// abilities into the ability table, over the defaults written before.
#include "game/GameCode.h"
#include "game/classes/RaceEntry.h"

namespace {
constexpr const char* DASH_DESCRIPTION =
    "Dash Attack: This skill dashes you forwards a short distance, damaging and knocking back those you hit.";

void Undead(int32_t id, const char* name, const char* description, int32_t setUp, int32_t prerequisite, int32_t frame,
            int32_t icon) {
    using namespace ClassRow;
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Selectable, 0}});
    if (setUp >= 0) ClassEntry_Write(id, {{SetUpScript, setUp}});
    if (prerequisite > 0) ClassEntry_Write(id, {{Prerequisite1, prerequisite}});
    ClassEntry_Write(id, {{IsRace, 1}, {IconSprite, icon}, {IconFrame, frame}});
}

// Abilities and their ranks; a cap below 0 is not written.
void Ranks(int32_t id, int32_t a1, int32_t a2, int32_t a3, double max, double cap) {
    using namespace ClassRow;
    ClassEntry_Write(id, {{Ability1, a1}, {Ability2, a2}, {Ability3, a3}, {AbilityMaxRank1, max},
                          {AbilityMaxRank2, max}, {AbilityMaxRank3, max}, {AbilityFreeRank1, 1},
                          {AbilityFreeRank2, 1}, {AbilityFreeRank3, 1}});
    if (cap >= 0) ClassEntry_Write(id, {{ClassLevelCap, cap}});
}

void Passive(int32_t id, const char* name, const char* description, int32_t sprite, int32_t frame, int32_t script) {
    using namespace AbilityRow;
    AbilityEntry_Write(id, {{AbilityName, name}, {AbilityDescription, description}, {IconSprite, sprite},
                            {IconFrame, frame}, {UseScript, script}, {IsPassive, 1}});
}
}  // namespace

using namespace GameScript;
using namespace GameSprite;

TABLE_SCRIPT(InitRace_Corpse) {
    Undead(36, "Corpse", "A corpse filled with energy to the point of animation.", -1, 0, 8, race_icon_spr);
    ClassEntry_Write(36, {{ClassRow::CanTransform, 1}});
    Ranks(36, 1, 2, 3, 2, 6);
    Passive(1, "Grave Shock",
            "Suffering from the shock of coming back from their grave, movement speed is halved and energy cannot be "
            "regenerated while hunger is below half.",
            corpse_abilities_spr, 0, Passive_GraveShock);
    AbilityEntry_Write(1, {{AbilityRow::RankText2, "Movement speed is no longer halved."}});
    AbilityEntry_Write(2, {{AbilityRow::AbilityName, "Grave Digger"}, {AbilityRow::AbilityDescription, DASH_DESCRIPTION},
                           {AbilityRow::RankText2, "Dash range increased to 200%."},
                           {AbilityRow::IconSprite, corpse_abilities_spr}, {AbilityRow::IconFrame, 1},
                           {AbilityRow::UseScript, Ability_Dash}, {AbilityRow::AIScript, AI_CanSeeTarget},
                           {AbilityRow::CooldownTime, 120}, {AbilityRow::CooldownTag, "dash"}});
    AbilityEntry_Write(3, {{AbilityRow::AbilityName, "Grave Hunger"},
                           {AbilityRow::AbilityDescription, "Consume the nearest corpse, gain hunger equal to it's CON."},
                           {AbilityRow::RankText2, "Also heal equal to it's CON."},
                           {AbilityRow::IconSprite, corpse_abilities_spr}, {AbilityRow::IconFrame, 2},
                           {AbilityRow::UseScript, Ability_GraveHunger}});
}

TABLE_SCRIPT(InitRace_Wight) {
    Undead(37, "Wight", "A living corpse.", SetUp_Wight, 36, 22, race_icon_spr);
    ClassEntry_Write(37, {{ClassRow::AttributePointsPerLevel, 2}});
    Ranks(37, 4, 6, 5, 3, 9);
    Passive(4, "Half Living",
            "Suffering from the shock of coming back from their grave, only 2 points are gained upon levelling up "
            "instead of the usual 3.",
            corpse_abilities_spr, 3, Passive_GraveShock);
    AbilityEntry_Write(4, {{AbilityRow::RankText3, "Now gain 3 points upon leveling up."}});
    AbilityEntry_Write(6, {{AbilityRow::AbilityName, "Tomb Quake"}, {AbilityRow::AbilityDescription, DASH_DESCRIPTION},
                           {AbilityRow::RankText3, "Sends out a quake when the dash ends, dealing 100% CON damage."},
                           {AbilityRow::IconSprite, corpse_abilities_spr}, {AbilityRow::IconFrame, 4},
                           {AbilityRow::UseScript, Ability_Dash}, {AbilityRow::AIScript, AI_CanSeeTarget},
                           {AbilityRow::CooldownTime, 120}, {AbilityRow::CooldownTag, "dash"}});
    AbilityEntry_Write(5, {{AbilityRow::AbilityName, "Tomb Raider"},
                           {AbilityRow::AbilityDescription,
                            "Consume the nearest corpse, heal and gain hunger equal to it's CON."},
                           {AbilityRow::RankText3, "Gain 1 CON if it's CON is larger than yours."},
                           {AbilityRow::IconSprite, corpse_abilities_spr}, {AbilityRow::IconFrame, 5},
                           {AbilityRow::UseScript, Ability_GraveHunger}});
}

TABLE_SCRIPT(InitRace_Skeleton) {
    Undead(38, "Skeleton", "A skeleton filled with energy to the point of animation.", -1, 0, 9, race_icon_spr);
    Ranks(38, 7, 8, 9, 2, 6);
    Passive(7, "Cold Stare", "Max health is gained from DEF instead of CON.#Only 2 stat points gained on level up.",
            skeleton_abilities_spr, 0, Passive_ColdStare);
    AbilityEntry_Write(7, {{AbilityRow::RankText2, "CON is transformed into DEF."}});
    Passive(8, "Cold Bones", "Take 50% reduced damage from projectiles.", skeleton_abilities_spr, 1, Passive_Blank);
    AbilityEntry_Write(8, {{AbilityRow::RankText2,
                            "Projectiles now have a chance to miss based on DEF. Max miss chance is 80% at 80 DEF."}});
    Passive(9, "Cold Aura", "Nearby enemies are prevented from generating energy, and lose energy when you do.",
            skeleton_abilities_spr, 2, Passive_ColdAura);
    AbilityEntry_Write(9, {{AbilityRow::RankText2, "You gain energy equal to any energy lost by nearby enemies."}});
}

TABLE_SCRIPT(InitRace_Ghost) {
    Undead(41, "Ghost", "A memory of someone who has passed, an incantation holding their energy together.", -1, 0, 10,
           race_icon_spr);
    ClassEntry_Write(41, {{ClassRow::AttributePointsPerLevel, 1}});
    Ranks(41, 11, 12, 10, 1, -1);
    Passive(11, "Fading Memory", "Made completely of energy, any CON gained is converted to ENG.", ghost_abilities_spr,
            1, Passive_FadingMemory);
    Passive(12, "Soul Burn",
            "Passively create orbs of soul fire around you every few seconds. The orbs circle you and burn any enemy "
            "that touches them, draining some of their energy.",
            ghost_abilities_spr, 2, Passive_SoulBurn);
    AbilityEntry_Write(12, {{AbilityRow::CooldownTime, 60}, {AbilityRow::CooldownTag, "soul_orbs"}});
    Passive(10, "Boo", "Stun and gain energy from enemies when energy is drained from them.", ghost_abilities_spr, 0,
            Passive_Blank);
}

TABLE_SCRIPT(InitRace_Lich) {
    Undead(39, "Lich", "A being that is undying so long as their phylactery is intact.", -1, 0, 0, lich_icon_spr);
    Ranks(39, 13, 14, 15, 1, 0);
    Undead(40, "Reforming Lich", "A lich reforming due to their phylactery.", -1, 0, 1, lich_icon_spr);
    ClassEntry_Write(40, {{ClassRow::Ability1, 15}, {ClassRow::Ability2, 0}, {ClassRow::Ability3, 0},
                          {ClassRow::AbilityMaxRank1, 1}, {ClassRow::AbilityMaxRank2, 0},
                          {ClassRow::AbilityMaxRank3, 0}, {ClassRow::AbilityFreeRank1, 1},
                          {ClassRow::AbilityFreeRank2, 0}, {ClassRow::AbilityFreeRank3, 0},
                          {ClassRow::ClassLevelCap, 0}});
    AbilityEntry_Write(13, {{AbilityRow::AbilityName, "Phylactery"},
                            {AbilityRow::AbilityDescription,
                             "Click this ability to create a phylactery at your feet, holding a part of your "
                             "soul.#While the phylactery is intact you cannot truly die.#Only one phylactery may "
                             "exist at any time, and it is fragile."},
                            {AbilityRow::IconSprite, lich_abilities_spr}, {AbilityRow::IconFrame, 0},
                            {AbilityRow::UseScript, Ability_Phylactery}, {AbilityRow::AIScript, AI_Random},
                            {AbilityRow::CooldownTime, 6000}, {AbilityRow::CooldownTag, "phylactery"},
                            {AbilityRow::ClickToUse, 1}});
    Passive(14, "Master of Undeath",
            "Gain majority of the benefits of the undead around you: every allied corpse, skeleton and ghost near you "
            "grants you a small share of its stats.#Undead allies also grow stronger the longer they serve you, and "
            "you may command twice as many of them as others can.#Allied undead never turn on you.",
            lich_abilities_spr, 1, Passive_UndeadMaster);
    Passive(15, "Undying Immortality",
            "As a lich, one cannot truly die while the phylactery is intact. Upon death you become a reforming lich "
            "at the phylactery, and after a while your body reforms with all of its power intact.",
            lich_abilities_spr, 2, Passive_Phylactery);
}

TABLE_SCRIPT(InitUndeadRaces) {
    for (int32_t script : {InitRace_Corpse, InitRace_Wight, InitRace_Skeleton, InitRace_Ghost, InitRace_Lich})
        CallScript(self, other, script);
}
