// A creature's body from its race: the race's name, sprite and diet, what
// butchering its corpse yields, the race in class slot 0 with its ability
// keys, and the limbs made at the creature's position and attached to its
// body grid, the hands paired right and left.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameVariables.h"
#include "game/classes/ClassTable.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;
constexpr double BLOOD_PARTICLE_SPR = 623;
constexpr double KEY_MOUSE_1 = -2, KEY_MOUSE_2 = -3, KEY_NONE = -1;
constexpr double KEY_LEFT_SHIFT = 160, KEY_DIGIT_1 = 49;
constexpr double ITEM_SKULL = 27, ITEM_STEAK = 211, ITEM_BONE = 22;
constexpr double RIGHT_HAND_FRAME = 4;

// A new limb of the object at the creature's position, in cell (x, y).
double Attach(CInstance* creature, CInstance* other, int32_t object, int32_t x, int32_t y, double key) {
    const double limb =
        CallBuiltin(creature, other, Fn::instance_create, double(creature->x), double(creature->y), object).Real();
    return CallScript(creature, other, GameScript::AttachLimb, double(creature->id), limb, x, y, key).Real();
}

// The two hands at (0, 1) and (2, 1) named and linked to each other.
void PairHands(CInstance* creature, CInstance* other) {
    CInstance* right = Game_First(creature, other, Element(Slot(creature, BodySlot), 0, 1));
    CInstance* left = Game_First(creature, other, Element(Slot(creature, BodySlot), 2, 1));
    if (right) {
        SetSlotString(right, Name, "Right Hand");
        SetBuiltinReal(right, BuiltinVar::image_index.id, RIGHT_HAND_FRAME);
        SetSlot(right, LinkedPart, Element(Slot(creature, BodySlot), 2, 1));
    }
    if (left) {
        SetSlotString(left, Name, "Left Hand");
        SetSlotReal(left, Side, -1);
        SetSlot(left, LinkedPart, Element(Slot(creature, BodySlot), 0, 1));
    }
}
}  // namespace

// (creature, race id) -> 0
RValue* tsl_Script_SetUp_Human(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_SetUp_Human", 1);
    ScriptResult_Begin(result);
    const int32_t race = Value_ToInt32(args[1]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        trace.SetLine(3);
        SetSlot(self, ExpRaceName, Element(ClassData(), ClassRow::Name, race));
        SetSlot(self, Sprite, Element(ClassData(), ClassRow::Sprite, race));
        SetSlotReal(self, ParticleSprite, BLOOD_PARTICLE_SPR);
        SetSlot(self, Diet, Element(ClassData(), ClassRow::Diet, race));
        SetSlotReal(self, Textiles, 1);
        SetSlotReal(self, SpecificMobDrop, ITEM_SKULL);
        SetSlotReal(self, ButcheryProduct, ITEM_STEAK);
        SetSlotReal(self, BoneItem, ITEM_BONE);
        SetSlotReal(self, HasSkeleton, 1);
        trace.SetLine(8);
        CallScript(self, other, GameScript::ReplaceClassSlot, double(self->id), race, 0);
        SetElement(Slot(self, ClassAbilityKey), 0, 0, KEY_LEFT_SHIFT);
        SetElement(Slot(self, ClassAbilityKey), 0, 1, KEY_DIGIT_1);
        trace.SetLine(10);
        Attach(self, other, GameObject::BodyHand, 0, 1, KEY_MOUSE_1);
        Attach(self, other, GameObject::BodyHand, 2, 1, KEY_MOUSE_2);
        PairHands(self, other);
        Attach(self, other, GameObject::BodyHead, 1, 0, KEY_NONE);
        Attach(self, other, GameObject::BodyTorso, 1, 1, KEY_NONE);
        Attach(self, other, GameObject::BodyFeet, 1, 2, KEY_NONE);
    }
    return result;
}
