// Breakpoints inside byte code, and the state of the debugger link that the
// debugging dispatch loop reads between instructions.
//
// A breakpoint is the address of an instruction word. While armed, the word
// is replaced by the break word 0xFFFF0000; the break handler disarms every
// breakpoint, pauses in the debugger, runs the saved instruction and arms
// them again. The debugger link disarms them around each poll of its server,
// so that its handlers read the game's own words. Only the address of an
// instruction of a live code object's byte code is ever accepted, so the
// debugger can never have a word written anywhere else.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct VMFrame;

constexpr int32_t BREAKPOINT_SLOTS = 256;
constexpr int32_t BREAKPOINT_SEARCHED = 255;  // registration leaves the last slot free

struct BreakpointSlot {
    uint32_t savedWord;
    uint8_t* address;  // null: a free slot
    int32_t conditionLength;
    uint8_t* condition;  // a memory-manager block owned by the table, or null
};

void Debug_InitBreakpoints();
// Registers a breakpoint at an instruction word; the table takes the
// condition block in every case (freed when nothing is registered: the
// address is already a breakpoint, no slot is free, or the address is no
// instruction of a live code object). True when registered.
bool Debug_AddBreakpoint(uint8_t* address, int32_t conditionLength, uint8_t* condition);
BreakpointSlot* Debug_FindBreakpoint(const uint8_t* address);
void Debug_RemoveBreakpoint(const uint8_t* address);
void Debug_ClearBreakpoints();
void Debug_ArmBreakpoints();
void Debug_DisarmBreakpoints();
bool Debug_BreakpointsArmed();
// The instruction word at an address as the code holds it without
// breakpoints.
uint32_t Breakpoint_OriginalWord(const uint8_t* address);

// The break instruction's handler (sub-code 0 breakpoint, 0xFFFF the array
// index check); `fromBreak` steps pc back over the break word.
uint8_t* Code_DoBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame, bool fromBreak);

// The debugger link as the interpreter sees it. The link (its own area)
// fills the routines and writes the state; without a link nothing is
// connected and every routine is null.
struct DebuggerLink {
    bool connected = false;  // Debug_IsConnected
    bool breakpointsArmed = false;
    uint32_t pollCounter = 0;      // instructions since the loop last looked at the link
    uint64_t lastServiceTime = 0;  // microseconds
    bool newProjectFormat = false;  // a version-2 game: breakpoint conditions are evaluated
    // The runtime error the game stopped at while the debugger shows it
    // (owned by the error reporter).
    const char* pendingError = nullptr;
    // The step request: mode -1 none, 0 into, 1 over, 2 out; the line and
    // code text it was made at and the call depth.
    int32_t stepMode = -1;
    int32_t stepLine = -1;
    const char* stepSourceText = nullptr;
    int32_t stepDepth = 0;

    void (*tick)() = nullptr;  // Debug_Tick
    int (*pause)() = nullptr;  // Debug_Break: 1 when a step was requested
    // Runs a breakpoint condition (the bytes of one compiled expression);
    // the pending-error flag tells whether it failed.
    void (*evaluateCondition)(RValue* out, const uint8_t* condition, int32_t length) = nullptr;
    void (*pauseProfiler)(bool paused) = nullptr;
    // Around a modal dialog while connected: the link is served from a thread
    // of its own while the main thread waits for the player.
    void (*startDialogService)() = nullptr;
    void (*stopDialogService)() = nullptr;
};
extern DebuggerLink g_DebuggerLink;

inline bool Debug_IsConnected() { return g_DebuggerLink.connected; }
// Records a step request from the current frame (no frame: no line, depth 0).
void Debug_Step(int32_t mode);
// The call depth the step rules compare: the sum of callDepth + 1 over the
// frame chain.
int32_t Debug_FrameDepth(const VMFrame* frame);
