// The eleven base races, which the race driver runs itself, and "Blood
// Lord", the form a "Bld. Fallen" comes back as. "Human", "Elf" and "Dwarf"
// are the start races: free, and unlocked by their own scripts.
#include "game/GameCode.h"
#include "game/classes/RaceEntry.h"

using namespace ClassRow;

namespace {
void Unlock(int32_t id) { SetElement(Global(GameVar::RaceUnlocked), 0, id, 1); }
}  // namespace

TABLE_SCRIPT(InitRace_Human) {
    RaceEntry_Write(1, "Human", "The most mundane fellows", GameSprite::human_spr, GameScript::SetUp_Human, 16, 17, 18);
    ClassEntry_Write(1, {{Selectable, 1}, {RaceTokenCost, 0}, {Diet, 2}, {BaseSTR, 5}, {BaseENG, 1}, {BaseDEX, 4},
                         {BaseSPD, 2}, {BaseINT, 5}, {BaseCHM, 6},
                         {Essay, "The most common of all the races beneath the sky, humans spread wherever there is "
                                 "land to farm and coin to be made. They are neither the strongest nor the quickest, "
                                 "but their cunning and charm carry them further than any horn or claw. Humans hunt "
                                 "in packs, set fire to what frightens them and call themselves the apex of creation, "
                                 "a claim the other races find tiresome. Where one human goes, a town follows."}});
    Unlock(1);
}

TABLE_SCRIPT(InitRace_Elf) {
    RaceEntry_Write(3, "Elf", "Tall, agile and disgustingly beautiful pointy-eared bastards", GameSprite::elf_spr,
                    GameScript::SetUp_Elf, 24, 23, 25);
    ClassEntry_Write(3, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 0}, {Diet, 2}});
    RaceEntry_Attributes(3, 1, 1, 2, 5, 7, 5, 2, 8);
    ClassEntry_Write(3, {{Essay, "By far the rarest surface dwellers, elves keep to their ancient forests and look "
                                 "down on every other race from the tops of their trees. They are tall, quick and "
                                 "graceful, with a beauty that other races find unsettling and elves find only "
                                 "natural. An elf lives long enough to master anything it sets its mind to, and it "
                                 "will remind you of that at great length. Frail in body and thin in patience, they "
                                 "trust speed and grace to keep them out of harm's reach."}});
    Unlock(3);
}

TABLE_SCRIPT(InitRace_Dwarf) {
    RaceEntry_Write(2, "Dwarf", "Stout sturdy creatures fond of drink and industry", GameSprite::dwarf_spr,
                    GameScript::SetUp_Dwarf, 19, 20, 21);
    ClassEntry_Write(2, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 0}, {Diet, 2}, {BaseCON, 1}, {BaseDEF, 7},
                         {BaseSTR, 6}, {BaseDEX, 2}, {BaseSPD, 1}, {BaseINT, 7}, {BaseCHM, 2},
                         {Essay, "A reclusive subterranean race, dwarves dig deep, drink deeper and forge the finest "
                                 "steel known to any nation. Their great halls run for miles beneath the mountains, "
                                 "lit by forges that have not cooled in a thousand years. A dwarf is slow to anger "
                                 "and slower to forgive, tough as the rock it mines and twice as stubborn. They "
                                 "measure a life in tunnels dug and barrels emptied, and few outsiders ever earn a "
                                 "seat at their table, let alone a second round of their ale."}});
    Unlock(2);
}

TABLE_SCRIPT(InitRace_Grobber) {
    RaceEntry_Write(5, "Grobold", "A purple orcish creature, often found invading seemingly impossible locations",
                    GameSprite::grobber_spr, GameScript::SetUp_Grobber, 37, 36, 35);
    ClassEntry_Write(5, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 1}});
    RaceEntry_Attributes(5, 3, 5, 3, 2, 2, 3, 5, 3);
    ClassEntry_Write(5, {{LvlDEF, 1}, {AttributePointsPerLevel, 2},
                         {Essay, "Grobolds, a fierce industrial race, turn up wherever nobody expected them: inside "
                                 "sealed vaults, atop sheer cliffs, in the larder. Their purple hides shrug off a "
                                 "blow and their four stomachs digest almost anything, rust included. Grobold clans "
                                 "build loud, smoky workshops wherever they settle and defend them with a stubborn "
                                 "fury. Their horns thicken with age, and so does their pride."}});
}

TABLE_SCRIPT(InitRace_Golem) {
    RaceEntry_Write(35, "Golem", "A large stone humanoid", GameSprite::golem_spr, GameScript::SetUp_Golem, 38, 39, 0);
    ClassEntry_Write(35, {{Selectable, 0}, {AbilityMaxRank1, 1}, {AbilityMaxRank2, 1}, {AbilityMaxRank3, 1},
                          {AbilityFreeRank1, 1}, {AbilityFreeRank2, 1}, {AbilityFreeRank3, 1}, {ClassLevelCap, 3},
                          {IconSprite, GameSprite::race_icon_spr}, {IconFrame, 12}});
}

TABLE_SCRIPT(InitRace_BloodFallen) {
    RaceEntry_Write(10, "Bld. Fallen", "A creature whose blood pact curses it back to life as a BloodLord after death",
                    GameSprite::blood_fallen_spr, GameScript::SetUp_BloodFallen, 40, 41, 42);
    ClassEntry_Write(10, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 3}});
    RaceEntry_Attributes(10, 5, 3, 3, 2, 5, 3, 3, 8);
    ClassEntry_Write(10, {{AttributePointsPerLevel, 2},
                          {Essay, "There was once a race that traded its death for power. Their ancestors swore a "
                                  "pact in blood with something that dwells beneath the world, and every one of their "
                                  "children is born bound to it. A blood fallen cuts quickly and bleeds freely, for "
                                  "its blood is not truly its own. When one of them dies, the pact calls it back: the "
                                  "body rises again, changed, thirsting, and no longer quite the creature its friends "
                                  "once knew."}});
    RaceEntry_Write(43, "Blood Lord", "A terrible creature, hellbent on sucking the lifeblood of all",
                    GameSprite::blood_fallen_spr, GameScript::SetUp_BloodFallen, 40, 41, 43);
    ClassEntry_Write(43, {{Selectable, 0}, {RaceTokenCost, 100}});
    RaceEntry_Attributes(43, 5, 3, 3, 2, 5, 3, 3, 8);
    ClassEntry_Write(43, {{AttributePointsPerLevel, 1}, {AbilityFreeRank1, 1}, {AbilityFreeRank2, 1},
                          {AbilityFreeRank3, 1}, {ClassLevelCap, 0}, {IconSprite, GameSprite::race_icon_spr},
                          {IconFrame, 13},
                          {Essay, "The bloodfallen are the first to rise again when the pact calls, and they rise as "
                                  "blood lords: gaunt, terrible and hungry beyond reason. A blood lord remembers its "
                                  "former life only as a taste it can never again find. It hunts the living for their "
                                  "lifeblood, and every drop it drinks binds it further to the thing that raised it."}});
}

TABLE_SCRIPT(InitRace_Skulltist) {
    RaceEntry_Write(22, "Skulltist", "A curious shadow creature, wearing a skull", GameSprite::skulltist_spr,
                    GameScript::SetUp_Skulltist, 44, 45, 46);
    ClassEntry_Write(22, {{Selectable, 1}, {KinRace, 20}, {RaceTokenCost, 10}, {Diet, 0}});
    RaceEntry_Attributes(22, 0, 0, 0, 3, 3, 3, 2, 0);
    ClassEntry_Write(22, {{LvlENG, 1},
                          {Essay, "Skulltists, aptly named due to the skulls they wear, are shadows that have found a "
                                  "body to hold on to. No one knows whose skulls they are, and the skulltists will "
                                  "not say. Without the skull a skulltist thins out into darkness and drifts apart, "
                                  "so it guards the thing more jealously than its own life. They need no food, only "
                                  "energy, and slip between the shadows of a room as easily as others walk through a "
                                  "door. Some scholars say they are distant kin of the wrought, a claim both deny."}});
}

TABLE_SCRIPT(InitRace_Domple) {
    RaceEntry_Write(4, "Domple", "A strong but stupid and lovable creature", GameSprite::domple_spr,
                    GameScript::SetUp_Domple, 62, 63, 64);
    ClassEntry_Write(4, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 5}});
    RaceEntry_Attributes(4, 5, 3, 7, 3, 2, 3, 1, 2);
    ClassEntry_Write(4, {{AttributePointsPerLevel, 2},
                         {Essay, "In many nations, Domples are loved as gentle giants, as long as nobody asks them to "
                                 "count past three. Their great strength makes them welcome on farms and building "
                                 "sites, and their enormous hearts make them welcome almost everywhere else. A domple "
                                 "will carry a stranger's cart up a hill for a kind word and a slice of pie. They eat "
                                 "only plants but a great many of them. Few are clever, fewer are cruel, and none can "
                                 "resist a nap after lunch in the sun."}});
}

TABLE_SCRIPT(InitRace_Thimble) {
    RaceEntry_Write(21, "Thimble", "A small fist-sized race", GameSprite::thimble_spr, GameScript::SetUp_Thimble, 80, 81,
                    82);
    ClassEntry_Write(21, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 10}, {Diet, 2}});
    RaceEntry_Attributes(21, 1, 1, 1, 5, 5, 3, 3, 7);
    ClassEntry_Write(21, {{Essay, "Good luck is synonymous with thimbles, who survive a world far too large for them "
                                  "through nothing but fortune and quick feet. A thimble stands no taller than a "
                                  "fist, and its fingers are too weak to swing a proper sword, yet thimbles turn up "
                                  "alive where large folk have perished. They live in the walls and cupboards of "
                                  "other races' homes, borrowing what they need. Sailors carry them for luck, "
                                  "gamblers pay them to sit at their table, and all cats despise them."}});
}

TABLE_SCRIPT(InitRace_Fragshin) {
    RaceEntry_Write(12, "Fragshin", "A large creature with grinding flesh", GameSprite::fragshin_spr,
                    GameScript::SetUp_Fragshin, 113, 114, 115);
    ClassEntry_Write(12, {{Selectable, 1}, {KinRace, 8}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(12, 4, 1, 7, 3, 3, 3, 3, 0);
    ClassEntry_Write(12, {{LvlCHM, -2},
                          {Essay, "Presummed to be related to the chitterers, fragshins grind their own flesh as they "
                                  "move, a sound that carries for miles in the quiet of the deep. Their bodies are "
                                  "heavy, plated and in constant motion, the plates turning against each other like "
                                  "millstones. A fragshin that catches hold of a foe grinds it down very slowly. They "
                                  "are not cruel by nature, but they are never, ever quiet."}});
}

TABLE_SCRIPT(InitRace_Chitterer) {
    RaceEntry_Write(8, "Chitterer", "A twisted and unnerving race, constantly chittering", GameSprite::chitterer_spr,
                    GameScript::SetUp_Chitterer, 53, 54, 55);
    ClassEntry_Write(8, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(8, 3, 1, 5, 3, 5, 4, 3, 0);
    ClassEntry_Write(8, {{LvlCHM, -2},
                         {Essay, "Potentially one of the most unsettling races alive, chitterers never stop "
                                 "chittering: in speech, in sleep, even in death the sound goes on for a while. Their "
                                 "flesh twists in ways that flesh should not, and their joints bend in all directions "
                                 "at once. Most races fear them on sight, which suits the chitterers perfectly well. "
                                 "Among themselves they are close and loyal, and a chitterer colony will fight to the "
                                 "last to defend any one of its members."}});
}

// The base races, then the four race groups; the "Animated Item" is run by
// the class driver after this.
TABLE_SCRIPT(InitRaces) {
    using namespace GameScript;
    for (int32_t script : {InitRace_Human, InitRace_Elf, InitRace_Dwarf, InitRace_Grobber, InitRace_Golem,
                           InitRace_BloodFallen, InitRace_Skulltist, InitRace_Domple, InitRace_Thimble,
                           InitRace_Fragshin, InitRace_Chitterer, InitHotRaces, InitWetRaces, InitPutridRaces,
                           InitUndeadRaces})
        CallScript(self, other, script);
}

TABLE_SCRIPT(InitRace_Anima) {
    RaceEntry_Write(42, "Animated Item", "An object infused with energy, brought to life", GameSprite::anima_spr,
                    GameScript::SetUp_Anima, 145, 127, 126);
    ClassEntry_Write(42, {{Selectable, 0}, {AbilityMaxRank1, 1}, {AbilityMaxRank2, 1}, {AbilityMaxRank3, 1},
                          {AbilityFreeRank1, 1}, {AbilityFreeRank2, 1}, {AbilityFreeRank3, 1}, {ClassLevelCap, 3},
                          {IconSprite, GameSprite::race_icon_spr}, {IconFrame, 7}});
    RaceEntry_Attributes(42, 0, 0, 0, 0, 0, 0, 0, 0);
}
