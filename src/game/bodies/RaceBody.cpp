// The steps of a race's body set-up, shared by every race's script.
#include "game/bodies/RaceBody.h"

#include "game/GameBuiltins.h"
#include "game/classes/ClassTable.h"
#include "vm/Instance.h"

namespace RaceBody {
using namespace GameVar;

void Builder::Name() { SetSlot(self_, ExpRaceName, Element(ClassData(), ClassRow::Name, race_)); }
void Builder::Name(const char* name) { SetSlotString(self_, ExpRaceName, name); }
void Builder::Sprite() { SetSlot(self_, GameVar::Sprite, Element(ClassData(), ClassRow::Sprite, race_)); }
void Builder::Sprite(double sprite) { SetSlotReal(self_, GameVar::Sprite, sprite); }
void Builder::Diet() { SetSlot(self_, GameVar::Diet, Element(ClassData(), ClassRow::Diet, race_)); }
void Builder::Set(int32_t variable, double value) { SetSlotReal(self_, variable, value); }

void Builder::SetLoot(const Loot& loot) {
    Set(Textiles, loot.textiles);
    Set(SpecificMobDrop, loot.specificDrop);
    Set(ButcheryProduct, loot.butcheryProduct);
    Set(BoneItem, loot.boneItem);
    Set(HasSkeleton, loot.hasSkeleton);
}

void Builder::RaceValues(double particleSprite, const Loot& loot) {
    Name();
    Sprite();
    Set(ParticleSprite, particleSprite);
    Diet();
    SetLoot(loot);
}

void Builder::ClassSlot() { ClassSlot(race_); }
void Builder::ClassSlot(double entry) {
    CallScript(self_, other_, GameScript::ReplaceClassSlot, double(self_->id), entry, 0);
}
void Builder::Key(int32_t ability, double key) { SetElement(Slot(self_, ClassAbilityKey), 0, ability, key); }

CInstance* Builder::Attach(int32_t object, int32_t x, int32_t y, double key) {
    const LocalValue part =
        CallBuiltin(self_, other_, Fn::instance_create, double(self_->x), double(self_->y), object);
    const LocalValue attached = CallScript(self_, other_, GameScript::AttachLimb, double(self_->id), part, x, y, key);
    return Game_First(self_, other_, attached);
}
CInstance* Builder::Head(int32_t x, int32_t y) { return Attach(GameObject::BodyHead, x, y, KEY_NONE); }
CInstance* Builder::Torso() { return Attach(GameObject::BodyTorso, 1, 1, KEY_NONE); }
CInstance* Builder::Feet() { return Attach(GameObject::BodyFeet, 1, 2, KEY_NONE); }

void Builder::HandPair(const char* right, const char* left) {
    Attach(GameObject::BodyHand, 0, 1, KEY_MOUSE_1);
    Attach(GameObject::BodyHand, 2, 1, KEY_MOUSE_2);
    PairHands(right, left);
}

void Builder::PairHands(const char* right, const char* left) {
    RValue& grid = Slot(self_, BodySlot);
    if (CInstance* part = Game_First(self_, other_, Element(grid, 0, 1))) {
        SetSlotString(part, GameVar::Name, right);
        SetBuiltinReal(part, BuiltinVar::image_index.id, 4);
        SetSlot(part, LinkedPart, Element(grid, 2, 1));
    }
    if (CInstance* part = Game_First(self_, other_, Element(grid, 2, 1))) {
        SetSlotString(part, GameVar::Name, left);
        SetSlotReal(part, Side, -1);
        SetSlot(part, LinkedPart, Element(grid, 0, 1));
    }
}

void Builder::AntlerPair() {
    Attach(GameObject::BodyAntler, 0, 0, KEY_NONE);
    Attach(GameObject::BodyAntler, 2, 0, KEY_NONE);
    RValue& grid = Slot(self_, BodySlot);
    if (CInstance* part = Game_First(self_, other_, Element(grid, 0, 0))) {
        SetBuiltinReal(part, BuiltinVar::image_index.id, 7);
        SetSlot(part, LinkedPart, Element(grid, 2, 0));
    }
    if (CInstance* part = Game_First(self_, other_, Element(grid, 2, 0))) {
        SetSlotReal(part, Side, -1);
        SetBuiltinReal(part, BuiltinVar::image_index.id, 8);
        SetSlot(part, LinkedPart, Element(grid, 0, 0));
    }
}

void Builder::Humanoid() {
    HandPair();
    Head();
    Torso();
    Feet();
}

bool Builder::Filled(int32_t x, int32_t y) {
    return CallBuiltin(self_, other_, Fn::instance_exists, LocalValue(Element(Slot(self_, BodySlot), x, y))).On();
}

RValue* SetUp(CInstance* self, CInstance* other, RValue* result, RValue** args, void (*build)(Builder&)) {
    ScriptResult_Begin(result);
    const int32_t race = Value_ToInt32(args[1]);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        Builder body(self, other, race);
        build(body);
    }
    return result;
}
}  // namespace RaceBody
