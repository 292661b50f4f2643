// Pick-up notices: a picture of what was taken rises from the spot, fades
// in, wears a white rim (or a black and white one) while fully visible and
// fades out, on a damage number's schedule.
#include <cstdlib>

#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double DEFAULT_SCALE = 0.5;

bool AtLeast(double a, double b) {
    return a > b || Ui::Equal(a, b);
}

struct Picture {
    CInstance* self;
    CInstance* other;
    double sprite, frame, x, y, scale, alpha;

    // The picture centred on the notice's position, moved by (i, j) scaled pixels.
    void Draw(int i, int j, double colour) const {
        const double w = CallBuiltin(self, other, Fn::sprite_get_width, sprite).Real() *
                         BuiltinReal(self, BuiltinVar::image_xscale.id);
        const double h = CallBuiltin(self, other, Fn::sprite_get_height, sprite).Real() *
                         BuiltinReal(self, BuiltinVar::image_yscale.id);
        const double px =
            x + (CallBuiltin(self, other, Fn::sprite_get_xoffset, sprite).Real() - w / 2) * scale + i * scale;
        const double py =
            y + (CallBuiltin(self, other, Fn::sprite_get_yoffset, sprite).Real() - h / 2) * scale + j * scale;
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, frame, px, py, scale, scale, 0, colour, alpha);
    }
    void Plus(double colour) const {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if (i == 0 || j == 0) Draw(i, j, colour);
    }
};
}  // namespace

// (sprite, image, x, y [, outline [, scale]]): the new notice's id.
RValue* tsl_Script_CreateItemPickup(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                    RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_CreateItemPickup", 1);
    ScriptResult_Begin(result);
    const int32_t id = Instance_CreateId(static_cast<float>(Value_ToReal(args[2])),
                                         static_cast<float>(Value_ToReal(args[3])), GameObject::ItemPickUp);
    trace.SetLine(3);
    const LocalValue outline(argc > 4 ? *args[4] : Value_Real(0)),
        scale(argc > 5 ? *args[5] : Value_Real(DEFAULT_SCALE));
    for (WithLoop with(self, other, id); with.Next();) {
        SetBuiltinReal(self, BuiltinVar::sprite_index.id, Value_ToReal(args[0]));
        SetBuiltinReal(self, BuiltinVar::image_index.id, Value_ToReal(args[1]));
        SetSlot(self, Outline, outline);
        SetSlot(self, Scale, scale);
    }
    Value_SetReal(result, id);
    return result;
}

void tsl_Object_ItemPickUp_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_ItemPickUp_Create_0", 1);
    SetSlotReal(self, Outline, 0);
    SetSlotReal(self, Scale, DEFAULT_SCALE);
    SetSlotReal(self, rise, 0);
    SetBuiltinReal(self, BuiltinVar::image_alpha.id, 0);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    trace.SetLine(2);
    SetBuiltinReal(self, BuiltinVar::depth.id, -1 - BuiltinReal(self, BuiltinVar::room_height.id));
    const double dx = (CallBuiltin(self, other, Fn::irandom, 2).Real() - 1) * 0.1;
    const double dy = (CallBuiltin(self, other, Fn::irandom, 2).Real() - 1) * 0.1;
    self->SetPosition(static_cast<float>(self->x + dx), static_cast<float>(self->y + dy));
}

void tsl_Object_ItemPickUp_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_ItemPickUp_Step_0", 1);
    Ui::RiseStep(self, other);
}

// The picture is drawn at the end of the frame only.
void tsl_Object_ItemPickUp_Draw_0(CInstance*, CInstance*) {
    StackTraceScope trace("tsl_Object_ItemPickUp_Draw_0", 1);
}

void tsl_Object_ItemPickUp_Draw_73(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_ItemPickUp_Draw_73", 1);
    const double sprite = BuiltinReal(self, BuiltinVar::sprite_index.id);
    if (Ui::Equal(sprite, Ui::NOONE)) return;
    const Picture p{self,
                    other,
                    sprite,
                    BuiltinReal(self, BuiltinVar::image_index.id),
                    self->x,
                    self->y,
                    SlotReal(self, Scale),
                    BuiltinReal(self, BuiltinVar::image_alpha.id)};
    const bool opaque = AtLeast(p.alpha, 1), outline = SlotReal(self, Outline) > 0.5;

    trace.SetLine(2);
    if (outline && opaque) {
        CallBuiltin(self, other, Fn::shader_set, GameShader::Bleach);
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                if (std::abs(i) + std::abs(j) < 3) p.Draw(i, j, Ui::WHITE);
        CallBuiltin(self, other, Fn::shader_reset);
        p.Plus(Ui::BLACK);
    }
    if (!outline && opaque) {
        CallBuiltin(self, other, Fn::shader_set, GameShader::Bleach);
        p.Plus(Ui::WHITE);
        CallBuiltin(self, other, Fn::shader_reset);
    }
    trace.SetLine(4);
    p.Draw(0, 0, Ui::WHITE);
}
