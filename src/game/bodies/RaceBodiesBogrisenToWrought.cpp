// Twelve races from the mud, the rivers, the woods, the sands and the
// shadows: their particles, butchering yields and flags, a few keys, and
// their bodies, some without head, torso or feet, two with antlers, the
// Gardule with a mouth for a hand and the Fragshin growing back only the
// parts it has lost.
#include "game/GameRandom.h"
#include "game/bodies/RaceBody.h"

using namespace GameVar;
using namespace RaceBody;

namespace {
constexpr double ITEM_GREEN_GEM = 4, ITEM_TIMBER = 12, ITEM_METAL = 15, ITEM_RUBBLE = 18, ITEM_BONE = 22,
                 ITEM_WROUGHT_SHARD = 25, ITEM_RIVER_SOUL = 28, ITEM_POISONOUS_THORN = 30, ITEM_STEAK = 211,
                 ITEM_PLANT_MATTER = 223;
constexpr double TRUNKETTE_SPR = 68, BARKETTE_SPR = 69;
constexpr double MOUTH_FRAME = 9;
}  // namespace

RACE_SET_UP(Bogrisen) {
    b.RaceValues(LEAF_PARTICLE_SPR, {1, NONE, ITEM_PLANT_MATTER, ITEM_TIMBER, 0});
    b.Set(CanRegen, 0);
    b.ClassSlot();
    b.Humanoid();
}

// The head sits where a torso would.
RACE_SET_UP(Lynp) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.HandPair();
    b.Head(1, 1);
    b.Feet();
}

// A head, feet and, in the torso's cell, a mouth that grasps on the first
// mouse button.
RACE_SET_UP(Gardule) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Head();
    if (CInstance* mouth = b.Attach(GameObject::BodyHand, 1, 1, KEY_MOUSE_1)) {
        SetBuiltinReal(mouth, BuiltinVar::image_index.id, MOUTH_FRAME);
        SetSlotString(mouth, Name, "Mouth");
        SetSlotString(mouth, Tags, "grasp");
    }
    b.Feet();
}

RACE_SET_UP(Mifman) {
    b.RaceValues(NONE, {0, ITEM_RIVER_SOUL, ITEM_RUBBLE, NONE, 0});
    b.ClassSlot();
    b.Key(1, KEY_DIGIT_1);
    b.Key(2, KEY_DIGIT_2);
    b.Humanoid();
}

// No head.
RACE_SET_UP(Leich) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.HandPair();
    b.Torso();
    b.Feet();
}

// A trunkette or a barkette, whatever the race's entry says; no head.
RACE_SET_UP(Trunkit) {
    b.Name();
    b.Sprite(GameRandom::Choose({TRUNKETTE_SPR, BARKETTE_SPR}));
    b.Set(ParticleSprite, LEAF_PARTICLE_SPR);
    b.Diet();
    b.SetLoot({1, ITEM_POISONOUS_THORN, ITEM_PLANT_MATTER, ITEM_TIMBER, 0});
    b.ClassSlot();
    b.HandPair();
    b.Torso();
    b.Feet();
}

// A machine: not alive, animated, never healing by itself; no head, but
// two antlers.
RACE_SET_UP(EMPU) {
    b.RaceValues(NONE, {0, ITEM_GREEN_GEM, ITEM_METAL, NONE, 0});
    b.Set(Alive, 0);
    b.Set(Animated, 1);
    b.Set(CanRegen, 0);
    b.ClassSlot();
    b.HandPair();
    b.Torso();
    b.Feet();
    b.AntlerPair();
}

// A wave of sand: nothing to butcher, no feet.
RACE_SET_UP(Sandin) {
    b.RaceValues(NONE, {0, NONE, NONE, NONE, 0});
    b.ClassSlot();
    b.Key(1, KEY_LEFT_SHIFT);
    b.HandPair();
    b.Head();
    b.Torso();
}

// No head, but two antlers.
RACE_SET_UP(Seemujh) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.HandPair();
    b.Torso();
    b.Feet();
    b.AntlerPair();
}

RACE_SET_UP(Tender) {
    b.RaceValues(LEAF_PARTICLE_SPR, {0, NONE, ITEM_PLANT_MATTER, ITEM_TIMBER, 0});
    b.ClassSlot();
    b.Humanoid();
}

// Only the parts whose cells hold no live part: both hands when the right
// one's cell and then the left one's are empty, and each of head, torso and
// feet when its own cell is.
RACE_SET_UP(Fragshin) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {0, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    if (!b.Filled(0, 1) && !b.Filled(2, 1)) b.HandPair();
    if (!b.Filled(1, 0)) b.Head();
    if (!b.Filled(1, 1)) b.Torso();
    if (!b.Filled(1, 2)) b.Feet();
}

RACE_SET_UP(Wrought) {
    b.RaceValues(INK_PARTICLE_SPR, {0, ITEM_WROUGHT_SHARD, ITEM_WROUGHT_SHARD, NONE, 0});
    b.ClassSlot();
    b.Humanoid();
}
