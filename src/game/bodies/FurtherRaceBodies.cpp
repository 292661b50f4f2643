// Thirteen more races on the common body: their particles and butchering
// yields, a few keys and flags, and which of head, torso and feet they
// have besides their two hands. The race template is the common body with
// the common values, for an entry that names it.
#include "game/bodies/RaceBody.h"

using namespace GameVar;
using namespace RaceBody;

namespace {
constexpr double ITEM_BONE = 22, ITEM_SKULL = 27, ITEM_STEAK = 211, ITEM_MYSTERY_MEAT = 214, ITEM_ROTTEN_MEAT = 225;
}  // namespace

RACE_SET_UP(Scilit) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.HandPair();
    b.Head();
    b.Torso();
}

RACE_SET_UP(Visic) {
    b.RaceValues(VISIC_PARTICLE_SPR, {0, NONE, ITEM_ROTTEN_MEAT, ITEM_BONE, 0});
    b.Set(BloodType, 3);
    b.ClassSlot();
    b.Key(2, KEY_DIGIT_1);
    b.Humanoid();
}

RACE_SET_UP(Chitterer) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {0, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.Key(2, KEY_DIGIT_1);
    b.Humanoid();
}

RACE_SET_UP(Inhuman) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, ITEM_SKULL, ITEM_ROTTEN_MEAT, ITEM_BONE, 1});
    b.ClassSlot();
    b.Humanoid();
}

// Two claws and nothing else.
RACE_SET_UP(Crabman) {
    b.RaceValues(ICHOR_PARTICLE_SPR, {0, ITEM_SKULL, ITEM_MYSTERY_MEAT, ITEM_BONE, 1});
    b.ClassSlot();
    b.HandPair();
}

RACE_SET_UP(Domple) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Humanoid();
}

// No head.
RACE_SET_UP(Sychian) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {0, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.HandPair();
    b.Torso();
    b.Feet();
}

// A slug: no feet, and no bones.
RACE_SET_UP(Quooz) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, NONE, ITEM_STEAK, NONE, 0});
    b.ClassSlot();
    b.HandPair();
    b.Head();
    b.Torso();
}

RACE_SET_UP(RaceTemplate) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Humanoid();
}

RACE_SET_UP(RoundTooth) {
    b.RaceValues(ICHOR_PARTICLE_SPR, {1, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.Humanoid();
}

RACE_SET_UP(Geminite) {
    b.RaceValues(SUMMON_PARTICLE_SPR, {0, NONE, ITEM_STEAK, ITEM_BONE, 1});
    b.ClassSlot();
    b.Humanoid();
}

RACE_SET_UP(Gloomp) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, ITEM_SKULL, ITEM_ROTTEN_MEAT, ITEM_BONE, 1});
    b.ClassSlot();
    b.Humanoid();
}

// Nothing to butcher, and neither CON nor DEF can be raised.
RACE_SET_UP(Thimble) {
    b.RaceValues(SUMMON_PARTICLE_SPR, {0, NONE, NONE, NONE, 1});
    b.Set(CanLvlCON, 0);
    b.Set(CanLvlDEF, 0);
    b.ClassSlot();
    b.Humanoid();
}
