#include "core/DsTables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/DsGrid.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/ErrorReport.h"
#include "core/Memory.h"
#include "core/ValueConvert.h"

DsIndexTable g_DsMapTable;
DsIndexTable g_DsListTable;
DsIndexTable g_DsStackTable;
DsIndexTable g_DsQueueTable;
DsIndexTable g_DsGridTable;
DsIndexTable g_DsPriorityTable;

int32_t g_AsyncLoadMapIndex = -1;
int32_t g_NetworkEventMapIndex = -1;

namespace {

// Deletes a container of the table's kind (grids are sized to 0 by 0 by
// their destructor).
void DeleteContainer(const DsIndexTable* table, void* p) {
    if (table == &g_DsMapTable)
        delete static_cast<CDS_Map*>(p);
    else if (table == &g_DsListTable)
        delete static_cast<CDS_List*>(p);
    else if (table == &g_DsStackTable)
        delete static_cast<CDS_Stack*>(p);
    else if (table == &g_DsQueueTable)
        delete static_cast<CDS_Queue*>(p);
    else if (table == &g_DsGridTable)
        delete static_cast<CDS_Grid*>(p);
    else if (table == &g_DsPriorityTable)
        delete static_cast<CDS_Priority*>(p);
}

}  // namespace

DsIndexTable* DS_TableOfKind(int32_t kind) {
    switch (kind) {
        case DS_KIND_MAP:
            return &g_DsMapTable;
        case DS_KIND_LIST:
            return &g_DsListTable;
        case DS_KIND_STACK:
            return &g_DsStackTable;
        case DS_KIND_QUEUE:
            return &g_DsQueueTable;
        case DS_KIND_GRID:
            return &g_DsGridTable;
        case DS_KIND_PRIORITY:
            return &g_DsPriorityTable;
        default:
            return nullptr;
    }
}

int32_t DS_ReserveIndex(DsIndexTable* table) {
    for (int32_t i = table->firstFree; i < table->count; ++i)
        if (!table->items[i]) {
            table->firstFree = i;
            return i;
        }
    if (table->count >= table->capacity) {
        // Grown by half so that filling a large table copies it a few times,
        // not once per 16 containers.
        const int32_t grown = table->count + std::max(16, table->count / 2);
        Memory_ReallocArray(reinterpret_cast<void**>(&table->items), uint64_t(grown) * sizeof(void*),
                            "Files/Function/Function_Data_Structures", 64);
        std::memset(table->items + table->capacity, 0, size_t(grown - table->capacity) * sizeof(void*));
        table->capacity = grown;
    }
    table->firstFree = table->count;
    return table->count++;
}

int32_t DS_MapReserveIndex() {
    DsLockGuard lock;
    return DS_ReserveIndex(&g_DsMapTable);
}

void* DS_Slot(const DsIndexTable* table, int32_t index) {
    return DS_IndexInTable(table, index) ? table->items[index] : nullptr;
}

CDS_List* DS_ListAt(int32_t index) {
    return static_cast<CDS_List*>(DS_Slot(&g_DsListTable, index));
}
CDS_Map* DS_MapAt(int32_t index) {
    return static_cast<CDS_Map*>(DS_Slot(&g_DsMapTable, index));
}
CDS_Grid* DS_GridAt(int32_t index) {
    return static_cast<CDS_Grid*>(DS_Slot(&g_DsGridTable, index));
}
CDS_Stack* DS_StackAt(int32_t index) {
    return static_cast<CDS_Stack*>(DS_Slot(&g_DsStackTable, index));
}
CDS_Queue* DS_QueueAt(int32_t index) {
    return static_cast<CDS_Queue*>(DS_Slot(&g_DsQueueTable, index));
}
CDS_Priority* DS_PriorityAt(int32_t index) {
    return static_cast<CDS_Priority*>(DS_Slot(&g_DsPriorityTable, index));
}

CDS_Map* DS_GetMap(int32_t index) {
    DsLockGuard lock;
    if (index < 0 || index >= g_DsMapTable.capacity) return nullptr;
    return static_cast<CDS_Map*>(g_DsMapTable.items[index]);
}

void DS_DestroyAnyAt(DsIndexTable* table, int32_t index) {
    void* p = DS_Slot(table, index);
    if (!p) return;
    table->items[index] = nullptr;
    if (index < table->firstFree) table->firstFree = index;
    DeleteContainer(table, p);
}

void DS_DestroyMapAt(int32_t index) {
    DsLockGuard lock;
    DS_DestroyAnyAt(&g_DsMapTable, index);
}

void DS_DestroyListAt(int32_t index) {
    DS_DestroyAnyAt(&g_DsListTable, index);
}

void DS_DestroyNested(const RValue* value) {
    const uint32_t word = value->kind;
    if (word <= 0x3FFFFFFFu) return;
    // The marks sit on reals; a mark on a kind without a plain number in it
    // names nothing.
    RValue plain = *value;
    plain.kind = word & VALUE_KIND_MASK;
    plain.flags = 0;
    switch (plain.kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
            break;
        default:
            return;
    }
    const int32_t index = Value_ToInt32(&plain);
    if (word & DS_MARK_MAP) {
        CDS_Map* map = DS_MapAt(index);
        if (map) {
            if (!map->clearing) DS_DestroyMapAt(index);
            return;
        }
    }
    if (word & DS_MARK_LIST) {
        CDS_List* list = DS_ListAt(index);
        if (list && !list->clearing) DS_DestroyListAt(index);
    }
}

void DS_ReportBadIndex() {
    Error_GetHooks()->reportError("Data structure with index does not exist.", false);
}

void DS_DestroyAll() {
    DsLockGuard lock;
    for (int32_t i = 0; i < g_DsMapTable.count; ++i) DS_DestroyMapAt(i);
    for (int32_t i = 0; i < g_DsListTable.count; ++i) DS_DestroyListAt(i);
    for (DsIndexTable* table : {&g_DsStackTable, &g_DsQueueTable, &g_DsGridTable, &g_DsPriorityTable})
        for (int32_t i = 0; i < table->count; ++i) DS_DestroyAnyAt(table, i);
    g_AsyncLoadMapIndex = -1;
    g_NetworkEventMapIndex = -1;
}

void** DS_GetStackTable(int32_t* count) {
    *count = g_DsStackTable.count;
    return g_DsStackTable.items;
}
void** DS_GetQueueTable(int32_t* count) {
    *count = g_DsQueueTable.count;
    return g_DsQueueTable.items;
}
void** DS_GetGridTable(int32_t* count) {
    *count = g_DsGridTable.count;
    return g_DsGridTable.items;
}
void** DS_GetPriorityTable(int32_t* count) {
    *count = g_DsPriorityTable.count;
    return g_DsPriorityTable.items;
}
