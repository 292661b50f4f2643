// The debugger link: serves the debug server once a frame and during long
// script runs, pauses, resumes and steps the game, stops it at breakpoints
// and runtime errors, and gathers what the frame-data command sends: frame
// rate samples, console output and the instance picked with the mouse.
//
// The link is active only while the debug server exists: "-debugport N"
// opens it on 127.0.0.1 (0: a free port, printed on the console) and
// "-debugwait" holds the first room until the debugger resumes the game.
// Without it every service returns at once. The pause flag is the runner's
// Run_Paused (no step runs while it is set) and the frame-pacing flag the
// frame tick's waitEnabled.
#pragma once

#include <cstdint>

constexpr int32_t DEBUG_CAPTURE_BYTES = 32768;
constexpr int32_t DEBUG_FPS_SAMPLES = 128;
constexpr int32_t DEBUG_DIALOG_POLL_MS = 16;

struct DebugLinkState {
    bool quit = false;
    bool breakpointsReceived = false;
    // Console output since the last frame-data command.
    char* capture = nullptr;
    int32_t captureLength = 0;
    // Frame-rate samples (version-2 games) or their sum and count.
    float* samples = nullptr;
    int32_t sampleCount = 0;
    float sampleSum = 0;
    int32_t sumCount = 0;
    int32_t pickedInstance = -1;
    bool lastMouseDown = false;
};
extern DebugLinkState g_DebugLink;

// Connects the link to the runner and the interpreter (before Runner_Main).
void Debug_Install();
// Opens the debug server on 127.0.0.1; with `wait` the game waits for the
// debugger before its first room. False when the port cannot be had.
bool Debug_OpenRemoteInterface(uint16_t port, bool wait);
void Debug_CloseRemoteInterface();

void Debug_Tick();
// Holds the game at a breakpoint or error, serving the link, until the
// debugger resumes (0) or steps (1).
int Debug_Break();
void Debug_SetPaused(bool paused);
void Debug_SetConnected(bool connected);
void Debug_ResetBreakpoints();
void Debug_DestroyPingSocket();
void Debug_Quit();
void Debug_PauseCommand();
void Debug_ResumeCommand();
void Debug_RestartCommand();
void Debug_PickInstance();
// Around a modal dialog with a debugger connected: a thread serves the link
// every DEBUG_DIALOG_POLL_MS while the main thread is blocked (the profiler
// is paused meanwhile). Without a debug server no thread is started.
void Debug_StartDialogService();
void Debug_StopDialogService();
bool Debug_DialogServiceRunning();
// Appends console output to the capture (whole messages only).
void Debug_CaptureConsole(const char* text);
