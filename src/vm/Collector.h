// The collector of script objects, active while the object model is on.
//
// Script objects are not reference-counted. A collection marks every object
// reachable from the roots (the global object, every instance, the values
// of every data-structure container, and what the object runtime holds
// apart: its prototypes and the exception in flight) and disposes every
// other registered object, so cycles go with the rest.
#pragma once

#include <cstdint>

struct RValue;
struct ZVObjectBase;

struct CollectorCounters {
    uint64_t collections;
    uint64_t marked;      // objects marked, over every collection
    uint64_t disposed;    // objects the sweeps disposed
    double lastMilliseconds;  // the last collection's pause
};
extern CollectorCounters g_CollectorCounters;

// One collection: mark, then sweep. Nothing with the object model off, and
// nothing while byte code runs (the interpreter's stacks are no roots; the
// game step runs it between events).
void ZVObject_CollectGarbage();

// For the roots' owners, during a collection's marking: marks the object a
// value holds (an object or accessor value; a script array's elements), or
// the object itself.
void ZVObject_MarkValue(const RValue* value);
void ZVObject_MarkObject(ZVObjectBase* object);
