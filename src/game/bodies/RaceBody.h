// The steps a race's body set-up is made of. Each race's script runs, with
// the creature as self, the race's values (name, sprite and diet from its
// entry of the race table, its particles and what butchering its corpse
// yields), the race in class slot 0 and its ability keys, then its limbs,
// each made at the creature's position and attached to a cell of its body
// grid. RACE_SET_UP(Race) defines tsl_Script_SetUp_<Race> (creature, race
// id) -> 0 around the steps written after it.
#pragma once

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace RaceBody {
// Particle sprites, item ids and key codes the races use.
constexpr double VISIC_PARTICLE_SPR = 620, LEAF_PARTICLE_SPR = 621, SUMMON_PARTICLE_SPR = 622,
                 BLOOD_PARTICLE_SPR = 623, ICHOR_PARTICLE_SPR = 624, INK_PARTICLE_SPR = 625,
                 SLIME_PARTICLE_SPR = 619, DIRT_PARTICLE_SPR = 628;
constexpr double NONE = -4;
constexpr double KEY_MOUSE_1 = -2, KEY_MOUSE_2 = -3, KEY_NONE = -1;
constexpr double KEY_SHIFT = 16, KEY_LEFT_SHIFT = 160, KEY_DIGIT_1 = 49, KEY_DIGIT_2 = 50;

// What butchering the corpse yields, written in this order: textiles (0 or
// 1), the race's own drop, the meat, the bones, and whether it has a skeleton.
struct Loot {
    double textiles, specificDrop, butcheryProduct, boneItem, hasSkeleton;
};
// The common yield: textiles, a skull, a steak and a bone, with a skeleton.
constexpr Loot FLESH_AND_BONE = {1, 27, 211, 22, 1};

class Builder {
public:
    Builder(CInstance* creature, CInstance* other, int32_t race) : self_(creature), other_(other), race_(race) {}

    CInstance* Creature() const { return self_; }
    int32_t Race() const { return race_; }

    // ExpRaceName, Sprite and Diet from the race's entry, or as given.
    void Name();
    void Name(const char* name);
    void Sprite();
    void Sprite(double sprite);
    void Diet();
    void Set(int32_t variable, double value);
    void SetLoot(const Loot& loot);
    // The values every race writes in this order: name, sprite, particle
    // sprite, diet and the five butchering values.
    void RaceValues(double particleSprite, const Loot& loot);

    // The race (or the entry given) into class slot 0: its three keys -1.
    void ClassSlot();
    void ClassSlot(double entry);
    // ClassAbilityKey [0, ability] of the race's ability.
    void Key(int32_t ability, double key);

    // A new part of the body-part object in cell (x, y) with the key; the
    // part AttachLimb gives back.
    CInstance* Attach(int32_t object, int32_t x, int32_t y, double key);
    CInstance* Head(int32_t x = 1, int32_t y = 0);
    CInstance* Torso();
    CInstance* Feet();
    // The two hands at (0, 1) and (2, 1), then named and linked: the right
    // one shows frame 4, the left one is on side -1.
    void HandPair(const char* right = "Right Hand", const char* left = "Left Hand");
    void PairHands(const char* right, const char* left);
    // The two antlers at (0, 0) and (2, 0), linked: frames 7 and 8.
    void AntlerPair();
    // Hands, head, torso and feet.
    void Humanoid();

    // Whether the cell holds a live part.
    bool Filled(int32_t x, int32_t y);

private:
    CInstance* self_;
    CInstance* other_;
    int32_t race_;
};

// Runs `build` once for each instance argument 0 names, with it as self.
RValue* SetUp(CInstance* self, CInstance* other, RValue* result, RValue** args, void (*build)(Builder&));
}  // namespace RaceBody

#define RACE_SET_UP(Race)                                                                                   \
    static void Build_##Race(RaceBody::Builder& b);                                                         \
    RValue* tsl_Script_SetUp_##Race(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) { \
        StackTraceScope trace("tsl_Script_SetUp_" #Race, 1);                                                \
        return RaceBody::SetUp(self, other, result, args, Build_##Race);                                    \
    }                                                                                                       \
    static void Build_##Race(RaceBody::Builder& b)
