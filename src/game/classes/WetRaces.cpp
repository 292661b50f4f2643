// The wet races. "Tender" is defined but not offered: its Selectable is
// written 1 and then 0 as its last write.
#include "game/GameCode.h"
#include "game/classes/RaceEntry.h"

using namespace ClassRow;
using namespace GameScript;
using namespace GameSprite;

TABLE_SCRIPT(InitRace_Scilit) {
    RaceEntry_Write(13, "Scilit", "A tall creature frequently found near bodies of water", scilit_spr, SetUp_Scilit, 47,
                    48, 49);
    ClassEntry_Write(13, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 3}});
    RaceEntry_Attributes(13, 2, 2, 0, 3, 5, 4, 2, 3);
    ClassEntry_Write(13, {{AttributePointsPerLevel, 1},
                          {Essay, "Upon tall stilted legs, scilits wade where others drown.#They hunt fish and "
                                  "anything slower."}});
}

TABLE_SCRIPT(InitRace_Crabman) {
    RaceEntry_Write(14, "Crabman", "A large creature with a hard shell for skin", crabman_spr, SetUp_Crabman, 59, 60,
                    61);
    ClassEntry_Write(14, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 4}});
    RaceEntry_Attributes(14, 4, 5, 4, 3, 3, 5, 2, 1);
    ClassEntry_Write(14, {{LvlDEF, 1}, {LvlSPD, 1},
                          {Essay, "To call the large crabmen crabs is a mistake made only once."}});
}

TABLE_SCRIPT(InitRace_Lynp) {
    RaceEntry_Write(26, "Lynp", "A small river dwelling race", lynp_spr, SetUp_Lynp, 86, 87, 88);
    ClassEntry_Write(26, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 5}});
    RaceEntry_Attributes(26, 1, 0, 1, 3, 5, 3, 3, 4);
    ClassEntry_Write(26, {{AttributePointsPerLevel, 4},
                          {Essay, "Lynps are peaceful creatures, collecting shiny stones from river beds."}});
}

TABLE_SCRIPT(InitRace_Leich) {
    RaceEntry_Write(25, "Leich", "An ever-hungry creature, devoid of morals", leich_spr, SetUp_Leich, 95, 96, 97);
    ClassEntry_Write(25, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 1}});
    RaceEntry_Attributes(25, 2, 1, 4, 3, 5, 3, 2, 0);
    ClassEntry_Write(25, {{Essay, "A never ending hunger drives the leich, and nothing is off the menu."}});
}

TABLE_SCRIPT(InitRace_Seemujh) {
    RaceEntry_Write(9, "Seemujh", "A squat creature proficient in manipulating energies", seemujh_spr, SetUp_Seemujh,
                    107, 108, 109);
    ClassEntry_Write(9, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(9, 4, 3, 3, 5, 3, 3, 5, 5);
    ClassEntry_Write(9, {{AttributePointsPerLevel, 2},
                         {Essay, "Distance is no inhibitor to a seemujh, who sees and speaks through energy alone."}});
}

TABLE_SCRIPT(InitRace_Tender) {
    RaceEntry_Write(31, "Tender", "A wooden creature covered in vines", tender_spr, SetUp_Tender, 110, 111, 112);
    ClassEntry_Write(31, {{Selectable, 1}, {RaceTokenCost, 9999}, {Diet, 2}});
    RaceEntry_Attributes(31, 1, 1, 1, 1, 1, 1, 1, 1);
    ClassEntry_Write(31, {{Essay, "When entering a forest, mind the trees: some of them are tenders."},
                          {Selectable, 0}});
}

TABLE_SCRIPT(InitRace_Trunkette) {
    RaceEntry_Write(15, "Trunkit", "A small overgrown creature", trunkette_spr, SetUp_Trunkit, 98, 99, 100);
    ClassEntry_Write(15, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 2}});
    RaceEntry_Attributes(15, 1, 5, 2, 5, 2, 5, 2, 5);
    ClassEntry_Write(15, {{Essay, "Trunkits are always a welcome sight, if you can tell them from the bushes."}});
}

TABLE_SCRIPT(InitWetRaces) {
    for (int32_t script : {InitRace_Scilit, InitRace_Crabman, InitRace_Lynp, InitRace_Leich, InitRace_Seemujh,
                           InitRace_Tender, InitRace_Trunkette})
        CallScript(self, other, script);
}
