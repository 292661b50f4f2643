#include "runner/FrameTick.h"

#include "core/Memory.h"
#include "core/Time.h"
#include "input/InputState.h"
#include "runner/CommandLine.h"
#include "runner/DebugOverlay.h"
#include "runner/EventDispatch.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/GameTimer.h"
#include "runner/Options.h"
#include "runner/ProfilerDump.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomState.h"
#include "runner/RunState.h"
#include "runner/SaveGame.h"
#include "runner/Runner.h"
#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Profiler.h"
#include "vm/Room.h"
#include "vm/Services.h"

FrameTiming g_FrameTiming;

namespace {
bool s_UsageReportSent = false;

bool Version2() { return g_GameHeaderRead && g_GameHeader.Version2(); }

bool Frame_Update();
void Frame_DrawAndScroll();

// Runs one stage of the step inside its profiler section.
template <typename Stage>
void Staged(int32_t section, Stage&& stage) {
    ProfilerScope scope(PROFILER_SECTION, section);
    stage();
}

// The step's "check": the deferred work, then whether to stop the step.
bool StageEnds() {
    Step_AfterStage();
    return g_PendingRoom != ROOM_NONE;
}

}  // namespace

int64_t Frame_WaitTime(int32_t speed, int64_t elapsed, bool paced) {
    if (!paced) return 0;
    if (speed < 1) speed = 1;
    int64_t wait = 1000000 / speed - elapsed;
    if (wait < 0) wait = 0;
    // The upper clamp compares as 32-bit floats, as the frame tick always has.
    if (static_cast<float>(wait) > 1000000.0f) wait = 1000000;
    return wait;
}

void Frame_ResetTiming() {
    const int64_t now = Time_GetMicroseconds();
    g_FrameTiming.lastFrameStart = now;
    g_FrameTiming.fpsSecondStart = now;
    g_FrameTiming.fps = 0;
    g_FrameTiming.frameCounter = 0;
    g_RunState.fps = 0;
}

void Frame_Tick() {
    Profiler_FrameStart();
    Memory_NextFrame();
    FrameTiming& t = g_FrameTiming;
    int64_t now = Time_GetMicroseconds();
    if (now < t.lastFrameStart) t.lastFrameStart = now;

    bool paced = true;
    if (Version2()) {
        GameTimer_Tick(&g_GameTimer, now);
        paced = g_GameTimer.rate > 0;
        t.speed = paced ? Data_TruncateToInt(Time_GetGameSpeed(&g_GameTimer)) : 60;
    } else if (CRoom* room = g_CurrentRoom) {
        if (room->speed <= 0) room->speed = 1;
        t.speed = room->speed;
    } else {
        t.speed = 60;
    }
    int64_t elapsed = now - t.lastFrameStart;
    // The profiler's own cost of the last frame does not count against the
    // game's pacing.
    if (g_ProfilerActive) elapsed -= static_cast<int64_t>(g_ProfilerLastFrameOverhead);
    int64_t wait = Frame_WaitTime(t.speed, elapsed, paced);
    t.lastWait = 0;
    if (t.waitEnabled) {
        if (g_CommandLine.manualVsync) wait = 0;
        t.lastWait = wait;
        TimingScope mark(0xFF804040, "TimingWait");
        ProfilerScope sync(PROFILER_SECTION, PROFILE_ROOM_SPEED_SYNC);
        Time_Wait(wait);
    }
    if (Run_State != 1) return;

    t.lastFrameStart = Time_GetMicroseconds();
    if (t.lastFrameStart < t.fpsSecondStart) t.fpsSecondStart = t.lastFrameStart;
    if (t.lastFrameStart / 1000000 > t.fpsSecondStart / 1000000) {
        t.fps = t.frameCounter;
        g_RunState.fps = t.fps;
        t.frameCounter = 0;
        t.fpsSecondStart = t.lastFrameStart;
    }
    ++t.frameCounter;
    ++t.frameNumber;

    if (g_CommandLine.audioOn && g_FrameServices.audioTick) Staged(PROFILE_SOUND_TICK, g_FrameServices.audioTick);
    if (!Run_Paused) {
        if (ResizeCountdown > 1) {
            Window_ApplyPendingSize();
            --ResizeCountdown;
        } else if (ResizeCountdown == 1) {
            Graphics_ResetAndRestore();
            ResizeCountdown = 0;
        }
        const bool profiled = g_ProfilerActive;
        if (profiled) Profiler_StepBegin();
        {
            ProfilerScope start(PROFILER_SECTION, PROFILE_START_FRAME);
            Graphics_StartFrame();
        }
        Frame_Step();
        if (g_FrameServices.virtualKeysDraw) g_FrameServices.virtualKeysDraw();
        {
            ProfilerScope end(PROFILER_SECTION, PROFILE_END_FRAME);
            Graphics_EndFrame(g_PendingRoom < 0 && Run_DrawEnabled);
        }
        if (profiled) Profiler_StepEnd();
        if (Runner_LaunchPending()) g_PendingRoom = ROOM_ABORT_GAME;

        const int32_t change = g_PendingRoom;
        if (change == ROOM_END_GAME || change == ROOM_ABORT_GAME) {
            Run_State = 0;
            return;
        }
        if (change == ROOM_RESTART_GAME) {
            Game_End();
            if (g_FrameServices.gamepadsAnnounce) g_FrameServices.gamepadsAnnounce();
            Game_Start();
        } else if (change >= 0) {
            Room_GoTo(change);
        }
    }
    if (Profiler_FrameEnd()) Profiler_Dump();
    if (g_FrameServices.debugTick) g_FrameServices.debugTick();
}

void Frame_Step() {
    const int64_t now = Time_GetMicroseconds();
    g_RunState.deltaTime = now - g_FrameTiming.stepStart;
    g_FrameTiming.stepStart = now;

    {
        TimingScope mark(0xFF808080, "Garbage Collector");
        if (g_FrameServices.garbageCollect) g_FrameServices.garbageCollect();
    }
    if (g_FrameServices.applyState) g_FrameServices.applyState();
    if (g_FrameServices.applyPendingLoad) g_FrameServices.applyPendingLoad();
    if (SaveGame_Pending())
        SaveGame_Load();
    else if (g_PendingRoom == ROOM_LOAD_GAME)
        g_PendingRoom = ROOM_NONE;  // a saved game saved while its own load was queued
    {
        TimingScope mark(0xFF00FF00, "IO&Zuvo");
        IO_Update();
        if (g_FrameServices.platformPoll) g_FrameServices.platformPoll();
    }
    if (g_Options.freezeWhenInactive && !Window_HasFocus()) return;
    if (!g_CurrentRoom) return;
    if (Frame_Update()) Frame_DrawAndScroll();
}

namespace {
// The stages from the Begin Step to the particles; false when a stage
// asked for a room change.
bool Frame_Update() {
    TimingScope mark(0xFF0000FF, "Update");

    CRoom* room = g_CurrentRoom;
    bool anyTimeline = false, anyPath = false;
    for (CInstance* i = room->active.head; i; i = i->next) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        i->pathPositionPrevious = i->pathPosition;
        Instance_AdvanceAnimation(i);
        anyTimeline |= i->timelineRunning != 0;
        anyPath |= i->pathIndex >= 0;
    }
    Room_AnimateLayers(room);

    Staged(PROFILE_HANDLE_STEP, [] { Event_RunStep(1); });
    if (StageEnds()) return false;
    if (g_FrameServices.networkPoll) g_FrameServices.networkPoll();
    if (g_FrameServices.steamTick) g_FrameServices.steamTick();
    if (StageEnds()) return false;
    if (anyTimeline) {
        Event_TimelineStep();
        if (StageEnds()) return false;
    }
    Staged(PROFILE_HANDLE_ALARM, Event_AlarmStep);
    if (StageEnds()) return false;
    Event_KeyboardStep();
    if (StageEnds()) return false;
    if (!g_CommandLine.noDirectInput && g_FrameServices.joystickStep) g_FrameServices.joystickStep();
    if (StageEnds()) return false;
    Staged(PROFILE_HANDLE_MOUSE, Event_MouseStep);
    if (StageEnds()) return false;
    Staged(PROFILE_HANDLE_STEP, [] { Event_RunStep(0); });
    if (StageEnds()) return false;
    bool physicsStepped = false;
    Staged(PROFILE_HANDLE_INSTANCE_MOVEMENT, [&] { physicsStepped = Step_Motion(anyPath); });
    if (StageEnds()) return false;
    Staged(PROFILE_HANDLE_OTHER, Event_OtherStep);
    if (StageEnds()) return false;
    Event_AsyncStep();
    if (StageEnds()) return false;
    if (!physicsStepped && g_FrameServices.collisionStep) Staged(PROFILE_HANDLE_COLLISION, g_FrameServices.collisionStep);
    if (StageEnds()) return false;
    Staged(PROFILE_HANDLE_STEP, [] { Event_RunStep(2); });
    if (StageEnds()) return false;
    if (g_FrameServices.particlesUpdate) Staged(PROFILE_PARTICLES_UPDATE, g_FrameServices.particlesUpdate);
    return true;
}

// The Draw and Scroll stages.
void Frame_DrawAndScroll() {
    {
        TimingScope mark(0xFF00FFFF, "Draw");
        Room_RemoveMarkedInstances(g_CurrentRoom);
        if (Run_DrawEnabled) {
            if (g_FrameServices.drawRoom) Staged(PROFILE_DRAW_ROOM, g_FrameServices.drawRoom);
            Step_AfterStage();
        }
    }
    if (!s_UsageReportSent) {
        s_UsageReportSent = true;
        if (g_FrameServices.usageReport) g_FrameServices.usageReport();
    }
    TimingScope mark(0xFF008080, "Scroll");
    if (g_CurrentRoom) Room_ScrollBackgrounds(g_CurrentRoom);
    Step_AfterStage();
    ++Run_StepCount;
}
}  // namespace

void Step_AfterStage() {
    if (g_ActivationArray.count > 0 && g_CurrentRoom) {
        ProfilerScope profile(PROFILER_SECTION, PROFILE_UPDATE_ACTIVE_LISTS);
        Room_UpdateActivation(g_CurrentRoom);
        g_ActivationArray.count = 0;
    }
    if (g_ObjectChangeArray.count > 0) Step_ApplyObjectChanges();
    if (g_DepthChangeArray.count > 0) Step_ApplyDepthChanges();
}

void Step_ApplyObjectChanges() {
    CRoom* room = g_CurrentRoom;
    for (int32_t k = 0; k < g_ObjectChangeArray.count; ++k) {
        CInstance* inst = g_ObjectChangeArray.items[k];
        inst->ApplyObjectChange();
        if (room && !inst->deactivated) {
            InstanceList_Remove(&room->active, inst);
            InstanceList_InsertByDepth(&room->active, inst);
        }
    }
    g_ObjectChangeArray.count = 0;
}

void Step_ApplyDepthChanges() {
    CRoom* room = g_CurrentRoom;
    for (int32_t k = 0; k < g_DepthChangeArray.count; ++k) {
        CInstance* inst = g_DepthChangeArray.items[k];
        if (!room || inst->deactivated) continue;
        InstanceList_Remove(&room->active, inst);
        InstanceList_InsertByDepth(&room->active, inst);
    }
    g_DepthChangeArray.count = 0;
}

void Step_ForgetInstance(CInstance* inst) {
    if (g_ActivationArray.count > 0) {
        InstanceArray_Remove(&g_ActivationArray, inst);
        if (g_CurrentRoom) Room_RemoveInstance(g_CurrentRoom, inst);
    }
    InstanceArray_Remove(&g_ObjectChangeArray, inst);
    InstanceArray_Remove(&g_DepthChangeArray, inst);
}

void Step_ClearDeferredLists() {
    g_ActivationArray.count = 0;
    g_ObjectChangeArray.count = 0;
    g_DepthChangeArray.count = 0;
}

void Instance_AdvanceAnimation(CInstance* inst) {
    SpriteInfo sprite{};
    const bool hasSprite = inst->spriteIndex >= 0 && g_ResourceServices.spriteInfo &&
                           g_ResourceServices.spriteInfo(inst->spriteIndex, &sprite);
    double playback = 1;
    int32_t speedType = 1;
    if (Version2() && hasSprite && g_FrameServices.spritePlayback)
        g_FrameServices.spritePlayback(inst->spriteIndex, &playback, &speedType);
    if (!Version2() || !hasSprite) {
        inst->imageIndex += inst->imageSpeed;
    } else if (speedType == 1) {
        inst->imageIndex += static_cast<float>(inst->imageSpeed * playback);
    } else {
        const double fps = Time_GetGameSpeed(&g_GameTimer);
        if (fps != 0) inst->imageIndex += static_cast<float>(playback / fps * inst->imageSpeed);
    }
    const int32_t n = hasSprite ? inst->GetImageNumber() : 0;
    const int32_t whole = static_cast<int32_t>(inst->imageIndex);
    if (whole < n && inst->imageIndex >= 0) return;
    if (whole >= n)
        inst->imageIndex -= static_cast<float>(n);
    else
        inst->imageIndex += static_cast<float>(n);
    Event_Perform(inst, inst, EVENT_OTHER, 7);
}

bool Step_Motion(bool anyPath) {
    CRoom* room = g_CurrentRoom;
    if (!room) return false;
    if (room->physicsWorld && g_FrameServices.worldStep) {
        const int32_t speed = Version2() ? Data_TruncateToInt(Time_GetGameSpeed(&g_GameTimer)) : room->speed;
        ProfilerScope profile(PROFILER_SECTION, PROFILE_PHYSICS_WORLD_UPDATE);
        g_FrameServices.worldStep(room->physicsWorld, speed, anyPath);
        return true;
    }
    const uint64_t pass = Event_BeginPass();
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        i->ApplyFrictionAndGravity();
        if (i->UpdatePath() && i->passStamp <= pass) Event_Perform(i, i, EVENT_OTHER, 8);
        i->SetPosition(i->x + i->hspeed, i->y + i->vspeed);
    }
    return false;
}
