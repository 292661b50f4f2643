// One frame: pace to the game speed, count frames per second, run one step
// inside a graphics frame, present it and carry out a pending room change.
// One step runs the event stages in their fixed order; after each stage the
// deferred instance work runs, and the step stops as soon as a room change
// is pending.
#pragma once

#include <cstdint>

class CInstance;

struct FrameTiming {
    int64_t lastFrameStart = 0;  // microseconds
    int64_t stepStart = 0;
    int64_t fpsSecondStart = 0;
    int32_t frameCounter = 0;
    int32_t fps = 0;
    int32_t speed = 60;  // frames per second the tick paced to
    bool waitEnabled = true;
    int64_t lastWait = 0;     // microseconds waited by the last tick
    int64_t frameNumber = 0;  // frames run since the process started
};
extern FrameTiming g_FrameTiming;

// The wait before a frame: 1000000 / speed less the time already spent,
// clamped to 0..1000000; 0 when `paced` is false.
int64_t Frame_WaitTime(int32_t speed, int64_t elapsed, bool paced);

void Frame_Tick();
void Frame_Step();
void Step_AfterStage();
void Step_ApplyObjectChanges();
void Step_ApplyDepthChanges();
void Step_ForgetInstance(CInstance* inst);
void Step_ClearDeferredLists();
void Instance_AdvanceAnimation(CInstance* inst);
bool Step_Motion(bool anyPath);
// Sets the frame-timing bases to now (start of the main loop).
void Frame_ResetTiming();
