// A creature acts through its limbs. The player presses them with the key
// or mouse button bound to each cell of the body grid; the computer mind
// picks a usable limb at random, checks that its item suits the distance
// and the sight of its aim point, winds up and then runs the limb script.
#include "game/combat/CombatCalls.h"
#include "game/creatures/BodyVitals.h"
#include "game/creatures/LimbUse.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr int32_t FIELD_KIND = 33, FIELD_SPRITE = 14, FIELD_FRAME = 20, ABILITY_AI_CONDITION = 15;
constexpr double KIND_MELEE = 1, KIND_BOW = 2, KIND_WAND = 3, KIND_STAFF = 4, KIND_BOOK = 5;
constexpr double KEY_MOUSE_LEFT = -2, KEY_MOUSE_RIGHT = -3;
constexpr double MELEE_REACH = 24, STAFF_REACH = 32, STAFF_ENERGY = 5;

CInstance* LimbAt(CInstance* self, CInstance* other, double x, double y) {
    RValue* cell = Game_Element(Slot(self, BodySlot), int32_t(x), int32_t(y));
    return cell ? Find(self, other, *cell) : nullptr;
}

void RunLimb(CInstance* self, CInstance* other, CInstance* limb, double ax, double ay, double state) {
    const int32_t script = Value_ToInt32(&Slot(limb, Script));
    if (script < 0) return;  // a limb that does nothing (a head, feet)
    CallScript(self, other, script, double(self->id), double(limb->id), Slot(limb, Equipped), ax, ay, state);
}

double KeyState(CInstance* self, CInstance* other, double key) {
    if (key < 0) {
        if (Same(key, KEY_MOUSE_LEFT)) return CallScript(self, other, GameScript::CheckMB, 1).Real();
        if (Same(key, KEY_MOUSE_RIGHT)) return CallScript(self, other, GameScript::CheckMB, 2).Real();
        return -1;
    }
    if (CallBuiltin(self, other, Fn::keyboard_check_pressed, key).On()) return 0;
    if (CallBuiltin(self, other, Fn::keyboard_check, key).On()) return 1;
    if (CallBuiltin(self, other, Fn::keyboard_check_released, key).On()) return 2;
    return -1;
}

double Kind(CInstance* item) {
    RValue* kind = Game_Element(Global(Item_Data), FIELD_KIND, Value_ToInt32(&Slot(item, ItemID)));
    return kind ? Value_ToReal(kind) : 0;
}

struct Choice {
    double state = -1, keep = 0, windUp = 0;
    void Use(double s, double k, double w) {
        state = s;
        keep = k;
        windUp = w;
    }
};
}  // namespace

void Body_PlayerLimbs(CInstance* self, CInstance* other) {
    if (!On(self, Spirit) || !On(self, MentalState) || On(self, ForceStandStill) || !Game_IsAI(self, 1)) return;
    Body_ForEachCell(self, [&](int32_t x, int32_t y) {
        const double state = KeyState(self, other, ElementReal(Slot(self, BodyAbilityKey), x, y));
        if (Same(state, -1)) return;
        if (CInstance* limb = LimbAt(self, other, x, y))
            RunLimb(self, other, limb, BuiltinReal(self, BuiltinVar::mouse_x.id), BuiltinReal(self, BuiltinVar::mouse_y.id),
                    state);
        Set(self, Resting, 0);
    });
}

void Body_ComputerLimbChoice(CInstance* self, CInstance* other) {
    const bool blind = Buff(self, other, self->id, GameObject::Buff_Blinded) > 0.5 ||
                       Buff(self, other, self->id, GameObject::Buff_Flash_Blinded) > 0.5;
    bool melee = false;
    if (!FindSlot(self, other, self, Target) || !On(self, Spirit) || !On(self, MentalState) ||
        On(self, ForceStandStill) || Above(Get(self, BrainRest), 0) || !Same(Get(self, UseBodyTimer), 0) ||
        !(Same(Get(self, UseBodySlotX), -1) || Same(Get(self, UseBodySlotY), -1)) || On(self, DisableRegularBehaviour) ||
        !Game_IsAI(self, 2))
        return;
    const double ax = Get(self, AimX), ay = Get(self, AimY);
    const double distance = Distance(self, other, self->x, self->y, ax, ay);
    auto sight = [&] { return Sees(self, other, self->x, self->y, ax, ay); };
    Body_ForEachCell(self, [&](int32_t x, int32_t y) {
        if (Random(self, other, 4) != 0) return;
        CInstance* limb = LimbAt(self, other, x, y);
        if (!limb) return;
        CInstance* item = FindSlot(self, other, limb, Equipped);
        if (Above(Get(limb, Cooldown), 0)) return;
        Choice c;
        if (item) {
            const double kind = Kind(item);
            if (Same(kind, KIND_MELEE) || (Same(kind, KIND_WAND) && self->objectIndex == GameObject::AnimatedItem)) {
                if (Below(distance, MELEE_REACH) || blind) c.Use(1, 8, 10);
                melee = true;
            }
            if (Same(kind, KIND_BOW) && sight()) c.Use(1, 160, 15);
            if (Same(kind, KIND_STAFF) && !Below(Get(self, GameVar::Energy), STAFF_ENERGY) && sight() &&
                (!Above(distance, STAFF_REACH) || blind))
                c.Use(1, 32, 60);
            if (Same(kind, KIND_BOOK)) {
                const double itemId = item->id;
                for (double k = 0; Below(k, CallScript(self, other, GameScript::GetItemSpells, itemId).Real()); k += 1) {
                    const int32_t spell = CallScript(self, other, GameScript::GetItemSpell, itemId, k).Int();
                    const int32_t condition = Value_ToInt32(&Element(Global(Ability_Data), ABILITY_AI_CONDITION, spell));
                    if (CallScript(self, other, condition).On() && Random(self, other, 10) == 0)
                        Set(item, CurrentSpell, k);
                }
                if (sight()) c.Use(2, 160, 15);
            }
        } else if (Game_NumberIs(Slot(limb, Script), GameScript::Limb_Grasp) && !melee && Below(distance, MELEE_REACH)) {
            c.Use(1, 8, 2);
        }
        if (Same(c.state, -1)) return;
        Set(self, MaintainDistance, c.keep);
        Set(self, UseBodyTimerMax, c.windUp);
        Set(self, UseBodySlotX, x);
        Set(self, UseBodySlotY, y);
        Set(self, UseBodyTimer, 1);
        Set(self, UseBodyState, c.state);
    });
}

void Body_LimbUseUnderWay(CInstance* self, CInstance* other) {
    if (!On(self, Alive) && !On(self, Animated)) {
        Set(self, UseBodySlotX, -1);
        Set(self, UseBodySlotY, -1);
        Set(self, UseBodyTimer, 0);
        Set(self, UseBodyState, -1);
    }
    const double sx = Get(self, UseBodySlotX), sy = Get(self, UseBodySlotY);
    const bool chosen = !Same(sx, -1) && !Same(sy, -1);
    const double timer = Get(self, UseBodyTimer), most = Get(self, UseBodyTimerMax);
    if (chosen && Above(timer, most)) {
        if (CInstance* limb = LimbAt(self, other, sx, sy))
            RunLimb(self, other, limb, Get(self, AimX), Get(self, AimY), Get(self, UseBodyState));
        Set(self, UseBodyTimer, Get(self, UseBodyTimer) + TimeFactor(self, other));
        if (Above(Get(self, UseBodyTimer), most + 1)) {
            Set(self, UseBodySlotX, -1);
            Set(self, UseBodySlotY, -1);
            Set(self, UseBodyTimer, 0);
        }
    } else if (Above(timer, 0)) {
        Set(self, UseBodyTimer, timer + TimeFactor(self, other));
        CInstance* limb = chosen ? LimbAt(self, other, sx, sy) : nullptr;
        CInstance* item = limb ? FindSlot(self, other, limb, Equipped) : nullptr;
        if (item && Same(Kind(item), KIND_STAFF)) {
            bool found = false;
            const double me = self->id;
            {
                CInstance *a = self, *o = other;
                for (WithLoop with(a, o, GameObject::StaffAttack); with.Next();)
                    if (Same(Get(a, Follow), me)) {
                        Set(a, Timer, 0);
                        found = true;
                    }
            }
            if (!found) {
                LocalValue made = CallBuiltin(self, other, Fn::instance_create, double(self->x), double(self->y),
                                              GameObject::StaffAttack);
                if (CInstance* s = Find(self, other, made)) {
                    Set(s, GameVar::Direction, DirectionTo(self, other, self->x, self->y, Get(self, AimX), Get(self, AimY)));
                    Set(s, Follow, me);
                    const int32_t id = Value_ToInt32(&Slot(item, ItemID));
                    SetSlot(s, Sprite, Element(Global(Item_Data), FIELD_SPRITE, id));
                    SetBuiltinReal(s, BuiltinVar::sprite_index.id, Get(s, Sprite));
                    SetSlot(s, Frame, Element(Global(Item_Data), FIELD_FRAME, id));
                    SetBuiltinReal(s, BuiltinVar::image_index.id, Get(s, Frame));
                }
            }
        }
        if (!Below(most, 5)) Set(self, ChargingBar, Get(self, UseBodyTimer) / most);
        Set(self, Resting, 0);
    } else {
        Set(self, UseBodySlotX, -1);
        Set(self, UseBodySlotY, -1);
        Set(self, UseBodyTimer, 0);
    }
}
