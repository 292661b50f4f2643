// The Scholar classes (after "Scholar"), the Craftsman classes (after
// "Craftsman") and the Social classes, which rest on "Bard" and "Leader";
// "Priest" and "Cultist" exclude each other.
#include "game/GameCode.h"
#include "game/classes/ClassEntry.h"

using namespace ClassRow;

namespace {
// A class of the line under `prerequisite`; a negative rank or cap is not written.
void Advanced(int32_t id, const char* name, const char* description, int32_t a1, int32_t a2, int32_t a3, double max1,
              double max2, double max3, double free3, int32_t prerequisite, double cap, int32_t icon) {
    ClassEntry_Write(id, {{Name, name}, {Description, description}, {Ability1, a1}, {Ability2, a2}, {Ability3, a3}});
    if (max1 >= 0) ClassEntry_Write(id, {{AbilityMaxRank1, max1}});
    if (max2 >= 0) ClassEntry_Write(id, {{AbilityMaxRank2, max2}});
    if (max3 >= 0) ClassEntry_Write(id, {{AbilityMaxRank3, max3}});
    if (free3 >= 0) ClassEntry_Write(id, {{AbilityFreeRank3, free3}});
    ClassEntry_Write(id, {{Tier, 1}, {Prerequisite1, prerequisite}});
    if (cap >= 0) ClassEntry_Write(id, {{ClassLevelCap, cap}});
    ClassEntry_Write(id, {{IsRace, 0}, {IconSprite, icon}});
}
}  // namespace

TABLE_SCRIPT(InitClasses_Scholar) {
    using namespace GameSprite;
    Advanced(76, "Artificr", "Specialises in creating enchanted crafts.", 200, 199, 198, -1, 2, 1, 1, 94, 3,
             artificer_icon_spr);
    Advanced(77, "Scribe", "Knowledge of writing and copying incantations.", 201, 203, 202, 2, 2, 1, 1, 94, 3,
             scribe_icon_spr);
    Advanced(78, "TimeKeepr", "A keeper of time, working tirelessly to repair the fabric of time.", 204, 205, 206, -1,
             -1, -1, -1, 94, -1, timekeeper_icon_spr);
}

TABLE_SCRIPT(InitClasses_Craftsman) {
    using namespace GameSprite;
    Advanced(80, "Cook", "Specialises in cooking and sampling foods.", 217, 219, 218, -1, 2, 1, 1, 96, 3,
             cook_icon_spr);
    Advanced(81, "Blacksmith", "Basic training in smithing, mining and forging.", 226, 228, 220, 2, -1, 1, 1, 96, 3,
             mechsmith_icon_spr);
    Advanced(82, "Herbalist", "Basic knowledge in the collecting of herbs and creation of spices.", 223, 225, 224, 2,
             -1, 1, 1, 96, 3, herbalist_icon_spr);
}

TABLE_SCRIPT(InitClasses_Social) {
    using namespace GameSprite;
    Advanced(83, "Priest", "A preacher of the Lord's word.#Class incompatible with cultist.", 229, 230, 231, -1, -1, -1,
             -1, 97, -1, priest_icon_spr);
    Advanced(84, "Cultist", "A basic understanding of chants and mind games.#Class incompatible with priest.", 232, 233,
             0, 2, 2, -1, -1, 98, 3, cultist_icon_spr);
    Advanced(85, "Seducer", "A basic understanding of seduction and charm.", 243, 244, 245, -1, -1, -1, -1, 97, -1,
             seducer_icon_spr);
    ClassEntry_Write(85, {{Prerequisite2, 98}, {PrerequisiteMode, 1}});
    Advanced(86, "Summoner", "A basic knowledge of summoning creatures.", 246, 247, 248, -1, -1, -1, -1, 98, -1,
             summoner_icon_spr);
    Advanced(87, "Merchant", "A basic knowledge of trade.", 253, 260, 252, 2, 1, 2, -1, 97, 3, merchant_icon_spr);
    ClassEntry_Write(87, {{Prerequisite2, 98}, {Prerequisite3, 96}, {PrerequisiteMode, 1}});
}
