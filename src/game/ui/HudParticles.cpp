// Interface particles: small sprites that keep their place on the screen
// while the camera moves, their position held relative to the view. The red
// flame drifts sideways, dips, rises and fades.
#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double FLAME_ANIMATION = 0.2, FLAME_OPAQUE_STEPS = 30, FLAME_FADE = 0.03;

double ViewX(CInstance* self) {
    return Ui::View(self, BuiltinVar::view_xview);
}
double ViewY(CInstance* self) {
    return Ui::View(self, BuiltinVar::view_yview);
}
}  // namespace

// (object, x, y): one particle at the room position, placed on the screen.
RValue* tsl_Script_CreateHUDParticles(CInstance* self, CInstance* other, RValue* result, int32_t,
                                      RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_CreateHUDParticles", 1);
    ScriptResult_Begin(result);
    const int32_t id = Instance_CreateId(static_cast<float>(Value_ToReal(args[1])),
                                         static_cast<float>(Value_ToReal(args[2])), Value_ToInt32(args[0]));
    trace.SetLine(2);
    for (WithLoop with(self, other, id); with.Next();) {
        SetSlotReal(self, PositionX, self->x - ViewX(self));
        SetSlotReal(self, PositionY, self->y - ViewY(self));
    }
    return result;
}

void tsl_Object_HUDParticleParent_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_HUDParticleParent_Create_0", 1);
    SetSlotReal(self, GameVar::PositionX, 0);
    SetSlotReal(self, GameVar::PositionY, 0);
}

void tsl_Object_HUDParticleParent_Step_0(CInstance* self, CInstance*) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_HUDParticleParent_Step_0", 1);
    self->SetPosition(static_cast<float>(ViewX(self) + SlotReal(self, PositionX)),
                      static_cast<float>(ViewY(self) + SlotReal(self, PositionY)));
    SetBuiltinReal(self, BuiltinVar::depth.id, -3 - BuiltinReal(self, BuiltinVar::room_height.id));
}

void tsl_Object_HUDParticleParent_Draw_73(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_HUDParticleParent_Draw_73", 1);
    CallBuiltin(self, other, Fn::draw_self);
}

void tsl_Object_HUDRedFlame_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_HUDRedFlame_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    SetSlotReal(self, VSpeed, CallBuiltin(self, other, Fn::random, 1).Real());
    SetSlotReal(self, HSpeed, CallBuiltin(self, other, Fn::random, 2).Real() - 1);
    SetSlotReal(self, Timer, 0);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, FLAME_ANIMATION);
}

void tsl_Object_HUDRedFlame_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_HUDRedFlame_Step_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    SetSlotReal(self, PositionX, SlotReal(self, PositionX) + SlotReal(self, HSpeed) * 0.1);
    SetSlotReal(self, PositionY, SlotReal(self, PositionY) + SlotReal(self, VSpeed) * 0.2);
    SetSlotReal(self, VSpeed, SlotReal(self, VSpeed) - 0.1);
    SetSlotReal(self, Timer, SlotReal(self, Timer) + 1);
    if (SlotReal(self, Timer) > FLAME_OPAQUE_STEPS) {
        const double alpha = BuiltinReal(self, BuiltinVar::image_alpha.id) - FLAME_FADE;
        SetBuiltinReal(self, BuiltinVar::image_alpha.id, alpha);
        if (alpha <= 0) Instance_DestroyArgs(self, other, 0, nullptr);
    }
}
