// Scenes of creatures, body parts, items and buffs made inside the running
// game for the creature-statistics tests. The game is played by GameBoot; a
// scene runs once in its first frame and the game then ends.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>

#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

class StatScene {
public:
    explicit StatScene(CInstance* host) : host(host) {}

    // Plays the game and runs `scene` in its first frame. False when the
    // game never reached it. `drawn`: on Mesa, for scenes that read back
    // what they drew.
    static bool Play(const std::function<void(StatScene&)>& scene, bool drawn = false);

    // A new instance of the object, with the Stats create event run on it
    // when its own create event does not reach it (creature objects whose
    // events are written later).
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // A creature that holds passives and wears items: a Character with an
    // empty 3 x 4 body grid and an empty passive cache.
    CInstance* Creature();
    // A body part at column i, row j of the creature, with tags.
    CInstance* Part(CInstance* creature, int32_t i, int32_t j, const char* tags = "grasp");
    // An item of the id worn on the part; item fields for the id are set
    // with ItemField.
    CInstance* Wear(CInstance* part, int32_t itemId);
    void ItemFieldSet(int32_t itemId, int32_t field, double value);
    // A buff of the object on the creature, with stacks and rank and every
    // add 0 and multiplier 1 unless given.
    CInstance* Buff(CInstance* target, int32_t object, double stacks = 1, double rank = 0);
    void Passive(CInstance* creature, int32_t passive, double rank = 1);

    double Stat(int32_t stat, CInstance* who);
    double Stat(int32_t stat, CInstance* who, double flag);
    // A script by index with numeric arguments, as a number.
    double Script(int32_t script, std::initializer_list<double> args);
    void Destroy(CInstance* inst);

    CInstance* host;
};
