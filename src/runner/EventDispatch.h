// The per-frame event dispatchers the step calls stage by stage. Each walks
// the object event lists, so only objects with a handler are visited, and
// performs the event on their live instances: for every listed object its
// own instance list from the oldest member, skipping instances marked,
// deactivated or created during the pass. Each dispatch is its own pass.
#pragma once

#include <cstdint>

class CInstance;

void Event_RunStep(int32_t subKind);
void Event_TimelineStep();
void Event_AlarmStep();
void Event_KeyboardStep();
void Event_MouseStep();
void Event_OtherStep();
void Event_AsyncStep();

void Event_DispatchKeyboard(int32_t keyCode);
void Event_DispatchKeyPress(int32_t keyCode);
void Event_DispatchKeyRelease(int32_t keyCode);
void Event_DispatchGlobalMouse(int32_t subKind);
void Event_DispatchMouseAt(int32_t subKind);
void Event_MouseEnterLeave();
// Asynchronous events reach their handlers also while a room change is
// pending. Only sub-kinds 60-64, 67 and 69-75 are dispatched.
void Event_DispatchAsync(int32_t subKind);
// The networking event (68), performed at once inside the network poll:
// through the room-change gate or not.
void Event_DispatchNetworking(bool gated);

// The mouse position the hit tests use, and the previous one.
extern int32_t g_DispatchMouseX, g_DispatchMouseY;
extern int32_t g_DispatchMousePrevX, g_DispatchMousePrevY;
