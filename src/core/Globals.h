// Process-wide global objects, built in one fixed order at start-up and torn
// down in reverse at exit, never by C++ static initialisation order.
//
// Each area owns rows of the order: a row number (its place in the
// construction order), a construction and a teardown. Each area registers its
// rows beside the objects they build (a GlobalObjectRegistrar in the object's
// own file, so a binary that links the object also builds it); the process
// entry then calls Globals_StartUp, which starts the memory manager, merges
// all rows by number (rows of equal number keep their registration order)
// and constructs them one by one. Registration order therefore decides
// nothing. An area whose rows
// arrive after start-up (a test binary that starts one area late) has them
// constructed at once, in row order within the call. Teardowns run at
// process exit in the reverse order of construction.
#pragma once

#include <cstdint>

#include "core/InstanceArray.h"
#include "core/PtrList.h"

struct GlobalObjectRow {
    int32_t row;
    const char* name;
    void (*construct)();  // null for objects that start as constant data
    void (*teardown)();   // null when nothing is released at exit
};

void Globals_Register(const GlobalObjectRow* rows, int32_t count);

// Registers rows while the process loads, before the entry point runs.
struct GlobalObjectRegistrar {
    GlobalObjectRegistrar(const GlobalObjectRow* rows, int32_t count) { Globals_Register(rows, count); }
};

// Runs once per process; later calls do nothing.
void Globals_StartUp();

// The teardowns, newest construction first; registered with the process's
// exit list by Globals_StartUp. Later calls do nothing.
void Globals_TearDown();

// Global objects of core.
extern PtrList g_GlobalVariableNames;    // row 6: global variable names by slot
extern PtrList g_InstanceVariableNames;  // row 7: instance variable names by slot
extern InstanceArray g_ObjectChangeArray;      // row 24: instances whose object changed this step
extern InstanceArray g_DepthChangeArray;       // row 24: instances whose depth changed this step
extern InstanceArray g_ActivationArray;  // row 24: instances whose activation changed this step
