// The two root objects of the game's object tree. TimeParent gives every
// time-scaled instance its own time factor and the world's bookkeeping;
// DrawParent gives everything drawn standing on the floor its drawing state,
// its depth sorting, the spin of a roll, a motion trail, culling against the
// view and sinking into liquid floor cells. Each handler runs its parent's
// handler of the same event first.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/ui/GameSpeed.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr int32_t TRAIL_LENGTH = 10;
constexpr int32_t CELL = 16;
constexpr double WHITE = 16777215;
// A floor kind of this or less is liquid.
constexpr double LIQUID_KIND_MAX = 3;
constexpr double SINK_RATE = 0.1, RISE_RATE = 0.2;

// Whether floor cell (cx, cy) is liquid. A cell outside the floor grid (or
// no grid at all) is not: it has no liquid to sink into.
bool Liquid(int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0) return false;
    RValue* kind = Array_Lookup(&Global(GameVar::Floor_Data), Array_Index(cx, cy));
    return kind && Value_ToReal(kind) <= LIQUID_KIND_MAX;
}

// Every trail entry takes the present position and angle.
void FillTrail(CInstance* self, double y, double angle) {
    for (int32_t i = 0; i < TRAIL_LENGTH; ++i) {
        SetElement(Slot(self, GameVar::TrailX), 0, i, self->x);
        SetElement(Slot(self, GameVar::TrailY), 0, i, y);
        SetElement(Slot(self, GameVar::TrailAng), 0, i, angle);
    }
}

void StepTrail(CInstance* self, CInstance* other) {
    using namespace GameVar;
    if (!(SlotReal(self, Trail) > 0.5)) {
        SetSlotReal(self, CleanseTrail, 1);
        return;
    }
    const double angle = BuiltinReal(self, BuiltinVar::image_angle.id);
    const double y = self->y + SlotReal(self, Sunken) - SlotReal(self, Z);
    if (SlotReal(self, CleanseTrail) > 0.5) {
        FillTrail(self, y, angle);
        SetSlotReal(self, CleanseTrail, 0);
    }
    SetSlotReal(self, TrailTicker, SlotReal(self, TrailTicker) + GameSpeed_Get(self, other, true, self->id));
    // At most one shift a step, whatever the ticker holds.
    if (SlotReal(self, TrailTicker) >= 1) {
        for (int32_t i = 0; i < TRAIL_LENGTH - 1; ++i)
            for (int32_t list : {TrailX, TrailY, TrailAng}) {
                const LocalValue next(Element(Slot(self, list), 0, i + 1));
                SetElement(Slot(self, list), 0, i, next);
            }
        SetElement(Slot(self, TrailX), 0, TRAIL_LENGTH - 1, self->x);
        SetElement(Slot(self, TrailY), 0, TRAIL_LENGTH - 1, y);
        SetElement(Slot(self, TrailAng), 0, TRAIL_LENGTH - 1, angle);
        SetSlotReal(self, Trail, 0);
        SetSlotReal(self, TrailTicker, SlotReal(self, TrailTicker) - 1);
    }
}

// Visible only within the sprite's size of the view on every side.
void StepCulling(CInstance* self, CInstance* other) {
    const LocalValue sprite(Slot(self, GameVar::Sprite));
    const double w = CallBuiltin(self, other, Fn::sprite_get_width, sprite).Real();
    const double h = CallBuiltin(self, other, Fn::sprite_get_height, sprite).Real();
    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0), vy = BuiltinReal(self, BuiltinVar::view_yview.id, 0);
    const double vw = BuiltinReal(self, BuiltinVar::view_wview.id, 0), vh = BuiltinReal(self, BuiltinVar::view_hview.id, 0);
    const bool visible = self->x >= vx - w && self->x <= vx + vw + w && self->y >= vy - h && self->y <= vy + vh + h;
    SetBuiltinReal(self, BuiltinVar::visible.id, visible ? 1 : 0);
}

void StepSinking(CInstance* self, CInstance* other) {
    using namespace GameVar;
    if (!(SlotReal(self, CanSink) > 0.5)) {
        if (SlotReal(self, CanSink) == -1) SetSlotReal(self, CanSink, 1);
        return;
    }
    const double fx = std::floor(self->x / CELL), fy = std::floor(self->y / CELL);
    SetSlotReal(self, FloorX, fx);
    SetSlotReal(self, FloorY, fy);
    // The outer row and column of the grid never sink anything.
    if (!(fx >= 1 && fy >= 1)) return;
    const int32_t cx = static_cast<int32_t>(fx), cy = static_cast<int32_t>(fy);
    double here = Liquid(cx, cy) ? 1 : 0;
    const double centreX = fx * CELL + 8, centreY = fy * CELL + 8;
    const double dir =
        std::fmod(Math_PointDirection(self->x, self->y, static_cast<float>(centreX), static_cast<float>(centreY)) + 180,
                  360);
    SetSlotReal(self, GameVar::dir, dir);
    int32_t nx = cx + 1, ny = cy;
    double w = std::abs(self->x - centreX) / CELL;
    if (dir >= 45 && dir < 135) {
        nx = cx, ny = cy - 1, w = std::abs(self->y - centreY) / CELL;
    } else if (dir >= 135 && dir < 225) {
        nx = cx - 1, ny = cy;
    } else if (dir >= 225 && dir < 315) {
        nx = cx, ny = cy + 1, w = std::abs(self->y - centreY) / CELL;
    }
    double next = Liquid(nx, ny) ? 1 : 0;
    if (SlotReal(self, Z) > 0) here = next = 0;  // in the air
    const LocalValue sprite(Slot(self, Sprite));
    const double height = CallBuiltin(self, other, Fn::sprite_get_height, sprite).Real();
    const double d = height / 3 * (next * w + here * (1 - w));
    const double sunken = SlotReal(self, Sunken);
    const double rate = d <= sunken ? RISE_RATE : SINK_RATE;
    SetSlotReal(self, Sunken, sunken + (d - sunken) * rate * GameSpeed_Get(self, other));
    if (d <= 0 && SlotReal(self, Sunken) < 0.5) SetSlotReal(self, Sunken, 0);
}
}  // namespace

void tsl_Object_TimeParent_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_TimeParent_Create_0", 1);
    Event_Inherited(self, other);
    SetSlotReal(self, GameVar::PersonalTimeFactor, 1);
    SetSlotString(self, GameVar::RoomID, "");
    SetSlotReal(self, GameVar::DeactivateImmune, 0);
}

void tsl_Object_DrawParent_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DrawParent_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    FillTrail(self, self->y, 0);
    SetSlotReal(self, Trail, 0);
    SetSlotReal(self, TrailColour, WHITE);
    SetSlotReal(self, TrailTicker, 0);
    SetSlotReal(self, TrailFrame, -1);
    SetSlotReal(self, CleanseTrail, 0);
    SetSlotReal(self, Rolling, 0);
    SetSlotReal(self, WasRolling, 0);
    SetSlotReal(self, Sprite, BuiltinReal(self, BuiltinVar::sprite_index.id));
    SetSlotReal(self, Frame, 0);
    SetSlotReal(self, SelfDraw, 1);
    SetSlotReal(self, Shadow, 1);
    SetSlotReal(self, ShadowColour, 0);
    SetSlotReal(self, Sunken, 0);
    SetSlotReal(self, CanSink, 0);
    SetSlotReal(self, Sparkles, 0);
    SetSlotReal(self, Z, 0);
    SetSlotReal(self, CanFall, 0);
    SetSlotReal(self, GreenButton, 0);
}

void tsl_Object_DrawParent_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DrawParent_Step_0", 1);
    Event_Inherited(self, other);
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y);

    trace.SetLine(3);
    if (SlotReal(self, Rolling) != 0) {
        SetBuiltinReal(self, BuiltinVar::image_angle.id,
                       BuiltinReal(self, BuiltinVar::image_angle.id) + 20 * SlotReal(self, Rolling));
        SetSlotReal(self, Rolling, 0);
        SetSlotReal(self, WasRolling, 1);
    } else if (SlotReal(self, WasRolling) > 0.5) {
        SetBuiltinReal(self, BuiltinVar::image_angle.id, 0);
        SetSlotReal(self, WasRolling, 0);
    }

    trace.SetLine(4);
    StepTrail(self, other);
    trace.SetLine(5);
    StepCulling(self, other);
    trace.SetLine(6);
    StepSinking(self, other);
}
