#include "vm/Breakpoints.h"

#include <cstring>

#include "core/Error.h"
#include "core/Memory.h"
#include "vm/InterpreterInternal.h"

DebuggerLink g_DebuggerLink;

namespace {

BreakpointSlot s_Slots[BREAKPOINT_SLOTS];
bool s_Armed = false;

void FreeSlot(BreakpointSlot* s) {
    if (s->condition) Memory_Free(s->condition);
    *s = BreakpointSlot{0, nullptr, 0, nullptr};
}

// Whether the address is the first word of an instruction of a live code
// object's byte code.
bool IsInstruction(const uint8_t* address) {
    for (CCode* c = Code_ChainHead(); c; c = c->next) {
        const VMBuffer* b = c->byteCode;
        if (!b || !b->bytes || address < b->bytes || address >= b->bytes + b->size) continue;
        for (int32_t at = 0; at < b->size;) {
            if (b->bytes + at == address) return true;
            at += VMWord_Size(Breakpoint_OriginalWord(b->bytes + at));
        }
    }
    return false;
}

}  // namespace

void Debug_InitBreakpoints() {
    for (BreakpointSlot& s : s_Slots) s = BreakpointSlot{0, nullptr, 0, nullptr};
    s_Armed = false;
    g_DebuggerLink.pollCounter = 0;
}

bool Debug_AddBreakpoint(uint8_t* address, int32_t conditionLength, uint8_t* condition) {
    BreakpointSlot* free = nullptr;
    if (!Debug_FindBreakpoint(address) && IsInstruction(address)) {
        for (int32_t i = 0; i < BREAKPOINT_SEARCHED && !free; ++i)
            if (!s_Slots[i].address) free = &s_Slots[i];
    }
    if (!free) {
        if (condition) Memory_Free(condition);
        return false;
    }
    free->savedWord = Breakpoint_OriginalWord(address);
    free->address = address;
    free->conditionLength = condition ? conditionLength : 0;
    free->condition = condition;
    if (s_Armed) std::memcpy(address, &VM_BREAK_WORD, 4);
    return true;
}

BreakpointSlot* Debug_FindBreakpoint(const uint8_t* address) {
    if (!address) return nullptr;
    for (int32_t i = 0; i < BREAKPOINT_SEARCHED; ++i)
        if (s_Slots[i].address == address) return &s_Slots[i];
    return nullptr;
}

void Debug_RemoveBreakpoint(const uint8_t* address) {
    if (BreakpointSlot* s = Debug_FindBreakpoint(address)) {
        if (s_Armed) std::memcpy(s->address, &s->savedWord, 4);
        FreeSlot(s);
    }
}

void Debug_ClearBreakpoints() {
    for (BreakpointSlot& s : s_Slots) {
        if (s.address && s_Armed) std::memcpy(s.address, &s.savedWord, 4);
        FreeSlot(&s);
    }
}

void Debug_ArmBreakpoints() {
    if (s_Armed) return;
    for (BreakpointSlot& s : s_Slots)
        if (s.address) std::memcpy(s.address, &VM_BREAK_WORD, 4);
    s_Armed = true;
    g_DebuggerLink.breakpointsArmed = true;
}

void Debug_DisarmBreakpoints() {
    if (!s_Armed) return;
    for (int32_t i = BREAKPOINT_SLOTS - 1; i >= 0; --i)
        if (s_Slots[i].address) std::memcpy(s_Slots[i].address, &s_Slots[i].savedWord, 4);
    s_Armed = false;
    g_DebuggerLink.breakpointsArmed = false;
}

bool Debug_BreakpointsArmed() { return s_Armed; }

uint32_t Breakpoint_OriginalWord(const uint8_t* address) {
    if (s_Armed)
        if (const BreakpointSlot* s = Debug_FindBreakpoint(address)) return s->savedWord;
    return VM_LoadWord(address);
}

int32_t Debug_FrameDepth(const VMFrame* frame) {
    int32_t depth = 0;
    for (const VMFrame* f = frame; f; f = f->outer) depth += f->callDepth + 1;
    return depth;
}

void Debug_Step(int32_t mode) {
    const VMFrame* f = Code_CurrentFrame();
    if (f) {
        g_DebuggerLink.stepLine = Code_GetSourceLine(Code_FindDebugEntry(f->debugTable, f->pc), f->sourceText, nullptr);
        g_DebuggerLink.stepSourceText = f->sourceText;
        g_DebuggerLink.stepDepth = Debug_FrameDepth(f);
    } else {
        g_DebuggerLink.stepLine = -1;
        g_DebuggerLink.stepSourceText = nullptr;
        g_DebuggerLink.stepDepth = 0;
    }
    g_DebuggerLink.stepMode = mode;
}

uint8_t* Code_DoBreak(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* frame, bool fromBreak) {
    const uint32_t sub = VMWord_ShortUnsigned(word);
    if (sub == VM_BREAK_INDEX_CHECK) {
        const int32_t index = VM_Load<int32_t>(sp);
        if (index < 0) Error_RuntimeVM(frame, "Array index must be positive");
        else if (index >= 32000) Error_RuntimeVM(frame, "Array index must be < %d", 32000);
        return sp;
    }
    if (sub != VM_BREAK_BREAKPOINT) return sp;
    uint8_t* const address = frame->code + frame->currentOffset;
    const bool step = word == VM_STEP_BREAK_WORD;
    const BreakpointSlot* slot = step ? nullptr : Debug_FindBreakpoint(address);
    bool stop = true;
    if (slot && slot->condition && g_DebuggerLink.newProjectFormat && g_DebuggerLink.evaluateCondition) {
        RValue value = Value_Real(0);
        g_DebuggerLink.evaluateCondition(&value, slot->condition, slot->conditionLength);
        stop = g_ErrorPending || value.real > 0.5;
        Value_Release(&value);
        g_ErrorPending = false;
        Code_SetCurrentFrame(frame);
    }
    if (stop && g_DebuggerLink.pauseProfiler) g_DebuggerLink.pauseProfiler(true);
    // A break word written into the code itself (no breakpoint saved what
    // it replaced) pauses and then goes on after itself.
    const bool replaced = step || slot;
    if (fromBreak && replaced) frame->pc = frame->currentOffset;
    Debug_DisarmBreakpoints();
    if (stop && Debug_IsConnected() && g_DebuggerLink.pause) g_DebuggerLink.pause();
    Code_SetCurrentFrame(frame);
    if (replaced && frame->pc < frame->codeSize && !frame->errorStop) {
        const uint32_t w = VM_LoadWord(frame->code + frame->pc);
        const uint8_t* operand = frame->code + frame->pc + 4;
        frame->pc += VMWord_Size(w);
        // The instruction under the breakpoint or step is itself a break
        // word written into the code: the game has paused for it already,
        // and running it again would stop here again without end.
        const bool breakWord = VMWord_Opcode(w) == 0xFF && VMWord_ShortUnsigned(w) == VM_BREAK_BREAKPOINT;
        if (!breakWord) sp = g_VMHandlers[VMWord_Handler(w)](w, sp, operand, frame);
        Code_SetCurrentFrame(frame);
    }
    Debug_ArmBreakpoints();
    return sp;
}
