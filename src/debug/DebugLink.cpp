#include "debug/DebugLink.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/Thread.h"
#include "core/Time.h"
#include "debug/DebugServer.h"
#include "debug/DebugWatches.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "input/InputState.h"
#include "runner/CommandLine.h"
#include "runner/FrameServices.h"
#include "runner/FrameTick.h"
#include "runner/GameHeader.h"
#include "runner/RoomState.h"
#include "runner/RunState.h"
#include "vm/Breakpoints.h"
#include "vm/DebugTags.h"
#include "vm/Instance.h"
#include "vm/Profiler.h"
#include "vm/Room.h"
#include "vm/Services.h"

DebugLinkState g_DebugLink;

namespace {

bool Version2() { return g_GameHeader.Version2(); }

void Start() {
    if (g_CommandLine.debugPort < 0) return;
    if (!Debug_OpenRemoteInterface(static_cast<uint16_t>(g_CommandLine.debugPort), g_CommandLine.debugWait)) {
        g_OutputConsole->Output("Debugger port %d could not be opened\n", g_CommandLine.debugPort);
        return;
    }
    g_OutputConsole->Output("Debugger listening on 127.0.0.1:%d\n", DebugServer_Port());
}

void TakeSample() {
    const float fps = g_RunState.fpsReal;
    if (Version2()) {
        if (!g_DebugLink.samples)
            g_DebugLink.samples = static_cast<float*>(MEMORY_ALLOC(sizeof(float) * DEBUG_FPS_SAMPLES, false));
        if (g_DebugLink.sampleCount < DEBUG_FPS_SAMPLES) g_DebugLink.samples[g_DebugLink.sampleCount++] = fps;
    } else {
        g_DebugLink.sampleSum += fps;
        ++g_DebugLink.sumCount;
    }
}

void PollDisarmed(int waitMilliseconds) {
    Debug_DisarmBreakpoints();
    DebugServer_Poll(waitMilliseconds);
    Debug_ArmBreakpoints();
}

void ClearStepPlace() {
    g_DebuggerLink.stepLine = -1;
    g_DebuggerLink.stepSourceText = nullptr;
}

}  // namespace

void Debug_Install() {
    g_FrameServices.debugStart = Start;
    g_FrameServices.debugTick = Debug_Tick;
    g_FrameServices.debugStop = Debug_CloseRemoteInterface;
    g_DebuggerLink.tick = Debug_Tick;
    g_DebuggerLink.pause = Debug_Break;
    g_DebuggerLink.evaluateCondition = Debug_EvaluateConditionBytes;
    g_DebuggerLink.pauseProfiler = Profiler_SetPaused;
    g_DebuggerLink.startDialogService = Debug_StartDialogService;
    g_DebuggerLink.stopDialogService = Debug_StopDialogService;
}

bool Debug_OpenRemoteInterface(uint16_t port, bool wait) {
    if (!DebugServer_Open(port)) return false;
    Debug_InitBreakpoints();
    Run_DebuggerWait = wait;
    g_DebuggerLink.newProjectFormat = Version2();
    g_DebugTagsOn = Version2() && g_GameHeader.debuggerDisabled == 0;
    Console_SetDebuggerLink(Debug_CaptureConsole);
    g_DebugLink.pickedInstance = -1;
    return true;
}

void Debug_CloseRemoteInterface() {
    if (!DebugServer_Exists()) return;
    DebugServer_Close();
    Console_SetDebuggerLink(nullptr);
    g_DebugTagsOn = false;
    Debug_ClearTags();
    Debug_ClearBreakpoints();
    g_DebuggerLink.connected = false;
    g_DebuggerLink.stepMode = -1;
    ClearStepPlace();
    Run_DebuggerWait = false;
    Memory_Free(g_DebugLink.capture);
    Memory_Free(g_DebugLink.samples);
    g_DebugLink = DebugLinkState{};
}

void Debug_Tick() {
    if (!DebugServer_Exists()) return;
    g_DebuggerLink.lastServiceTime = Time_GetMicroseconds();
    PollDisarmed(0);
    if (Run_DebuggerWait && !Run_Paused) {
        // The debugger resumed the waiting game: its first room starts now.
        Run_DebuggerWait = false;
        IO_Clear();
        Game_EnterFirstRoom();
        Run_Paused = 0;
    }
    bool paused = Run_Paused != 0;
    if (paused) {
        Debug_PickInstance();
        paused = Run_Paused != 0;
    }
    if (!paused) TakeSample();
    if (!g_DebuggerLink.connected && g_DebugLink.quit) {
        g_OutputConsole->Output("Killing debug server\n");
        g_DebugLink.quit = false;
        Debug_CloseRemoteInterface();
    }
}

int Debug_Break() {
    if (!DebugServer_Exists()) return 0;
    Run_Paused = 1;
    do {
        Debug_PickInstance();
        g_DebuggerLink.lastServiceTime = Time_GetMicroseconds();
        Run_ProcessMessages();
        // Waits on the sockets up to a millisecond: answers come as soon as
        // the requests do, without spinning a core while the game is held.
        DebugServer_Poll(1);
        if (g_DebuggerLink.stepMode >= 0) return 1;
    } while (Run_Paused && !Run_QuitReceived && DebugServer_Exists());
    return 0;
}

void Debug_SetPaused(bool paused) {
    Profiler_SetPaused(paused);
    Run_Paused = paused ? 1 : 0;
    ClearStepPlace();
    if (!paused) Graphics_BringWindowToFront();
}

void Debug_SetConnected(bool connected) {
    g_DebuggerLink.connected = connected;
    if (connected) {
        g_OutputConsole->Output("Debugger connected\n");
        return;
    }
    g_OutputConsole->Output("Debugger disconnected\n");
    g_FrameTiming.waitEnabled = true;
    Profiler_SetEnabled(false);
}

void Debug_ResetBreakpoints() { Debug_ClearBreakpoints(); }

namespace {
Thread* s_DialogService = nullptr;

// Serves the link every 16 ms while the main thread is blocked in a modal
// dialog; the main thread neither polls nor steps meanwhile.
int DialogServiceThread(Thread* self) {
    for (;;) {
        DebugServer_Poll(0);
        if (Thread_StopRequested(self)) return 0;
        Thread_Sleep(DEBUG_DIALOG_POLL_MS);
    }
}
}  // namespace

void Debug_StartDialogService() {
    Profiler_SetPaused(true);
    if (s_DialogService || !DebugServer_Exists()) return;
    auto* t = new Thread();
    Thread_Init(t);
    if (!Thread_Start(t, DialogServiceThread, nullptr, THREAD_PRIORITY_NORMAL)) {
        Thread_Destroy(t);
        delete t;
        return;
    }
    s_DialogService = t;
}

void Debug_StopDialogService() {
    Profiler_SetPaused(false);
    if (!s_DialogService) return;
    Thread_RequestStop(s_DialogService);
    Thread_Join(s_DialogService);
    Thread_Destroy(s_DialogService);
    delete s_DialogService;
    s_DialogService = nullptr;
}

bool Debug_DialogServiceRunning() { return s_DialogService != nullptr; }

// No ping target is chosen here (the debugger finds the game by its port),
// so there is no ping socket to destroy.
void Debug_DestroyPingSocket() {}

void Debug_Quit() {
    g_DebugLink.quit = true;
    g_OutputConsole->Output("Got Debugger quit command\n");
}

void Debug_PauseCommand() {
    Profiler_SetPaused(true);
    ClearStepPlace();
    Run_Paused = 1;
}

void Debug_ResumeCommand() {
    Profiler_SetPaused(false);
    Run_Paused = 0;
    ClearStepPlace();
    Graphics_BringWindowToFront();
}

void Debug_RestartCommand() { Game_Restart(); }

void Debug_PickInstance() {
    const bool down = Mouse_IsButtonDown(1, 0) != 0;
    if (down == g_DebugLink.lastMouseDown) return;
    g_DebugLink.lastMouseDown = down;
    if (!down) return;
    g_DebugLink.pickedInstance = -1;
    int x = 0, y = 0;
    View_WindowToRoom(Mouse_GetRawX(0), Mouse_GetRawY(0), &x, &y);
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    for (CInstance* i = room->active.head; i; i = i->next) {
        if (i->marked || i->deactivated) continue;
        if (i->CollisionPoint(static_cast<float>(x), static_cast<float>(y), true)) {
            g_DebugLink.pickedInstance = i->id;
            return;
        }
    }
}

void Debug_CaptureConsole(const char* text) {
    if (!text) return;
    if (!g_DebugLink.capture) {
        g_DebugLink.capture = static_cast<char*>(MEMORY_ALLOC(DEBUG_CAPTURE_BYTES, true));
        g_DebugLink.captureLength = 0;
    }
    const size_t n = std::strlen(text);
    if (size_t(g_DebugLink.captureLength) + n >= size_t(DEBUG_CAPTURE_BYTES - 1)) return;
    std::memcpy(g_DebugLink.capture + g_DebugLink.captureLength, text, n + 1);
    g_DebugLink.captureLength += static_cast<int32_t>(n);
}
