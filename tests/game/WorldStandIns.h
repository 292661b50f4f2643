// What a World needs to build a floor before the room generator, the pipe
// builder and the creatures' own set-up are written: actions for GameBoot
// that lay a given floor in place of the generator's, end the pipe builders
// at once, and give creatures the state time control reads of them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "GameBoot.h"

namespace WorldStandIns {

// The creature set-up (the Stats object's create, with what it inherits) for
// a creature whose own create, which would reach it, is not written.
void SetUpAsCreature(CInstance* self);

// The generator's create places one room that grows no others and then
// runs `layFloor`, which writes World_Data, Wall_Data and Floor_Data (with
// no `layFloor` the generator's own rooms are kept); the
// pipe builders destroy themselves at creation, so that the floor keeps no
// pipes; the menu is not drawn over the floor.
std::map<std::string, GameBoot::Action> Hooks(std::function<void()> layFloor);

// An enemy or golem as its race and attribute set-up (not written) would
// leave it for its level-ups: every base attribute and its growth 0 where
// unset.
void SetUpAsEnemy(CInstance* self);

// The creature set-up for every Stats descendant that has not had it, and
// the drawn object's set-up for every other DrawParent descendant (levers),
// their own creates, which would reach them, not written: run after whatever
// makes furniture, doors, levers and creatures, before their first step.
void SetUpUnsetCreatures(CInstance* any);

// Run from the World's step: time-scaled instances without DeactivateImmune
// get 0, creatures (Stats descendants) without a Team get 1, bodies without
// a size no limbs, items without an owner none.
void GiveCreaturesTheirUnwrittenState(CInstance* world);

}  // namespace WorldStandIns
