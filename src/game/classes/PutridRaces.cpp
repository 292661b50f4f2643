// The putrid races. "Slimegirl" hangs under "Slime", which may transform;
// "Inhuman" takes five attributes from "Dwarf" as they stand when it runs.
#include "game/GameCode.h"
#include "game/classes/RaceEntry.h"

using namespace ClassRow;
using namespace GameScript;
using namespace GameSprite;

TABLE_SCRIPT(InitRace_Slime) {
    RaceEntry_Write(30, "Slime", "A simple acidic creature", slime_spr, SetUp_Slime, 27, 26, 28);
    ClassEntry_Write(30, {{Selectable, 1}, {AbilityMaxRank1, 2}, {AbilityMaxRank2, 2}, {AbilityMaxRank3, 2},
                          {ClassLevelCap, 6}, {CanTransform, 1}, {RaceTokenCost, 20}, {Diet, 1}});
    RaceEntry_Attributes(30, 7, 0, 3, 3, 3, 0, 0, 0);
    ClassEntry_Write(30, {{LvlCON, 3}, {AttributePointsPerLevel, 1},
                          {Essay, "Slimes are a species of living acid, formless and hungry, that creep through all "
                                  "the damp places of the world eating anything they can dissolve. A slime has no "
                                  "bones, no organs and no mind to speak of, yet it learns and it grows. Large slimes "
                                  "split into smaller ones, and a slime that eats enough can one day take on a shape "
                                  "of its own. They can be slammed against a wall and slide back down, and they will "
                                  "eat anything, the wall, the adventurer, and whatever they carry."}});
}

TABLE_SCRIPT(InitRace_SlimeGirl) {
    RaceEntry_Write(34, "Slimegirl", "A slightly less simple acidic creature", slime_girl_spr, SetUp_SlimeGirl, 30, 29,
                    31);
    ClassEntry_Write(34, {{BaseId, 30}, {KinRace, 30}, {AbilityMaxRank1, 1}, {AbilityMaxRank2, 1},
                          {AbilityMaxRank3, 1}, {Tier, 1}, {Prerequisite1, 30}, {ClassLevelCap, 3}, {Diet, 1},
                          {LvlCON, 0}, {AttributePointsPerLevel, 1}});
}

TABLE_SCRIPT(InitRace_Visic) {
    RaceEntry_Write(7, "Visic", "A large bloated creature, constantly spewing and leaking liquids", visic_spr,
                    SetUp_Visic, 50, 51, 52);
    ClassEntry_Write(7, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 2}});
    RaceEntry_Attributes(7, 7, 3, 3, 5, 2, 2, 3, 0);
    ClassEntry_Write(7, {{Essay, "The Visic are gross bloated creatures that leak, spew and dribble wherever they go. "
                                 "Their great sacs are full of liquids that no alchemist wants to name, and they "
                                 "spill them freely on friends and foes alike. Most races avoid them, and the visic "
                                 "hardly notice."}});
}

TABLE_SCRIPT(InitRace_Inhuman) {
    RaceEntry_Write(23, "Inhuman", "A failed experiment that refuses to die", inhuman_spr, SetUp_Inhuman, 56, 57, 58);
    ClassEntry_Write(23, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 2}, {BaseCON, 5}, {BaseDEF, 3}});
    // STR, ENG, DEX, SPD and INT as the dwarf has them now.
    for (int32_t row = BaseSTR; row <= BaseINT; ++row)
        SetClassData(row, 23, LocalValue(Element(ClassData(), row, 2)));
    ClassEntry_Write(23, {{BaseCHM, 1},
                          {Essay, "Inhumans, their name describes them well, are what is left when an experiment goes "
                                  "wrong and refuses to die. They were once human, or something close to it, before "
                                  "they were cut apart and stitched back together by people who did not care what "
                                  "came out. Inhumans chase death as eagerly as humans chase prey, and they set fire "
                                  "to life itself. They are as strong as a dwarf, but no one knows whose parts they "
                                  "are made of, and it is held polite not to ask them about it."}});
}

TABLE_SCRIPT(InitRace_Gloomp) {
    RaceEntry_Write(24, "Gloomp", "Short, stout, stinky creature", gloomp_spr, SetUp_Gloomp, 77, 78, 79);
    ClassEntry_Write(24, {{Selectable, 1}, {KinRace, 23}, {RaceTokenCost, 10}, {Diet, 2}});
    RaceEntry_Attributes(24, 3, 1, 1, 2, 1, 1, 5, 1);
    ClassEntry_Write(24, {{Essay, "No one is really sure what a gloomp is for. They are short, stout, and stinky, and "
                                  "their bodies are so useless that gloomps barely bother to move them. Yet a gloomp "
                                  "fills the room the moment it enters, with its presence, its silence, and most of "
                                  "all its smell. Gloomps are distant kin of the inhumans, or so the inhumans claim "
                                  "when they want to insult one another. Gloomps themselves say nothing, and let the "
                                  "smell speak for them."}});
}

TABLE_SCRIPT(InitRace_Bogrisen) {
    RaceEntry_Write(6, "Bogrisen", "A monster risen from the mud", bogrisen_spr, SetUp_Bogrisen, 83, 84, 85);
    ClassEntry_Write(6, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 0}});
    RaceEntry_Attributes(6, 5, 1, 5, 5, 0, 0, 1, 1);
    ClassEntry_Write(6, {{AttributePointsPerLevel, 1},
                         {Essay, "Not much is known of the bogrisen, for few who meet one live long enough to "
                                 "describe it. They rise from bogs and mud pits as hulking masses of muck and rotting "
                                 "plants, with moss growing wherever it can find a grip. A bogrisen does not eat nor "
                                 "sleep. It simply grows, very slowly, until it is large enough to swallow whatever "
                                 "wanders into its marsh."}});
}

TABLE_SCRIPT(InitRace_Mifman) {
    RaceEntry_Write(16, "Mifman", "A naturally formed golem, some moss grows on it's back", mifman_spr, SetUp_Mifman, 92,
                    93, 94);
    ClassEntry_Write(16, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 0}});
    RaceEntry_Attributes(16, 7, 5, 7, 5, 2, 2, 3, 5);
    ClassEntry_Write(16, {{AttributePointsPerLevel, 2},
                          {Essay, "Mifmen are often found along rivers and creeks, where the water has shaped their "
                                  "stony bodies over the centuries. They are golems that no one built: the land "
                                  "formed them of rock, clay and moss, and they woke up one day with a purpose. Each "
                                  "mifman carves a creek, fills a lake or guides rivers, and will work at it for a "
                                  "thousand years without complaint. They are patient, strong and quite immovable, "
                                  "and some green moss always manages to grow on their backs over time."}});
}

TABLE_SCRIPT(InitRace_EMPU) {
    RaceEntry_Write(28, "E.M.P.U.", "Energy Management & Protection Unit", EMPU_spr, SetUp_EMPU, 101, 102, 103);
    ClassEntry_Write(28, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 0}});
    RaceEntry_Attributes(28, 7, 5, 5, 7, 2, 3, 5, 3);
    ClassEntry_Write(28, {{Essay, "The records indicate there was once a factory that built Energy Management & "
                                  "Protection Units. Nobody knows who ordered them, or for whom."}});
}

TABLE_SCRIPT(InitPutridRaces) {
    for (int32_t script : {InitRace_Slime, InitRace_SlimeGirl, InitRace_Visic, InitRace_Inhuman, InitRace_Gloomp,
                           InitRace_Bogrisen, InitRace_Mifman, InitRace_EMPU})
        CallScript(self, other, script);
}
