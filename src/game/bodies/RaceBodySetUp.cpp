// The bodies of the first ten races. Human, Dwarf, Elf and Grobold are the
// common body (two paired hands, head, torso, feet) with their own keys; a
// Magnite carries its head at the trunk and gives off fire; a Golem is built
// head and feet first and falls apart at zero health; a Slime is a torso and
// an enemy slime may lead slimelings; a Slimegirl grows on a slime base and
// learns its race as a class; the Blood Fallen carry antlers; a Skulltist is
// a headless shadow that is not alive and lives on its energy.
#include "game/GameRandom.h"
#include "game/bodies/RaceBody.h"
#include "vm/Instance.h"

using namespace GameVar;
using namespace RaceBody;

namespace {
constexpr double FIRE_PARTICLE = 111;  // the object a Magnite's particles are
constexpr double GOLEM_SPR = 22, SLIME_GIRL_SPR = 8;
constexpr double ITEM_MOLTEN_CORE = 26, ITEM_JAR_OF_BLOOD = 29, ITEM_SLIME = 208;
constexpr double SLIME_RACE = 30, SLIME_TEAM = 5;
constexpr double FIRST_INSTANCE_ID = 100000;  // below it a number names an object
}  // namespace

RACE_SET_UP(Human) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Key(0, KEY_LEFT_SHIFT);
    b.Key(1, KEY_DIGIT_1);
    b.Humanoid();
}

RACE_SET_UP(Dwarf) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Humanoid();
}

RACE_SET_UP(Elf) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Key(0, KEY_SHIFT);
    b.Humanoid();
}

RACE_SET_UP(Grobber) {
    b.RaceValues(BLOOD_PARTICLE_SPR, FLESH_AND_BONE);
    b.ClassSlot();
    b.Key(0, KEY_LEFT_SHIFT);
    b.Humanoid();
}

// Fire for particles, a molten core to butcher, no skeleton; fists and feet
// with the head in the torso's cell.
RACE_SET_UP(Magnite) {
    b.Name();
    b.Sprite();
    b.Set(ParticleSpawn, FIRE_PARTICLE);
    b.Diet();
    b.Set(SpecificMobDrop, ITEM_MOLTEN_CORE);
    b.Set(HasSkeleton, 0);
    b.Set(BloodType, 2);
    b.ClassSlot();
    b.Key(0, KEY_DIGIT_1);
    b.Set(ClassCount, 1);
    b.HandPair("Right Fist", "Left Fist");
    b.Head(1, 1);
    b.Feet();
}

RACE_SET_UP(Golem) {
    b.Name("Golem");
    b.Sprite(GOLEM_SPR);
    b.Set(ParticleSprite, DIRT_PARTICLE_SPR);
    b.Diet();
    b.Set(HasSkeleton, 0);
    b.ClassSlot();
    b.Set(ClassCount, 1);
    b.Head();
    b.Feet();
    b.HandPair("Right Fist", "Left Fist");
    b.Set(DestroyAtZero, 1);
}

// A torso that takes armour and casts. A slime on the player's side stops
// there; any other joins the slimes' side, and deeper than the first floor
// one in two brings one to five slimelings that follow it.
RACE_SET_UP(Slime) {
    CInstance* slime = b.Creature();
    b.Name();
    b.Sprite();
    b.Set(ParticleSprite, SLIME_PARTICLE_SPR);
    b.Diet();
    b.Set(HasSkeleton, 0);
    b.Set(ButcheryProduct, ITEM_SLIME);
    b.Set(BloodType, 3);
    b.ClassSlot();
    b.Key(0, KEY_MOUSE_2);
    b.Key(1, KEY_MOUSE_1);
    b.Set(AIClass, GameRandom::IRandom(1));
    if (CInstance* torso = b.Torso()) SetSlotString(torso, Tags, "armour, casting");
    if (SlotReal(slime, Team) == 0) return;
    if (GlobalReal(Floor) > 1 && GameRandom::IRandom(1) == 1) {
        const int32_t count = static_cast<int32_t>(GameRandom::IRandom(4)) + 1;
        for (int32_t k = 0; k < count; ++k) {
            LocalValue made =
                CallScript(slime, slime, GameScript::CreateSlimling, double(slime->x), double(slime->y));
            // A missing spawner answers 0, which names no slimeling.
            if (made.Real() < FIRST_INSTANCE_ID) continue;
            if (CInstance* slimeling = Game_First(slime, slime, made)) SetSlotReal(slimeling, Leader, slime->id);
        }
    }
    b.Set(Team, SLIME_TEAM);
}

// On a creature without a race the slime's base (its name, values, the
// slime race and a torso) comes first; then the Slimegirl is learned as a
// class and gets its sprite, a head and two pseudopods.
RACE_SET_UP(SlimeGirl) {
    CInstance* girl = b.Creature();
    if (ElementReal(Slot(girl, Class), 0, 0) == 0) {
        b.Name("Slimeman");
        b.Set(ParticleSprite, SLIME_PARTICLE_SPR);
        b.Diet();
        b.Set(HasSkeleton, 0);
        b.Set(BloodType, 3);
        b.Set(ButcheryProduct, ITEM_SLIME);
        b.ClassSlot(SLIME_RACE);
        b.Torso();
    }
    CallScript(girl, girl, GameScript::LearnClass, double(girl->id), double(b.Race()));
    b.Sprite(SLIME_GIRL_SPR);
    b.Head();
    b.HandPair("Right Pseudopod", "Left Pseudopod");
    if (SlotReal(girl, Team) != 0) b.Set(Team, SLIME_TEAM);
}

RACE_SET_UP(BloodFallen) {
    b.RaceValues(BLOOD_PARTICLE_SPR, {1, ITEM_JAR_OF_BLOOD, 211, 22, 1});
    b.ClassSlot();
    b.Key(0, KEY_DIGIT_1);
    b.Head();
    b.Torso();
    b.Feet();
    b.HandPair("Right Paw", "Left Paw");
    b.AntlerPair();
}

RACE_SET_UP(Skulltist) {
    b.RaceValues(INK_PARTICLE_SPR, {0, 27, NONE, 22, 1});
    b.Set(CanLvlCON, 0);
    b.Set(Animated, 1);
    b.Set(Alive, 0);
    b.Set(EnergyAsHealth, 1);
    b.ClassSlot();
    b.Key(1, KEY_LEFT_SHIFT);
    b.HandPair("Right Shadow", "Left Shadow");
    b.Torso();
    b.Feet();
}
