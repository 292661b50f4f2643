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
                                  "rock as fish swim through water. Their cores burn hotter than a forge, and the "
                                  "heat rolls from them in waves that blister the skin of those nearby. Magnites that "
                                  "wander to the surface soon grow restless and cold. Flame bends to them willingly; "
                                  "they give in to it just as willingly."}});
}

TABLE_SCRIPT(InitRace_Sychian) {
    RaceEntry_Write(17, "Sychian", "A short scaled reptilian", sychian_spr, SetUp_Sychian, 65, 66, 67);
    ClassEntry_Write(17, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 3}});
    RaceEntry_Attributes(17, 2, 3, 2, 3, 5, 7, 3, 2);
    ClassEntry_Write(17, {{Essay, "Sychians are known for taking what is not theirs and running faster than anyone "
                                  "who wants it back. These short scaled reptiles grow up in crowded desert bazaars, "
                                  "where a quick hand and a quicker pair of legs are worth more than any honest "
                                  "trade. A sychian never steals from a friend, though its idea of a friend changes "
                                  "with the weather. Their sharp eyes miss nothing of value, and when caught they put "
                                  "on such a look of innocence that even their own victims start to doubt themselves."}});
}

TABLE_SCRIPT(InitRace_Quooz) {
    RaceEntry_Write(19, "Quooz", "A rough skinned slug creature", quooz_spr, SetUp_Quooz, 68, 69, 70);
    ClassEntry_Write(19, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 2}});
    RaceEntry_Attributes(19, 4, 5, 3, 5, 1, 0, 7, 3);
    ClassEntry_Write(19, {{Essay, "Quooz, hardened survivors of the deserts, are slow, patient and better crafters "
                                  "than anyone cares to admit. Their rough skin holds water for many weeks and their "
                                  "single broad foot carries them across the hottest sands without a burn. A quooz "
                                  "may take years to finish a single piece of work, but that piece will outlast its "
                                  "owner's grandchildren. They have little sense of what things are worth to others, "
                                  "and trade masterworks for trinkets with a broad smile on their face."}});
}

TABLE_SCRIPT(InitRace_RoundTooth) {
    RaceEntry_Write(11, "Rnd Tooth", " A creature with murderous intentions", roundtooth_spr, SetUp_RoundTooth, 71, 72,
                    73);
    ClassEntry_Write(11, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 1}});
    RaceEntry_Attributes(11, 5, 3, 5, 5, 3, 3, 3, 1);
    ClassEntry_Write(11, {{AttributePointsPerLevel, 2},
                          {Essay, "Barely civilized, the Round Tooth smile at everything, and bite most of it. Their "
                                  "mouths are wide and ringed with teeth that grow back as fast as they break, so a "
                                  "round tooth will gladly bite through bone, wood or iron to see what is inside. "
                                  "They are clever when it suits them and cruel when it amuses them, which is often. "
                                  "Travellers who meet a round tooth on the road are advised to keep their hands in "
                                  "their pockets and their fingers together, and never, under any circumstances, to "
                                  "offer it sweets."}});
}

TABLE_SCRIPT(InitRace_Gardule) {
    RaceEntry_Write(29, "Gardule", "Big fluffy bipedal creature", gardule_spr, SetUp_Gardule, 89, 90, 91);
    ClassEntry_Write(29, {{Selectable, 1}, {RaceTokenCost, 20}, {Diet, 6}});
    RaceEntry_Attributes(29, 5, 1, 3, 3, 2, 5, 0, 0);
    ClassEntry_Write(29, {{AttributePointsPerLevel, 3},
                          {Essay, "Gardules are a common sight on farms, carrying loads no cart could. Big, fluffy "
                                  "and good natured, they work from dawn until dusk for a bale of hay and a scratch "
                                  "behind the ears. Few gardules can read and fewer care to; their thoughts are slow, "
                                  "warm and mostly about dinners."}});
}

TABLE_SCRIPT(InitRace_Wrought) {
    RaceEntry_Write(20, "Wrought", "A shadowy race with an unnerving stare", wrought_spr, SetUp_Wrought, 116, 117, 118);
    ClassEntry_Write(20, {{Selectable, 1}, {RaceTokenCost, 5}, {Diet, 0}});
    RaceEntry_Attributes(20, 5, 5, 5, 5, 2, 2, 3, 0);
    ClassEntry_Write(20, {{AttributePointsPerLevel, 2},
                          {Essay, "Pressumed to be related to the skulltists, the wrought are shadow given form by "
                                  "metal. They can taste iron in the air and can tell a blade's maker by licking it. "
                                  "A wrought's stare is long, unblinking and unnerving, and most creatures look away "
                                  "long before it does. They wear wreaths of iron that grow into their skin over the "
                                  "years, and a wrought that loses its wreath is said to fade away."}});
}

TABLE_SCRIPT(InitRace_Geminite) {
    RaceEntry_Write(32, "Geminite", "A creature with crystals growing from it's back", geminite_spr, SetUp_Geminite, 74,
                    75, 76);
    ClassEntry_Write(32, {{Selectable, 1}, {RaceTokenCost, 9999}, {Diet, 2}});
    RaceEntry_Attributes(32, 1, 1, 1, 1, 1, 1, 1, 1);
    ClassEntry_Write(32, {{Essay, "Geminites are often described as walking jewellery boxes, and hunted for it. The "
                                  "crystals that grow from their backs are prized by jewellers and mages alike, and "
                                  "one large stone can buy a house. Geminites themselves are shy and gentle, and hide "
                                  "deep in the caves where their crystals grow best. Few have ever been seen, and "
                                  "fewer still have been seen twice."},
                          {Selectable, 0}});
}

TABLE_SCRIPT(InitRace_Sandin) {
    RaceEntry_Write(27, "Sandin", "A living wave of sand", sandin_spr, SetUp_Sandin, 104, 105, 106);
    ClassEntry_Write(27, {{Selectable, 1}, {RaceTokenCost, 10}, {Diet, 0}});
    RaceEntry_Attributes(27, 1, 5, 5, 1, 5, 0, 5, 1);
    ClassEntry_Write(27, {{Essay, "Travelling through deserts is dangerous enough without the sand itself deciding to "
                                  "get up and follow you. Sandin are living waves of sand, held together by a will "
                                  "that no scholar can explain. A sandin may be one creature or a thousand grains "
                                  "that agree with each other; they are unsure themselves and argue the point at "
                                  "length. They cross the dunes faster than any horse can, bury whatever annoys them "
                                  "and punch with a force that leaves travellers picking grit out of their teeth for "
                                  "days."}});
}

TABLE_SCRIPT(InitHotRaces) {
    for (int32_t script : {InitRace_Magnite, InitRace_Sychian, InitRace_Quooz, InitRace_RoundTooth, InitRace_Gardule,
                           InitRace_Wrought, InitRace_Geminite, InitRace_Sandin})
        CallScript(self, other, script);
}
