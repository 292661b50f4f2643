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
                                 "soil to farm and coin to be made."}});
    Unlock(1);
}

TABLE_SCRIPT(InitRace_Elf) {
    RaceEntry_Write(3, "Elf", "Tall, agile and disgustingly beautiful pointy-eared bastards", GameSprite::elf_spr,
                    GameScript::SetUp_Elf, 24, 23, 25);
    ClassEntry_Write(3, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 0}, {Diet, 2}});
    RaceEntry_Attributes(3, 1, 1, 2, 5, 7, 5, 2, 8);
    ClassEntry_Write(3, {{Essay, "By far the rarest surface dwellers, elves keep to their forests and look down on "
                                 "everyone who does not."}});
    Unlock(3);
}

TABLE_SCRIPT(InitRace_Dwarf) {
    RaceEntry_Write(2, "Dwarf", "Stout sturdy creatures fond of drink and industry", GameSprite::dwarf_spr,
                    GameScript::SetUp_Dwarf, 19, 20, 21);
    ClassEntry_Write(2, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 0}, {Diet, 2}, {BaseCON, 1}, {BaseDEF, 7},
                         {BaseSTR, 6}, {BaseDEX, 2}, {BaseSPD, 1}, {BaseINT, 7}, {BaseCHM, 2},
                         {Essay, "A reclusive subterranean race, dwarves dig deep, drink deeper and forge the finest "
                                 "steel anyone has ever paid too much for."}});
    Unlock(2);
}

TABLE_SCRIPT(InitRace_Grobber) {
    RaceEntry_Write(5, "Grobold", "A purple orcish creature, often found invading seemingly impossible locations",
                    GameSprite::grobber_spr, GameScript::SetUp_Grobber, 37, 36, 35);
    ClassEntry_Write(5, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 1}});
    RaceEntry_Attributes(5, 3, 5, 3, 2, 2, 3, 5, 3);
    ClassEntry_Write(5, {{LvlDEF, 1}, {AttributePointsPerLevel, 2},
                         {Essay, "Grobolds, a fierce industrial race, turn up wherever nobody expected them and "
                                 "build a factory there."}});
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
                          {Essay, "There was once a race that traded its death for power, and every one of them "
                                  "still pays the price in blood."}});
    RaceEntry_Write(43, "Blood Lord", "A terrible creature, hellbent on sucking the lifeblood of all",
                    GameSprite::blood_fallen_spr, GameScript::SetUp_BloodFallen, 40, 41, 43);
    ClassEntry_Write(43, {{Selectable, 0}, {RaceTokenCost, 100}});
    RaceEntry_Attributes(43, 5, 3, 3, 2, 5, 3, 3, 8);
    ClassEntry_Write(43, {{AttributePointsPerLevel, 1}, {AbilityFreeRank1, 1}, {AbilityFreeRank2, 1},
                          {AbilityFreeRank3, 1}, {ClassLevelCap, 0}, {IconSprite, GameSprite::race_icon_spr},
                          {IconFrame, 13},
                          {Essay, "The bloodfallen are the first to rise again when the pact calls, and they rise "
                                  "thirsty."}});
}

TABLE_SCRIPT(InitRace_Skulltist) {
    RaceEntry_Write(22, "Skulltist", "A curious shadow creature, wearing a skull", GameSprite::skulltist_spr,
                    GameScript::SetUp_Skulltist, 44, 45, 46);
    ClassEntry_Write(22, {{Selectable, 1}, {KinRace, 20}, {RaceTokenCost, 10}, {Diet, 0}});
    RaceEntry_Attributes(22, 0, 0, 0, 3, 3, 3, 2, 0);
    ClassEntry_Write(22, {{LvlENG, 1},
                          {Essay, "Skulltists, aptly named due to the skulls they wear, are shadows that have found "
                                  "something to hold on to."}});
}

TABLE_SCRIPT(InitRace_Domple) {
    RaceEntry_Write(4, "Domple", "A strong but stupid and lovable creature", GameSprite::domple_spr,
                    GameScript::SetUp_Domple, 62, 63, 64);
    ClassEntry_Write(4, {{Selectable, 1}, {RaceTokenCost, 1}, {Diet, 5}});
    RaceEntry_Attributes(4, 5, 3, 7, 3, 2, 3, 1, 2);
    ClassEntry_Write(4, {{AttributePointsPerLevel, 2},
                         {Essay, "In many nations, Domples are loved as gentle giants, as long as nobody asks them "
                                 "to count."}});
}

TABLE_SCRIPT(InitRace_Thimble) {
    RaceEntry_Write(21, "Thimble", "A small fist-sized race", GameSprite::thimble_spr, GameScript::SetUp_Thimble, 80, 81,
                    82);
    ClassEntry_Write(21, {{Selectable, 1}, {KinRace, 1}, {RaceTokenCost, 10}, {Diet, 2}});
    RaceEntry_Attributes(21, 1, 1, 1, 5, 5, 3, 3, 7);
    ClassEntry_Write(21, {{Essay, "Good luck is synonymous with thimbles, who survive a world far too large for "
                                  "them on charm alone."}});
}

TABLE_SCRIPT(InitRace_Fragshin) {
    RaceEntry_Write(12, "Fragshin", "A large creature with grinding flesh", GameSprite::fragshin_spr,
                    GameScript::SetUp_Fragshin, 113, 114, 115);
    ClassEntry_Write(12, {{Selectable, 1}, {KinRace, 8}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(12, 4, 1, 7, 3, 3, 3, 3, 0);
    ClassEntry_Write(12, {{LvlCHM, -2},
                          {Essay, "Presummed to be related to the chitterers, fragshins grind their own flesh as "
                                  "they move."}});
}

TABLE_SCRIPT(InitRace_Chitterer) {
    RaceEntry_Write(8, "Chitterer", "A twisted and unnerving race, constantly chittering", GameSprite::chitterer_spr,
                    GameScript::SetUp_Chitterer, 53, 54, 55);
    ClassEntry_Write(8, {{Selectable, 1}, {RaceTokenCost, 3}, {Diet, 2}});
    RaceEntry_Attributes(8, 3, 1, 5, 3, 5, 4, 3, 0);
    ClassEntry_Write(8, {{LvlCHM, -2},
                         {Essay, "Potentially one of the most unsettling races alive, chitterers never stop "
                                 "chittering, even in their sleep."}});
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
