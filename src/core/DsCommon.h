// What the data-structure containers share: the ds precision, the nested
// container marks, "DsMutex", the value store rules and the text form of one
// value (WriteValue / ReadValue).
//
// Every element, key, priority and cell is an RValue owned by its
// container. Storing copies (strings and arrays gain a reference); removing
// releases and leaves the slot undefined. Slot arrays grow through
// Memory_ReallocArray, which zero-fills: a slot never used reads as real 0.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "core/ValueOps.h"

struct CStream;

// Tolerance of every comparison a container makes; 1e-8 at start.
extern double g_DsPrecision;
void DS_SetPrecision(double x);

inline int DS_Compare(const RValue* a, const RValue* b) {
    return Value_Compare(a, b, g_DsPrecision);
}

// Marks in the kind word of a list element or map value: the real payload is
// the index of a list (bit 30) or map (bit 31) that the holder owns.
constexpr uint32_t DS_MARK_LIST = VALUE_MARK_NESTED_LIST;
constexpr uint32_t DS_MARK_MAP = VALUE_MARK_NESTED_MAP;
constexpr uint32_t DS_MARK_BITS = 0xFF000000u;

// "DsMutex": recursive, created at first use, never destroyed. It guards the
// map table, every ds_map built-in and the clears that destroy nested
// containers. Taken after "HttpMutex" (see LockOrder.h).
void DS_Lock();
void DS_Unlock();
class DsLockGuard {
public:
    DsLockGuard() { DS_Lock(); }
    ~DsLockGuard() { DS_Unlock(); }
    DsLockGuard(const DsLockGuard&) = delete;
    DsLockGuard& operator=(const DsLockGuard&) = delete;
};

// A container slot takes a copy of the value; what it held is released.
inline void DS_Store(RValue* slot, const RValue* value) {
    Value_Assign(slot, value);
}
// Releases what the slot holds and leaves it undefined.
inline void DS_Empty(RValue* slot) {
    Value_SetUndefined(slot);
}
// Makes a slot array block hold at least n slots (Memory_ReallocArray: a
// block is never shrunk, and new slots read real 0).
void DS_SizeSlots(RValue** items, int32_t n);
// Makes the slot array (`capacity` slots in use) a copy of the first
// `sourceCapacity` slots of another: its slots beyond those are released,
// the block grows to hold them, and each takes a copy of its source slot
// (marks included).
void DS_CopySlots(RValue** items, int32_t capacity, const RValue* source, int32_t sourceCapacity);
// Copies a stored value out to a built-in's result with its marks removed.
void DS_CopyOutStripped(RValue* result, const RValue* stored);

// Element layouts of the text form: 0 current, 1 the oldest (kind, real and
// text always present), 2 the one read under the older container tags.
enum DsLayout : int32_t { DS_LAYOUT_CURRENT = 0, DS_LAYOUT_LEGACY = 1, DS_LAYOUT_OLD = 2 };

void WriteValue(CStream* stream, const RValue* value);
void ReadValue(RValue* target, CStream* stream, int32_t layout);

// The shuffles' random source: Random_IntBelow of the runner, installed at
// start-up; a fixed-seed generator serves until then.
using DsRandomIntBelow = uint32_t (*)(int32_t n);
void DS_SetRandomSource(DsRandomIntBelow source);
int32_t DS_RandomIntBelow(int32_t n);

// The collector's marking visits every stored value through this callback.
using DsMarkValue = void (*)(RValue* value, void* context);

// Helpers of the text readers: a new stream holding the decoded hex text,
// and the number of values that the rest of a stream can still hold (each
// takes at least its 4-byte kind word), used to refuse impossible counts.
CStream* DS_StreamFromHex(const char* text);
int64_t DS_ValuesLeft(const CStream* stream);
// The container's text from a stream written up to its position.
char* DS_StreamToText(CStream* stream);
