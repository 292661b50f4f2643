// Process-wide global objects, built in one fixed order at start-up and torn
// down in reverse at exit, never by C++ static initialisation order.
//
// Each area owns rows of the order: a row number (its place in the
// construction order), a construction and a teardown. The process entry has
// every area register its rows, then calls Globals_StartUp, which starts the
// memory manager, merges all rows by number (rows of equal number keep their
// registration order) and constructs them one by one. An area whose rows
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

// Runs once per process; later calls do nothing.
void Globals_StartUp();

// The teardowns, newest construction first; registered with the process's
// exit list by Globals_StartUp. Later calls do nothing.
void Globals_TearDown();

// Global objects of core.
extern PtrList g_GlobalVariableNames;    // row 6: global variable names by slot
extern PtrList g_InstanceVariableNames;  // row 7: instance variable names by slot
extern InstanceArray g_ObjectChangedInstances;      // row 24: instances whose object changed this step
extern InstanceArray g_DepthChangedInstances;       // row 24: instances whose depth changed this step
extern InstanceArray g_ActivationChangedInstances;  // row 24: instances whose activation changed this step
