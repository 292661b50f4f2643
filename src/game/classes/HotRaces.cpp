// The hot races. "Geminite" is defined but not offered: its Selectable is
// written 1 and then 0 as its last write.
#include "game/GameCode.h"
#include "game/classes/RaceEntry.h"

using namespace ClassRow;
using namespace GameScript;
using namespace GameSprite;

TABLE_SCRIPT(InitRace_Magnite) {
    RaceEntry_Write(18, "Magnite", "A Magma-borne creature", magnite_spr, SetUp_Magnite, 34, 32, 33);
    ClassEntry_Write(18, {{Selectable, 1}, {KinRace, 16}, {RaceTokenCost, 5}, {Diet, 0}});
    RaceEntry_Attributes(18, 7, 5, 7, 5, 2, 2, 3, 5);
    ClassEntry_Write(18, {{LvlENG, 2}, {AttributePointsPerLevel, 2},
                          {Essay, "Deep underground, far beyond the reach of any mine, magnites swim through molten "
                                  "rock."}});
}

TABLE_SCRIPT(InitRace_Sychian) {
    RaceEntry_Write(17, "Sychian", "A short scaled reptilian", sychian_spr, SetUp_Sychian, 65, 66, 67);
    ClassEntry_Write(17, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 3}});
    RaceEntry_Attributes(17, 2, 3, 2, 3, 5, 7, 3, 2);
    ClassEntry_Write(17, {{Essay, "Sychians are known for taking what is not theirs and running faster than anyone "
                                  "who wants it back."}});
}

TABLE_SCRIPT(InitRace_Quooz) {
    RaceEntry_Write(19, "Quooz", "A rough skinned slug creature", quooz_spr, SetUp_Quooz, 68, 69, 70);
    ClassEntry_Write(19, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 2}});
    RaceEntry_Attributes(19, 4, 5, 3, 5, 1, 0, 7, 3);
    ClassEntry_Write(19, {{Essay, "Quooz, hardened survivors of the deserts, are slow, patient and better crafters "
                                  "than anyone cares to admit."}});
}

TABLE_SCRIPT(InitRace_RoundTooth) {
    RaceEntry_Write(11, "Rnd Tooth", " A creature with murderous intentions", roundtooth_spr, SetUp_RoundTooth, 71, 72,
                    73);
    ClassEntry_Write(11, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 1}});
    RaceEntry_Attributes(11, 5, 3, 5, 5, 3, 3, 3, 1);
    ClassEntry_Write(11, {{AttributePointsPerLevel, 2},
                          {Essay, "Barely civilized, the Round Tooth smile at everything, and bite most of it."}});
}

TABLE_SCRIPT(InitRace_Gardule) {
    RaceEntry_Write(29, "Gardule", "Big fluffy bipedal creature", gardule_spr, SetUp_Gardule, 89, 90, 91);
    ClassEntry_Write(29, {{Selectable, 1}, {RaceTokenCost, 20}, {Diet, 6}});
    RaceEntry_Attributes(29, 5, 1, 3, 3, 2, 5, 0, 0);
    ClassEntry_Write(29, {{AttributePointsPerLevel, 3},
                          {Essay, "Gardules are a common sight on farms, carrying loads no cart could."}});
}

TABLE_SCRIPT(InitRace_Wrought) {
    RaceEntry_Write(20, "Wrought", "A shadowy race with an unnerving stare", wrought_spr, SetUp_Wrought, 116, 117, 118);
    ClassEntry_Write(20, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 0}});
    RaceEntry_Attributes(20, 5, 5, 5, 5, 2, 2, 3, 0);
    ClassEntry_Write(20, {{AttributePointsPerLevel, 2},
                          {Essay, "Pressumed to be related to the skulltists, the wrought taste metal in the air and "
                                  "stare until others look away."}});
}

TABLE_SCRIPT(InitRace_Geminite) {
    RaceEntry_Write(32, "Geminite", "A creature with crystals growing from it's back", geminite_spr, SetUp_Geminite, 74,
                    75, 76);
    ClassEntry_Write(32, {{Selectable, 1}, {RaceTokenCost, 9999}, {Diet, 2}});
    RaceEntry_Attributes(32, 1, 1, 1, 1, 1, 1, 1, 1);
    ClassEntry_Write(32, {{Essay, "Geminites are often described as walking jewellery boxes, and hunted for it."},
                          {Selectable, 0}});
}

TABLE_SCRIPT(InitRace_Sandin) {
    RaceEntry_Write(27, "Sandin", "A living wave of sand", sandin_spr, SetUp_Sandin, 104, 105, 106);
    ClassEntry_Write(27, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 0}});
    RaceEntry_Attributes(27, 1, 5, 5, 1, 5, 0, 5, 1);
    ClassEntry_Write(27, {{Essay, "Travelling through deserts is dangerous enough without the sand itself deciding "
                                  "to follow you."}});
}

TABLE_SCRIPT(InitHotRaces) {
    for (int32_t script : {InitRace_Magnite, InitRace_Sychian, InitRace_Quooz, InitRace_RoundTooth, InitRace_Gardule,
                           InitRace_Wrought, InitRace_Geminite, InitRace_Sandin})
        CallScript(self, other, script);
}
