// The ways down: Stairs under a trap door that swings open while the player's
// creature stands on them, then a held interact key that fills the descent;
// CastleStairs, the same into the castle without counting a floor; and
// StairsDown, where the player arrives.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/ScriptCompare.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using ScriptCompare::Ge;
using ScriptCompare::Gt;
using ScriptCompare::Le;
using ScriptCompare::Lt;

constexpr double REACH = 10;
constexpr double OPENING_RATE = 0.3;
constexpr double THUMB_SIZED_OPENING_RATE = 0.27;
constexpr double CLOSING_RATE = 0.25;
constexpr double SWING_RATE = 0.1;
constexpr double READY = 3;
constexpr double FULLY_OPEN = 6;
constexpr double DESCENT_GAIN = 0.05;
constexpr double DESCENT_DECAY = 0.025;
constexpr double ALARM_RADIUS = 128;
constexpr double STAIRS_FLOOR = 17;  // stone, edged
constexpr int32_t THUMB_SIZED = 81;
constexpr double PLAYER_AI = 1, COMPUTER_AI = 2;
constexpr double CASTLE_ZONE = 7;
}  // namespace

void tsl_Object_Stairs_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Stairs_Create_0", 1);
    Event_Inherited(self, other);
    self->imageSpeed = 0;
    SetSlotReal(self, Open, 0);
    SetSlotReal(self, LeadToZone, 0);
    SetSlotReal(self, Descend, 0);
    SetSlotReal(self, TrapDoor, GameSprite::trap_door_spr);
    SetSlotReal(self, IncreaseFloor, 1);
}

void tsl_Object_CastleStairs_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_CastleStairs_Create_0", 1);
    Event_Inherited(self, other);
    SetSlotReal(self, LeadToZone, CASTLE_ZONE);
    SetSlotReal(self, TrapDoor, GameSprite::castle_trap_door_spr);
    SetSlotReal(self, IncreaseFloor, 0);
}

void tsl_Object_Stairs_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Stairs_Step_0", 1);
    Event_Inherited(self, other);
    CInstance* exit = self;
    const double exitSpeed = GameSpeed_Get(exit, other, true, exit->id);

    trace.SetLine(2);
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        CInstance* creature = self;
        if (!WorldGrid::Equals(Slot(creature, AI), PLAYER_AI) || !Gt(std::trunc(SlotReal(creature, Spirit)), 0)) continue;
        if (!Lt(CallBuiltin(creature, exit, Fn::point_distance, creature->x, creature->y, exit->x + 8, exit->y + 8).Real(),
                REACH))
            continue;
        const int32_t c = creature->id;
        double s = GameSpeed_Get(creature, exit);
        if (Lt(s, exitSpeed)) s = exitSpeed;
        if (Lt(SlotReal(exit, Open), FULLY_OPEN) && Gt(std::trunc(SlotReal(creature, CanInteract)), 0)) {
            if (CallScript(exit, creature, GameScript::HasPassive, c, THUMB_SIZED).On()) {
                SetSlotReal(exit, Open, SlotReal(exit, Open) + THUMB_SIZED_OPENING_RATE * s);
                CInstance *s2 = exit, *o2 = creature;
                for (WithLoop enemies(s2, o2, GameObject::Soul); enemies.Next();)
                    if (WorldGrid::Equals(Slot(s2, AI), COMPUTER_AI) &&
                        CallScript(s2, o2, GameScript::IsEnemy, s2->id, c).On() &&
                        Lt(CallBuiltin(s2, o2, Fn::point_distance, s2->x, s2->y, creature->x, creature->y).Real(),
                           ALARM_RADIUS))
                        SetSlotReal(s2, Target, c);
            } else {
                SetSlotReal(exit, Open, SlotReal(exit, Open) + OPENING_RATE * s);
            }
        }
        if (Lt(SlotReal(exit, Open), READY) && Gt(SlotReal(creature, CanInteract), 0.5)) continue;
        SetSlotReal(creature, Button, 1);
        if (CallBuiltin(exit, creature, Fn::keyboard_check, Global(INTERACTKEY)).On()) {
            SetSlotReal(exit, Descend, SlotReal(exit, Descend) + DESCENT_GAIN);
            SetSlotReal(creature, ButtonCircle, 1 - SlotReal(exit, Descend));
        }
    }

    trace.SetLine(3);
    const double t = exitSpeed;
    if (Lt(SlotReal(self, Open), READY)) {
        SetSlotReal(self, Open, Gt(SlotReal(self, Open), 0) ? SlotReal(self, Open) - CLOSING_RATE * t : 0);
    } else {
        // The door swings over the cell to its left; a wall there holds it half open.
        const int32_t cx = int32_t(std::floor(self->x / 16 - 1)), cy = int32_t(std::floor((self->y + 8) / 16));
        if (Le(WorldGrid::At(World_Data, cx, cy), 0))
            SetSlotReal(self, Open,
                        Lt(SlotReal(self, Open), FULLY_OPEN) ? SlotReal(self, Open) + SWING_RATE * t : FULLY_OPEN);
        else
            SetSlotReal(self, Open, READY);
    }
    trace.SetLine(4);
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y);
    trace.SetLine(5);
    if (WorldGrid::Equals(Slot(self, LeadToZone), 0))
        WorldGrid::Put(Floor_Data, int32_t(std::floor(self->x / 16)), int32_t(std::floor(self->y / 16)), STAIRS_FLOOR);
    trace.SetLine(6);
    if (Gt(SlotReal(self, Descend), 0)) SetSlotReal(self, Descend, SlotReal(self, Descend) - DESCENT_DECAY);
    trace.SetLine(7);
    if (Ge(SlotReal(self, Descend), 1)) {
        CallScript(self, other, GameScript::NextFloor, Slot(self, LeadToZone));
        if (!Gt(SlotReal(self, IncreaseFloor), 0.5)) {
            SetGlobal(Floor, GlobalReal(Floor) - 1);
            SetGlobal(ZoneSwitch, GlobalReal(ZoneSwitch) - 1);
        }
        SetSlotReal(self, Descend, 0);
    }
}

void tsl_Object_Stairs_Draw_72(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stairs_Draw_72", 1);
    CallBuiltin(self, other, Fn::draw_self);
}

void tsl_Object_Stairs_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Stairs_Draw_0", 1);
    CallBuiltin(self, other, Fn::draw_sprite, Slot(self, GameVar::TrapDoor), std::floor(SlotReal(self, GameVar::Open)),
                self->x + 2, self->y);
}

void tsl_Object_StairsDown_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_StairsDown_Create_0", 1);
    Event_Inherited(self, other);
    self->imageSpeed = 0;
}

void tsl_Object_StairsDown_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_StairsDown_Step_0", 1);
    Event_Inherited(self, other);
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y);
}
