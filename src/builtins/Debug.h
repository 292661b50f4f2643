// Debug state that the debug built-ins set and the debug tooling reads.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct DebugSwitches {
    uint32_t displayFlags;  // bit 1 (value 2): the debug overlay
    bool vmTrace;           // the interpreter trace
    bool badRefsCrash;      // bad references crash instead of being ignored
    bool multithreadGC;     // multithreaded garbage collection
};
extern DebugSwitches g_DebugSwitches;

// The script stack trace as an array: one string per record from the
// innermost ("name:line", the stored line plus 1, or the name alone for a
// record without a line), then a last element of real 0.
void Debug_CallStackArray(RValue* result);
