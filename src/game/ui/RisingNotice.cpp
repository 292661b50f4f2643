// The rise shared by damage numbers and pick-up notices.
#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double LIFE = 60, RISING = 30, FADING_FROM = 50;
constexpr double RISE_RATE = 0.5, FADE_RATE = 0.1;

// The script language's comparisons, within the epsilon.
bool Below(double a, double b) {
    return a < b && !Ui::Equal(a, b);
}
bool Above(double a, double b) {
    return a > b && !Ui::Equal(a, b);
}
}  // namespace

void Ui::RiseStep(CInstance* self, CInstance* other) {
    using namespace GameVar;
    const int32_t alpha = BuiltinVar::image_alpha.id;
    if (Below(SlotReal(self, rise), LIFE)) {
        SetSlotReal(self, rise, SlotReal(self, rise) + Speed(self, other));
        if (Below(SlotReal(self, rise), RISING)) {
            self->SetPosition(self->x, static_cast<float>(self->y - Speed(self, other) * RISE_RATE));
            if (Below(BuiltinReal(self, alpha), 1))
                SetBuiltinReal(self, alpha, BuiltinReal(self, alpha) + Speed(self, other) * FADE_RATE);
        }
        if (Above(SlotReal(self, rise), FADING_FROM))
            SetBuiltinReal(self, alpha, BuiltinReal(self, alpha) - Speed(self, other) * FADE_RATE);
    } else {
        Instance_DestroyArgs(self, other, 0, nullptr);
    }
}
