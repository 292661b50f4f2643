// Gesture recognition: the pressed mouse devices (touches) become tap,
// double tap, drag with flick, pinch and rotate events.
//
// Each step the recogniser samples every device whose left button is held
// into a touch track (the first sample and a ring of the newest 64), runs
// each live gesture's state machine once, and raises the events those
// machines queued: event kind 13 with the type as sub-kind on the instances
// under the gesture's point (fixed when the gesture's list was built), then
// 64 + type on every instance of the objects that handle the global form.
// Each event carries a ds_map of positions and measures as its event data.
//
// A press always begins as an unknown gesture that turns into a tap (on
// release) or a drag (held too long, or moved too far); a tap may become a
// double tap or a drag. Two tracks whose points move towards or away from
// each other start a pinch, two whose line turns far enough within the
// rotate time start a rotation. Distances are inches (pixels over the
// display's dots per inch), times microseconds. Every gesture ends in state
// -1 and is deleted right after the dispatch of the update in which it
// ended; event maps live until the next update. Main thread only.
#pragma once

#include <cstdint>

struct GestureSettings {
    int64_t dragTime = 160000;  // microseconds
    float dragDistance = 0.1f;  // inches
    float flickSpeed = 2.0f;    // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45;  // degrees
    float pinchAngleAway = 45;
    int64_t rotateTime = 160000;
    float rotateAngle = 5;  // degrees
    bool tapCount = true;
};
extern GestureSettings g_GestureSettings;

enum GestureEventType : int32_t {
    GESTURE_TAP,
    GESTURE_DOUBLE_TAP,
    GESTURE_DRAG_START,
    GESTURE_DRAGGING,
    GESTURE_DRAG_END,
    GESTURE_FLICK,
    GESTURE_PINCH_START,
    GESTURE_PINCH_IN,
    GESTURE_PINCH_OUT,
    GESTURE_PINCH_END,
    GESTURE_ROTATE_START,
    GESTURE_ROTATING,
    GESTURE_ROTATE_END,
};
constexpr int32_t GESTURE_GLOBAL_OFFSET = 64;

// Once per step, as the first part of the mouse stage (version-2 games).
void Gesture_Update();
// Deletes every gesture, track and queued event (shut-down).
void Gestures_Clear();

// The settings built-ins (gesture_*); the interaction registrar calls this
// for version-2 games.
void GestureFunctions_Register();
