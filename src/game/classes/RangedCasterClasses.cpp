// The Ranged classes, which follow "Archer", and the Caster classes, which
// follow "Caster"; "Solar", "Lunar" and "Stellar" are the second tier of the
// "Shiner" line and share its BaseId, so a creature holds only one of them.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace ClassRow;

namespace {
void Ranged(int32_t id, const char* name, const char* description, int32_t a1, int32_t a2, int32_t a3, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Ability1, a1}, {Ability2, a2}, {Ability3, a3},
                          {Tier, 1}, {Prerequisite1, 93}, {IsRace, 0}, {IconSprite, icon}});
}
void Caster(int32_t id, const char* name, const char* description, int32_t a1, int32_t a2, int32_t a3, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Ability1, a1}, {Ability2, a2}, {Ability3, a3},
                          {Tier, 1}, {Prerequisite1, 95}, {IconSprite, icon}});
}
// A rank of the "Shiner" line: tier 2 under "Shiner", ranks 2, cap 3.
void Shiner(int32_t id, const char* name, const char* description, int32_t baseId, int32_t tier, int32_t a1,
            int32_t a2, int32_t a3, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}});
    if (baseId >= 0) ClassEntry_Write(id, {{BaseId, baseId}});
    ClassEntry_Write(id, {{Ability1, a1}, {Ability2, a2}, {Ability3, a3}, {AbilityMaxRank1, 2}, {AbilityMaxRank2, 2},
                          {AbilityMaxRank3, 2}, {Tier, tier}, {Prerequisite1, baseId >= 0 ? 70 : 95},
                          {ClassLevelCap, 3}, {IconSprite, icon}});
}
}  // namespace

TABLE_SCRIPT(InitClasses_Ranged) {
    using namespace GameSprite;
    Ranged(66, "Sniper", "Specialises in dealing high damage to unsuspecting targets.", 164, 165, 166, sniper_icon_spr);
    Ranged(67, "Ranger", "Specialises in making each shot count.", 167, 168, 169, ranger_icon_spr);
    Ranged(68, "Fletcher", "Expertise in crafting arrows.", 170, 171, 172, fletcher_icon_spr);
    Ranged(69, "Grappler", "Specialises in tying enemies down.", 173, 174, 175, grappler_icon_spr);
    ClassEntry_Write(69, {{Prerequisite2, 92}, {PrerequisiteMode, 1}});
    // The only class with a negative tier; it needs both "Archer" and "Caster".
    ClassEntry_Write(55, {{Name, "WrpArcher"}, {Description, "Specialises in imbuing arrows with energy."},
                          {Ability1, 178}, {Ability2, 177}, {Ability3, 176}, {Tier, -2}, {Prerequisite1, 93},
                          {Prerequisite2, 95}, {IsRace, 0}, {IconSprite, magiarcher_icon_spr}});
}

TABLE_SCRIPT(InitClasses_Caster) {
    using namespace GameSprite;
    Shiner(70, "Shiner", "Specialises in turning energy into blinding light.", -1, 1, 179, 180, 181, light_icon_spr);
    Shiner(58, "Solar", "A basic knowledge of wielding solar power.", 70, 2, 236, 235, 234, sun_icon_spr);
    Shiner(59, "Lunar", "A basic knowledge of wielding lunar power.", 70, 2, 239, 238, 237, moon_icon_spr);
    Shiner(60, "Stellar", "A basic knowledge of wielding star power.", 70, 2, 240, 241, 242, star_icon_spr);
    Caster(71, "Pyro", "Specialises in setting everything and everyone alight.", 182, 183, 184, pyro_icon_spr);
    Caster(72, "Warper", "Specialises in moving things, VERY quickly.", 185, 186, 187, mind_icon_spr);
    Caster(73, "BldWeavr", "Does not specialise in sucking blood.", 188, 189, 190, blood_icon_spr);
    ClassEntry_Write(73, {{Prerequisite2, 10}, {PrerequisiteMode, 1}});  // or the race "Bld. Fallen"
    Caster(74, "Viler", "Specialises in poisons and poisoning.", 191, 192, 193, viler_icon_spr);
    Caster(75, "WindWader", "Specialises in air manipulation.", 195, 196, 197, wind_icon_spr);
}
