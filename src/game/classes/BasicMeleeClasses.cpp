// The nine basic classes, the roots of the class tree that a new character
// starts with, and the four melee classes that follow "Fighter". A basic
// class holds its third ability at rank 1 from the start and can raise the
// first two to rank 2 ("Bard" raises all three), within a cap of 3.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace ClassRow;

namespace {
void Basic(int32_t id, const char* name, const char* description, double selectable, int32_t kit, int32_t a1,
           int32_t a2, int32_t a3, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}});
    if (selectable >= 0) ClassEntry_Write(id, {{Selectable, selectable}});
    ClassEntry_Write(id, {{SetUpScript, kit}, {Ability1, a1}, {Ability2, a2}, {Ability3, a3},
                          {AbilityMaxRank1, 2}, {AbilityMaxRank2, 2}, {AbilityMaxRank3, 0},
                          {AbilityFreeRank3, 1}, {ClassLevelCap, 3}, {IconSprite, icon}});
}

void Melee(int32_t id, const char* name, const char* description, int32_t a1, int32_t a2, int32_t a3, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Ability1, a1}, {Ability2, a2}, {Ability3, a3},
                          {Tier, 1}, {Prerequisite1, 92}, {IsRace, 0}, {IconSprite, icon}});
}
}  // namespace

TABLE_SCRIPT(InitClasses_Basic) {
    using namespace GameScript;
    using namespace GameSprite;
    Basic(92, "Fighter", "A basic training in melee combat.", 1, SetUp_Swordsman, 119, 120, 121, fighter_icon_spr);
    Basic(93, "Archer", "A basic knowledge of and training in archery.", 1, SetUp_Bowman, 122, 123, 124,
          bowman_icon_spr);
    Basic(94, "Scholar", "A basic knowledge of complex energy devices.", 1, SetUp_Scholar, 125, 126, 127,
          scholar_icon_spr);
    Basic(95, "Caster", "A basic training in memorising incantations and manipulating energies.", 1, SetUp_Caster, 128,
          129, 130, caster_icon_spr);
    // The bard's third song is bought like the other two.
    ClassEntry_Write(97, {{Name, "Bard"}, {Description, "A basic training in vocal manipulation."}, {Selectable, 1},
                          {SetUpScript, SetUp_Bard}, {Ability1, 131}, {Ability2, 132}, {Ability3, 133},
                          {AbilityMaxRank1, 2}, {AbilityMaxRank2, 2}, {AbilityMaxRank3, 2}, {ClassLevelCap, 3},
                          {IconSprite, bard_icon_spr}});
    Basic(98, "Leader", "A basic training command and orders.", 1, SetUp_Leader, 134, 135, 136, leader_icon_spr);
    Basic(96, "Craftsman", "A basic experience in handi crafts.", 1, SetUp_Craftsman, 138, 139, 137,
          craftsman_icon_spr);
    Basic(100, "ShieldMstr", "A basic training in shields.", -1, SetUp_Blocker, 141, 142, 140,
          shieldmaster_icon_spr);
    Basic(99, "Athlete", "A basic training in fitness and body.", -1, SetUp_Athelete, 145, 144, 143, athlete_icon_spr);
}

TABLE_SCRIPT(InitClasses_Melee) {
    using namespace GameSprite;
    Melee(61, "Highlander", "A heavy hitter and 2 handed sword specialist.", 152, 153, 154, highlander_icon_spr);
    Melee(62, "Fencer", "Proper knowledge of sword fighting.", 155, 156, 157, fencer_icon_spr);
    Melee(63, "Berserker", "Specialises in swords, rage and insanity.", 158, 159, 160, beserker_icon_spr);
    Melee(64, "MnstrSlayr", "Specialises in killing and hunting monsters.", 161, 162, 163, monster_slayer_icon_spr);
}
