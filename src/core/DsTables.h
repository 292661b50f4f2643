// The id tables of the six container kinds.
//
// Scripts name a container by its slot number in the table of its kind. A
// destroyed container leaves its slot null; a new one takes the lowest null
// slot, else the next slot at the end. Tables never shrink. The map table is
// guarded by "DsMutex"; the other five are used from the main thread.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CDS_List;
class CDS_Map;
class CDS_Grid;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;

struct DsIndexTable {
    int32_t capacity;  // slots allocated
    void** items;
    int32_t count;  // slots in use so far, null ones included
    // No null slot lies below this one: the search for the lowest null slot
    // starts here, so filling a table of n containers is not n-squared.
    // Lowered whenever a slot is emptied.
    int32_t firstFree;
};

extern DsIndexTable g_DsMapTable;
extern DsIndexTable g_DsListTable;
extern DsIndexTable g_DsStackTable;
extern DsIndexTable g_DsQueueTable;
extern DsIndexTable g_DsGridTable;
extern DsIndexTable g_DsPriorityTable;

// The ds_exists type numbers.
enum DsKind : int32_t {
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};
DsIndexTable* DS_TableOfKind(int32_t kind);

// Lowest null slot below the count, else the count (the table grows when
// full, by half its size and at least 16 slots). The slot stays null for
// the caller to fill.
int32_t DS_ReserveIndex(DsIndexTable* table);
int32_t DS_MapReserveIndex();  // under DsMutex

// The container in a slot, or null for an index outside 0..count-1 or an
// empty slot.
void* DS_Slot(const DsIndexTable* table, int32_t index);
inline bool DS_IndexInTable(const DsIndexTable* table, int32_t index) {
    return index >= 0 && index < table->count;
}

CDS_List* DS_ListAt(int32_t index);
CDS_Map* DS_MapAt(int32_t index);
CDS_Grid* DS_GridAt(int32_t index);
CDS_Stack* DS_StackAt(int32_t index);
CDS_Queue* DS_QueueAt(int32_t index);
CDS_Priority* DS_PriorityAt(int32_t index);

// The map in a slot, fetched under DsMutex; null for a negative index or one
// not below the table's capacity.
CDS_Map* DS_GetMap(int32_t index);

// Destroys the container in the slot (with what it owns) and empties the
// slot; nothing for an index outside the table or an empty slot. The slot
// is emptied before the container is destroyed, so a container marked
// inside itself is destroyed once.
void DS_DestroyMapAt(int32_t index);
void DS_DestroyListAt(int32_t index);
void DS_DestroyAnyAt(DsIndexTable* table, int32_t index);

// Destroys the nested container that a marked list element or map value
// names (bit 31 a map, bit 30 a list); nothing for an unmarked value or an
// index that names no container. The caller holds DsMutex.
void DS_DestroyNested(const RValue* value);

// The report of a bad id: "Data structure with index does not exist." as a
// non-fatal runner error.
void DS_ReportBadIndex();

// Destroys every container of every kind; the runner calls it when the game
// ends and before a restart.
void DS_DestroyAll();

// Indices of maps that the runtime keeps for its events; DS_DestroyAll
// forgets them (-1: none yet).
extern int32_t g_AsyncLoadMapIndex;
extern int32_t g_NetworkEventMapIndex;

// The tables of the four kinds without a lock of their own, with their
// counts, for the debugger snapshot and the collector.
void** DS_GetStackTable(int32_t* count);
void** DS_GetQueueTable(int32_t* count);
void** DS_GetGridTable(int32_t* count);
void** DS_GetPriorityTable(int32_t* count);
