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
                          {Essay, "Upon tall stilted legs, scilits wade through rivers and marshes that would drown "
                                  "any other race whole, spearing fish with their long beaks. They stand head and "
                                  "shoulders above a man and see danger coming from a mile away.#A scilit's home is "
                                  "wherever the water is shallow and the fishing is good. They are solitary by "
                                  "nature, gathering only to trade and to choose their mates with long, leaping "
                                  "dances that can go on for days and end in a lot of splashing."}});
}

TABLE_SCRIPT(InitRace_Crabman) {
    RaceEntry_Write(14, "Crabman", "A large creature with a hard shell for skin", crabman_spr, SetUp_Crabman, 59, 60,
                    61);
    ClassEntry_Write(14, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 4}});
    RaceEntry_Attributes(14, 4, 5, 4, 3, 3, 5, 2, 1);
    ClassEntry_Write(14, {{LvlDEF, 1}, {LvlSPD, 1},
                          {Essay, "To call the large crabmen simple would be unfair, but not by much. Their hard "
                                  "shells turn aside swords and claws alike, and their pincers can crack a helmet and "
                                  "the head in it. Crabmen live along coasts and rivers, eating what washes up, and "
                                  "they are not fussy about what that is. They are slow to trust and slower to act, "
                                  "but once a crabman takes hold of something, nothing short of death will make it "
                                  "let go."}});
}

TABLE_SCRIPT(InitRace_Lynp) {
    RaceEntry_Write(26, "Lynp", "A small river dwelling race", lynp_spr, SetUp_Lynp, 86, 87, 88);
    ClassEntry_Write(26, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 5}});
    RaceEntry_Attributes(26, 1, 0, 1, 3, 5, 3, 3, 4);
    ClassEntry_Write(26, {{AttributePointsPerLevel, 4},
                          {Essay, "Lynps are peaceful creatures, living in small villages along quiet rivers and "
                                  "gathering shiny pebbles and shells. They stand upon thin, fragile stilts that "
                                  "raise them above the reeds and the floods. Lynps rarely fight, preferring to hide "
                                  "or to watch from above, but a lynp that has lost its shinies is a danger to "
                                  "everyone nearby."}});
}

TABLE_SCRIPT(InitRace_Leich) {
    RaceEntry_Write(25, "Leich", "An ever-hungry creature, devoid of morals", leich_spr, SetUp_Leich, 95, 96, 97);
    ClassEntry_Write(25, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 1}});
    RaceEntry_Attributes(25, 2, 1, 4, 3, 5, 3, 2, 0);
    ClassEntry_Write(25, {{Essay, "A never ending hunger drives the leich, a creature whose throat opens onto a void "
                                  "no meal can fill. It eats anything and anyone, and feels no shame in it, for "
                                  "morals are one more thing it swallowed long ago and never missed again."}});
}

TABLE_SCRIPT(InitRace_Seemujh) {
    RaceEntry_Write(9, "Seemujh", "A squat creature proficient in manipulating energies", seemujh_spr, SetUp_Seemujh,
                    107, 108, 109);
    ClassEntry_Write(9, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(9, 4, 3, 3, 5, 3, 3, 5, 5);
    ClassEntry_Write(9, {{AttributePointsPerLevel, 2},
                         {Essay, "Distance is no inhibitor to the seemujh, who hear and see far beyond the walls "
                                 "around them. Their squat bodies hold great reserves of energy, and the antennae on "
                                 "their heads catch signals that no other race can perceive. A seemujh can carry on a "
                                 "conversation with a friend in another city, or spy on an enemy in the next room, "
                                 "without ever rising from its seat. They are so curious and talkative, and tend to "
                                 "know a great deal more about other people than is polite."}});
}

TABLE_SCRIPT(InitRace_Tender) {
    RaceEntry_Write(31, "Tender", "A wooden creature covered in vines", tender_spr, SetUp_Tender, 110, 111, 112);
    ClassEntry_Write(31, {{Selectable, 1}, {RaceTokenCost, 9999}, {Diet, 2}});
    RaceEntry_Attributes(31, 1, 1, 1, 1, 1, 1, 1, 1);
    ClassEntry_Write(31, {{Essay, "When entering a forest, travellers are wise to greet the trees politely, for some "
                                  "of them may be tenders. These wooden creatures are covered in vines and mosses, "
                                  "and they can stand still for so long that birds nest in their branches. Tenders "
                                  "tend the forests they live in, pruning the sickly and planting the new, and they "
                                  "deal harshly with those who harm them. They speak slowly, and they remember every "
                                  "axe that was ever swung near them."},
                          {Selectable, 0}});
}

TABLE_SCRIPT(InitRace_Trunkette) {
    RaceEntry_Write(15, "Trunkit", "A small overgrown creature", trunkette_spr, SetUp_Trunkit, 98, 99, 100);
    ClassEntry_Write(15, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 2}});
    RaceEntry_Attributes(15, 1, 5, 2, 5, 2, 5, 2, 5);
    ClassEntry_Write(15, {{Essay, "Trunkits are always a welcome sight in a garden, though they are hard to spot "
                                  "among the bushes. These small overgrown creatures sprout thorns, roses and "
                                  "tangling vines, and they grow a little more with every season. A trunkit that "
                                  "feels threatened bursts into a shower of thorns, and then shyly apologises for it."}});
}

TABLE_SCRIPT(InitWetRaces) {
    for (int32_t script : {InitRace_Scilit, InitRace_Crabman, InitRace_Lynp, InitRace_Leich, InitRace_Seemujh,
                           InitRace_Tender, InitRace_Trunkette})
        CallScript(self, other, script);
}
