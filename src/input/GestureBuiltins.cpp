#include "core/ValueArgs.h"
#include "input/Gestures.h"
#include "vm/BuiltinFunction.h"

namespace {
constexpr double MICROSECONDS = 1000000.0;

// Times are given in seconds and kept in whole microseconds.
template <int64_t GestureSettings::*Field>
void F_SetTime(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_GestureSettings.*Field = static_cast<int64_t>(Value_GetArgReal(args, 0) * MICROSECONDS);
}
template <int64_t GestureSettings::*Field>
void F_GetTime(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, static_cast<double>(g_GestureSettings.*Field) / MICROSECONDS);
}
template <float GestureSettings::*Field>
void F_SetFloat(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_GestureSettings.*Field = Value_GetArgFloat(args, 0);
}
template <float GestureSettings::*Field>
void F_GetFloat(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_GestureSettings.*Field);
}
void F_SetTapCount(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_GestureSettings.tapCount = Value_GetArgBool(args, 0);
}
void F_GetTapCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(result, g_GestureSettings.tapCount ? 1 : 0);
}
}  // namespace

void GestureFunctions_Register() {
    using S = GestureSettings;
    Builtin_AddFunction("gesture_drag_time", F_SetTime<&S::dragTime>, 1, 0);
    Builtin_AddFunction("gesture_drag_distance", F_SetFloat<&S::dragDistance>, 1, 0);
    Builtin_AddFunction("gesture_flick_speed", F_SetFloat<&S::flickSpeed>, 1, 0);
    Builtin_AddFunction("gesture_double_tap_time", F_SetTime<&S::doubleTapTime>, 1, 0);
    Builtin_AddFunction("gesture_double_tap_distance", F_SetFloat<&S::doubleTapDistance>, 1, 0);
    Builtin_AddFunction("gesture_pinch_distance", F_SetFloat<&S::pinchDistance>, 1, 0);
    Builtin_AddFunction("gesture_pinch_angle_towards", F_SetFloat<&S::pinchAngleTowards>, 1, 0);
    Builtin_AddFunction("gesture_pinch_angle_away", F_SetFloat<&S::pinchAngleAway>, 1, 0);
    Builtin_AddFunction("gesture_rotate_time", F_SetTime<&S::rotateTime>, 1, 0);
    Builtin_AddFunction("gesture_rotate_angle", F_SetFloat<&S::rotateAngle>, 1, 0);
    Builtin_AddFunction("gesture_tap_count", F_SetTapCount, 1, 0);
    Builtin_AddFunction("gesture_get_drag_time", F_GetTime<&S::dragTime>, 0, 0);
    Builtin_AddFunction("gesture_get_drag_distance", F_GetFloat<&S::dragDistance>, 0, 0);
    Builtin_AddFunction("gesture_get_flick_speed", F_GetFloat<&S::flickSpeed>, 0, 0);
    Builtin_AddFunction("gesture_get_double_tap_time", F_GetTime<&S::doubleTapTime>, 0, 0);
    Builtin_AddFunction("gesture_get_double_tap_distance", F_GetFloat<&S::doubleTapDistance>, 0, 0);
    Builtin_AddFunction("gesture_get_pinch_distance", F_GetFloat<&S::pinchDistance>, 0, 0);
    Builtin_AddFunction("gesture_get_pinch_angle_towards", F_GetFloat<&S::pinchAngleTowards>, 0, 0);
    Builtin_AddFunction("gesture_get_pinch_angle_away", F_GetFloat<&S::pinchAngleAway>, 0, 0);
    Builtin_AddFunction("gesture_get_rotate_time", F_GetTime<&S::rotateTime>, 0, 0);
    Builtin_AddFunction("gesture_get_rotate_angle", F_GetFloat<&S::rotateAngle>, 0, 0);
    Builtin_AddFunction("gesture_get_tap_count", F_GetTapCount, 0, 0);
}
