// Limits and sizes of the execution core, with the counters that show them.
#pragma once

#include <cstdint>

// Variable ids: below this a built-in variable index, from VARIABLE_SLOT_BASE
// on a slot variable (id - VARIABLE_SLOT_BASE is the slot).
constexpr int32_t VARIABLE_BUILTIN_LIMIT = 10000;
constexpr int32_t VARIABLE_SLOT_BASE = 100000;
constexpr int32_t VARIABLE_NONE = -1;

// The array index that means "the variable itself, no element".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

constexpr int32_t BUILTIN_VARIABLE_MAX = 500;
constexpr int32_t BUILTIN_FUNCTION_GROWTH = 500;
constexpr int32_t BUILTIN_NAME_MAX = 63;  // characters, without the terminating zero

// Call ids answered by Builtin_FindFunction.
constexpr int32_t CALL_ID_SCRIPT_BASE = 100000;
constexpr int32_t CALL_ID_SCRIPT_EXECUTE = 499999;
constexpr int32_t CALL_ID_EXTENSION_BASE = 500000;

// Instance targets of variable access and with-iteration.
constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
constexpr int32_t TARGET_SELF_ALT = -6;
constexpr int32_t TARGET_LOCAL = -7;
constexpr int32_t INSTANCE_ID_FIRST = 100000;  // ids below are object indices

constexpr int32_t EVENT_KIND_COUNT = 15;
constexpr int32_t EVENT_SUBKIND_LISTS = 256;
constexpr int32_t EVENT_LIST_GROWTH = 5;
constexpr int32_t EVENT_RECURSION_LIMIT = 32;
constexpr int32_t INSTANCE_ALARM_COUNT = 12;
constexpr int32_t INSTANCE_LIST_NODES = 4;  // with-descendants lists an instance joins without a heap node
constexpr int32_t ROOM_BACKGROUND_COUNT = 8;
constexpr int32_t ROOM_VIEW_COUNT = 8;

constexpr int32_t OBJECT_TABLE_INITIAL = 128;
constexpr int32_t INSTANCE_ID_BUCKETS = 512;
constexpr int32_t SLOT_MAP_INITIAL = 8;
constexpr int32_t SLOT_INDEX_FROM = 24;  // map entries from which an object keeps a side index
constexpr int32_t VALUE_CELLS_PER_BLOCK = 65535;
constexpr int32_t GLOBAL_FLAG_BYTES = 10000;
constexpr int32_t KEYBOARD_STRING_MAX = 1024;
// Instance records are carved out of blocks of this size, each aligned to it
// (the size of a large page, so that one translation covers a block).
constexpr int32_t INSTANCE_BLOCK_BYTES = 2 << 20;

// Counters of the execution core; benchmarks and the debug overlay read them.
struct VmCounters {
    uint64_t eventsPerformed;   // handlers run by Event_Execute
    uint64_t builtinCalls;      // Builtin_CallByIndex calls
    uint64_t withStatements;    // With_Begin calls
    int32_t valueCellsUsed;     // cells handed out by the pool
    int32_t objectTableLive;    // live script objects
    int32_t instancesLive;      // instances in the instance-id table
    int32_t instanceBlocks;     // blocks of instance records held, the spare one included
};
extern VmCounters g_VmCounters;
