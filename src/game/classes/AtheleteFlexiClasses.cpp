// The two classes that follow "Athlete", and the three Flexi classes that any
// one of two or three basic classes opens.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace ClassRow;

TABLE_SCRIPT(InitClasses_Athelete) {
    using namespace GameSprite;
    ClassEntry_Write(88, {{Name, "Monk"}, {Description, "Specialised in focused punching."}, {Ability1, 254},
                          {Ability2, 255}, {Ability3, 256}, {Tier, 1}, {Prerequisite1, 99}, {IsRace, 0},
                          {IconSprite, monk_icon_spr}});
    ClassEntry_Write(89, {{Name, "Brawler"}, {Description, "Specialised in punching, hard."}, {Ability1, 257},
                          {Ability2, 258}, {Ability3, 259}, {AbilityMaxRank1, 2}, {AbilityMaxRank2, 2},
                          {AbilityMaxRank3, 2}, {Tier, 1}, {Prerequisite1, 99}, {ClassLevelCap, 3}, {IsRace, 0},
                          {IconSprite, brawler_icon_spr}});
}

TABLE_SCRIPT(InitClasses_Flexi) {
    using namespace GameSprite;
    ClassEntry_Write(91, {{Name, "Hunter"}, {Description, "Skillset for hunting and collecting specific body parts."},
                          {Ability1, 146}, {Ability2, 147}, {Ability3, 148}, {Tier, 1}, {Prerequisite1, 93},
                          {Prerequisite2, 92}, {Prerequisite3, 96}, {PrerequisiteMode, 1}, {IsRace, 0},
                          {IconSprite, hunter_icon_spr}});
    ClassEntry_Write(65, {{Name, "Knight"}, {Description, "Defender, but also attacker."}, {Ability1, 149},
                          {Ability2, 150}, {Ability3, 151}, {Tier, 1}, {Prerequisite1, 92}, {Prerequisite2, 100},
                          {PrerequisiteMode, 1}, {IsRace, 0}, {IconSprite, knight_icon_spr}});
    ClassEntry_Write(90, {{Name, "Healer"}, {Description, "Specialises in heal incantations."}, {Ability1, 249},
                          {Ability2, 250}, {Ability3, 251}, {Tier, 1}, {Prerequisite1, 97}, {Prerequisite2, 96},
                          {Prerequisite3, 94}, {PrerequisiteMode, 1}, {IsRace, 0}, {IconSprite, healer_icon_spr}});
}
