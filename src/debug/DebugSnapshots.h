// Snapshots for the debugger: script values, variable lists, instances, the
// byte-code call stack, the state at a stop and while running, and pages of
// data-structure containers. Every list is count-prefixed; a list whose
// owner is missing, or that the request did not ask for, is the u32 0.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct CStream;
struct VMFrame;
struct ZVObjectBase;
class CInstance;

// The break state's request flags.
enum DebugStateFlag : int32_t {
    DEBUG_STATE_INSTANCES = 0x1,
    DEBUG_STATE_GRAPHICS = 0x2,
    DEBUG_STATE_SURFACES = 0x4,
    DEBUG_STATE_GLOBALS = 0x8,
    DEBUG_STATE_LOCALS = 0x10,
    DEBUG_STATE_SELF = 0x20,
    DEBUG_STATE_CALL_STACK = 0x40,
};

// u32 kind word, then by kind: f64 (real, bool), a string, a u64 address
// (array, pointer, object), s32 (int32), u64 (int64), or nothing.
void Debug_WriteValue(const RValue* value, CStream* out);
void Debug_WriteLocals(CStream* out, ZVObjectBase* locals, bool asked);
void Debug_WriteInstanceVariables(CStream* out, ZVObjectBase* instance, bool asked, int32_t base);
void Debug_WriteGlobals(CStream* out, bool asked);
void Debug_WriteObjectProperties(CStream* out, ZVObjectBase* object, bool asked);
void Debug_WriteInstance(CStream* out, CInstance* instance);
void Debug_WriteInstanceList(CStream* out, bool asked);
void Debug_WriteCallStack(CStream* out, VMFrame* innermost, bool asked);
void Debug_WriteBreakState(CStream* out, int32_t flags);
void Debug_WriteRunningState(CStream* out, int32_t flags);
void Debug_WriteGraphicsState(CStream* out, bool asked);
void Debug_WriteDsCounts(CStream* out);

// Container pages (0xFFFFFFFF alone for a missing container).
int32_t Debug_WritePageRange(CStream* out, int32_t total, int32_t* start);
void Debug_WriteDsList(CStream* out, int32_t index, int32_t start);
void Debug_WriteDsMap(CStream* out, int32_t index, int32_t start);
void Debug_WriteDsStack(CStream* out, int32_t index, int32_t start);
void Debug_WriteDsQueue(CStream* out, int32_t index, int32_t start);
void Debug_WriteDsPriority(CStream* out, int32_t index, int32_t start);
void Debug_WriteDsGrid(CStream* out, int32_t index, int32_t start);
// Element setters: true when the element was replaced with a copy of value.
bool Debug_SetDsListValue(int32_t index, int32_t position, const RValue* value);
bool Debug_SetDsMapValue(int32_t index, int32_t entry, const RValue* value);
bool Debug_SetDsStackValue(int32_t index, int32_t position, const RValue* value);
bool Debug_SetDsQueueValue(int32_t index, int32_t position, const RValue* value);
bool Debug_SetDsPriorityValue(int32_t index, int32_t position, const RValue* value);
bool Debug_SetDsGridValue(int32_t index, int32_t x, int32_t y, const RValue* value);

// Visits every value held by a data-structure container (keys included).
void Debug_SearchContainers(void* context, void (*visit)(void* context, const RValue* value));

// Whether a reference the debugger sent back names a live script object, or
// a live array; the link answers for nothing else.
ZVObjectBase* Debug_LiveObject(uint64_t reference);
RefArray* Debug_LiveArray(uint64_t reference);
