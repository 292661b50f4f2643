// Services of other areas that the input and file layer calls: each is a
// function pointer with a default that answers what is true without the
// owner (the error report and the constant table come from the execution
// core; the message pump, the asynchronous event queue and the GUI transform
// from their owners once they run). Keeping them here lets the layer be
// built and tested before, and without, its neighbours.
#pragma once

#include <cstdint>

// Runner_ReportError (message, fatal): the non-fatal error report of the
// interaction, INI and platform built-ins.
extern void (*g_IoReportError)(const char* message, bool fatal);

// Run_ProcessMessages: pumps the window's pending events.
extern void (*g_IoProcessMessages)();

// The built-in constant table, looked up without regard to case; false when
// no constant has that name.
extern bool (*g_IoLookupConstant)(const char* name, double* value);

// One entry of the map an asynchronous event carries.
struct IoAsyncEntry {
    const char* key;
    const char* text;  // null for a real
    double real;
};
// Async_PostEvent with a new ds_map made of the entries.
extern void (*g_IoPostAsyncEvent)(const IoAsyncEntry* entries, int count, int eventKind);

// The window-to-GUI transform, 4x4 single precision in row-vector form.
extern void (*g_IoGetWindowToGui)(float m[4][4]);

constexpr int ASYNC_EVENT_SYSTEM = 75;

// True while the game window is the active window (pads are read only then).
extern bool (*g_IoWindowActive)();
// The data file's 64-bit feature mask (every bit set for old headers); bit 2
// enables the standard controllers.
extern uint64_t (*g_IoFeatureMask)();
