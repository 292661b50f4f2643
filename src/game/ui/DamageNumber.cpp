// Damage numbers: a short text rising from where something was hit, healed
// or affected. An identical older number at the same spot merges into the
// newer one; other older numbers close by are pushed aside.
#include <cmath>
#include <string>

#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double MERGE_DISTANCE = 2, PUSH_DISTANCE = 16, PUSH_RATE = 0.1;
constexpr int32_t EFFECT_SHAKE = 1, EFFECT_DRIP = 2, EFFECT_GLOW = 3;

bool SameValue(CInstance* a, CInstance* b, int32_t slot) {
    return Value_Compare(&Slot(a, slot), &Slot(b, slot), g_MathEpsilon) == 0;
}

// An alpha divided by a distance of 0 is fully opaque, unless the alpha is 0.
double Over(double alpha, double d) {
    return d == 0 ? (alpha > 0 ? 1 : 0) : alpha / d;
}
}  // namespace

// (Num, x, y [, ExtraText [, Colour [, Outline [, Brackets]]]]): the new number's id.
RValue* tsl_Script_CreateDamageNumber(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                      RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_CreateDamageNumber", 1);
    ScriptResult_Begin(result);
    const int32_t id = Instance_CreateId(static_cast<float>(Value_ToReal(args[1])),
                                         static_cast<float>(Value_ToReal(args[2])), GameObject::DamageNumber);
    trace.SetLine(2);
    CInstance* n = Instance_FindById(id);
    if (n) {
        SetSlot(n, Num, *args[0]);
        if (argc > 3) SetSlot(n, ExtraText, *args[3]);
        if (argc > 4) SetSlot(n, Colour, *args[4]);
        if (argc > 5) SetSlot(n, Outline, *args[5]);
        if (argc > 6) SetSlot(n, Brackets, *args[6]);
    }
    Value_SetReal(result, id);
    return result;
}

void tsl_Object_DamageNumber_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DamageNumber_Create_0", 1);
    SetSlotReal(self, Num, 0);
    SetSlotReal(self, Colour, Ui::WHITE);
    SetSlotReal(self, Outline, Ui::BLACK);
    SetSlotString(self, ExtraText, "");
    SetSlotReal(self, Brackets, 0);
    SetSlotReal(self, Effect, 0);
    SetSlotReal(self, Merged, 0);
    SetSlotReal(self, rise, 0);
    SetBuiltinReal(self, BuiltinVar::image_alpha.id, 0);
    trace.SetLine(2);
    SetBuiltinReal(self, BuiltinVar::depth.id, -1 - BuiltinReal(self, BuiltinVar::room_height.id));
    const double dx = (CallBuiltin(self, other, Fn::irandom, 2).Real() - 1) * 0.1;
    const double dy = (CallBuiltin(self, other, Fn::irandom, 2).Real() - 1) * 0.1;
    self->SetPosition(static_cast<float>(self->x + dx), static_cast<float>(self->y + dy));
}

void tsl_Object_DamageNumber_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DamageNumber_Step_0", 1);
    Ui::RiseStep(self, other);
    if (SlotReal(self, Merged) > 0.5) return;

    trace.SetLine(2);
    CInstance* newer = self;
    for (WithLoop with(self, other, GameObject::DamageNumber); with.Next();) {
        CInstance* older = self;
        if (older->id >= newer->id) continue;
        const double d =
            CallBuiltin(self, other, Fn::point_distance, newer->x, newer->y, older->x, older->y).Real();
        if (!(SlotReal(older, Merged) > 0.5) && SameValue(older, newer, Colour) &&
            SameValue(older, newer, Outline) && SameValue(older, newer, ExtraText) &&
            SameValue(older, newer, Brackets) && d < MERGE_DISTANCE) {
            SetSlotReal(older, Merged, 1);
            LocalValue sum(Slot(newer, Num));
            Value_AddAssign(&sum, &Slot(older, Num));
            SetSlot(newer, Num, sum);
            Instance_DestroyArgs(self, other, 0, nullptr);
        } else if (d < PUSH_DISTANCE) {
            const double push = Ui::Speed(self, other) * PUSH_RATE;
            double dir =
                CallBuiltin(self, other, Fn::point_direction, newer->x, newer->y, older->x, older->y).Real();
            older->SetPosition(
                static_cast<float>(older->x + CallBuiltin(self, other, Fn::lengthdir_x, push, dir).Real()),
                older->y);
            dir =
                CallBuiltin(self, other, Fn::point_direction, newer->x, newer->y, older->x, older->y).Real();
            older->SetPosition(
                older->x,
                static_cast<float>(older->y + CallBuiltin(self, other, Fn::lengthdir_y, push, dir).Real()));
        }
    }
}

void tsl_Object_DamageNumber_Draw_73(CInstance* self, CInstance* other) {
    using namespace GameVar;
    using namespace Ui;
    StackTraceScope trace("tsl_Object_DamageNumber_Draw_73", 1);
    const bool numberZero = IsNumberEqual(Slot(self, Num), 0);
    if (std::trunc(GlobalReal(DamageNumbers)) < 1 && !numberZero) return;

    trace.SetLine(2);
    const double alpha = BuiltinReal(self, BuiltinVar::image_alpha.id);
    SetAlpha(self, other, alpha);
    SetFont(self, other, FONT_DAMAGE);
    SetAlign(self, other, ALIGN_CENTRE, ALIGN_MIDDLE);
    const std::string num = TextOf(self, other, Slot(self, Num)), extra = StringOf(Slot(self, ExtraText));
    std::string str = num + extra;
    if (SlotReal(self, Brackets) > 0.5) str = "(" + num + ")" + extra;
    if (numberZero) str = extra;
    SetSlotString(self, GameVar::str, str.c_str());

    trace.SetLine(4);
    const double x = self->x, y = self->y;
    const int32_t effect = SlotInt(self, Effect);
    SetColour(self, other, SlotReal(self, Outline));
    if (effect == EFFECT_DRIP) {
        for (int i = 0; i <= 5; ++i) {
            SetAlpha(self, other, Over(alpha, i));
            for (int j = 0; j <= 1; ++j) DrawText(self, other, x + j, y + i, str);
        }
        SetAlpha(self, other, alpha);
    }
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i) DrawText(self, other, x + j, y + i, str);
    SetColour(self, other, SlotReal(self, Colour));
    DrawText(self, other, x, y, str);

    trace.SetLine(8);
    if (effect == EFFECT_SHAKE) {
        SetAlpha(self, other, alpha * 0.3);
        const int copies = 3 + CallBuiltin(self, other, Fn::irandom, 3).Int();
        for (int k = 0; k < copies; ++k) {
            const double sx = x + CallBuiltin(self, other, Fn::irandom, 6).Real() - 3;
            const double sy = y + CallBuiltin(self, other, Fn::irandom, 6).Real() - 3;
            DrawText(self, other, sx, sy, str);
        }
    }
    if (effect == EFFECT_DRIP)
        for (int i = 0; i <= 5; ++i) {
            SetAlpha(self, other, Over(alpha * 0.5, i));
            DrawText(self, other, x, y + i, str);
        }
    if (effect == EFFECT_GLOW)
        for (int j = -4; j <= 4; ++j)
            for (int i = -4; i <= 4; ++i) {
                const double d = std::hypot(j, i);
                if (d > 4) continue;
                SetAlpha(self, other, Over(alpha * 0.2, d));
                DrawText(self, other, x + j, y + i, str);
            }
    trace.SetLine(11);
    SetAlign(self, other, ALIGN_LEFT, ALIGN_TOP);
    SetAlpha(self, other, 1);
}
