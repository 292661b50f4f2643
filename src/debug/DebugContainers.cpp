// Pages of the data-structure containers for the debugger, and the setters
// that change one element. A page holds at most 50 elements (one column of a
// grid); a negative start asks for the whole of a small container.

#include "core/Console.h"
#include "core/DsGrid.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/DsTables.h"
#include "debug/DebugSnapshots.h"
#include "debug/DebugWire.h"

namespace {

constexpr int32_t PAGE = 50;
constexpr int32_t GRID_WHOLE_CELLS = 400;
constexpr uint32_t MISSING = 0xFFFFFFFF;

// The page's elements: visit(position) for each of the n from start on.
template <typename Container, typename Element>
void WritePage(CStream* out, Container* c, int32_t total, int32_t start, Element&& element) {
    if (!c) {
        Wire_U32(out, MISSING);
        return;
    }
    const int32_t n = Debug_WritePageRange(out, total, &start);
    for (int32_t k = 0; k < n; ++k) element(start + k);
}

}  // namespace

int32_t Debug_WritePageRange(CStream* out, int32_t total, int32_t* start) {
    int32_t n;
    if (*start < 0) {
        *start = 0;
        n = total <= PAGE ? total : 0;
    } else {
        n = total - *start;
        if (n > PAGE) n = PAGE;
        if (n < 0) n = 0;
    }
    Wire_U32(out, uint32_t(total));
    Wire_U32(out, uint32_t(n));
    return n;
}

void Debug_WriteDsList(CStream* out, int32_t index, int32_t start) {
    CDS_List* l = DS_ListAt(index);
    WritePage(out, l, l ? l->Size() : 0, start, [&](int32_t p) { Debug_WriteValue(&l->items[p], out); });
}

void Debug_WriteDsStack(CStream* out, int32_t index, int32_t start) {
    CDS_Stack* s = DS_StackAt(index);
    WritePage(out, s, s ? s->Size() : 0, start, [&](int32_t p) { Debug_WriteValue(&s->items[s->count - 1 - p], out); });
}

void Debug_WriteDsQueue(CStream* out, int32_t index, int32_t start) {
    CDS_Queue* q = DS_QueueAt(index);
    WritePage(out, q, q ? q->Size() : 0, start, [&](int32_t p) { Debug_WriteValue(&q->items[q->head + p], out); });
}

void Debug_WriteDsPriority(CStream* out, int32_t index, int32_t start) {
    CDS_Priority* q = DS_PriorityAt(index);
    WritePage(out, q, q ? q->Size() : 0, start, [&](int32_t p) {
        Debug_WriteValue(&q->values[p], out);
        Wire_F64(out, q->priorities[p].real);
    });
}

void Debug_WriteDsMap(CStream* out, int32_t index, int32_t start) {
    DsLockGuard lock;
    CDS_Map* m = DS_MapAt(index);
    if (!m) {
        Wire_U32(out, MISSING);
        return;
    }
    const int32_t total = m->Size();
    const int32_t asked = start;
    const int32_t n = Debug_WritePageRange(out, total, &start);
    if (n == 0) return;
    const DsMapNode* node = m->FirstNode();
    for (int32_t k = 0; k < start && node; ++k) node = m->NextNode(node);
    for (int32_t k = 0; k < n; ++k) {
        if (!node) {
            g_DebugConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", total, asked, n);
            continue;
        }
        Debug_WriteValue(&node->entry.key, out);
        Debug_WriteValue(&node->entry.value, out);
        node = m->NextNode(node);
    }
}

void Debug_WriteDsGrid(CStream* out, int32_t index, int32_t start) {
    CDS_Grid* g = DS_GridAt(index);
    if (!g) {
        Wire_U32(out, MISSING);
        return;
    }
    int32_t first = 0, band = 0;
    if (start < 0) band = int64_t(g->width) * g->height <= GRID_WHOLE_CELLS ? g->width : 0;
    else if (start < g->width) first = start, band = 1;
    Wire_U32(out, uint32_t(g->width));
    Wire_U32(out, uint32_t(g->height));
    Wire_U32(out, uint32_t(band));
    for (int32_t x = first; x < first + band; ++x)
        for (int32_t y = 0; y < g->height; ++y) Debug_WriteValue(g->Cell(x, y), out);
}

bool Debug_SetDsListValue(int32_t index, int32_t position, const RValue* value) {
    CDS_List* l = DS_ListAt(index);
    if (!l || position < 0 || position >= l->Size()) return false;
    DS_Store(&l->items[position], value);
    return true;
}

bool Debug_SetDsMapValue(int32_t index, int32_t entry, const RValue* value) {
    if (!DS_MapAt(index)) return false;
    DsLockGuard lock;
    CDS_Map* m = DS_MapAt(index);
    if (!m || entry < 0 || entry >= m->Size()) return false;
    DsMapNode* node = m->FirstNode();
    for (int32_t k = 0; k < entry && node; ++k) node = m->NextNode(node);
    if (!node) return false;
    DS_Store(&node->entry.value, value);
    return true;
}

bool Debug_SetDsStackValue(int32_t index, int32_t position, const RValue* value) {
    CDS_Stack* s = DS_StackAt(index);
    if (!s || position < 0 || position >= s->Size()) return false;
    DS_Store(&s->items[s->count - 1 - position], value);
    return true;
}

bool Debug_SetDsQueueValue(int32_t index, int32_t position, const RValue* value) {
    CDS_Queue* q = DS_QueueAt(index);
    if (!q || position < 0 || position >= q->Size()) return false;
    DS_Store(&q->items[q->head + position], value);
    return true;
}

bool Debug_SetDsPriorityValue(int32_t index, int32_t position, const RValue* value) {
    CDS_Priority* q = DS_PriorityAt(index);
    if (!q || position < 0 || position >= q->Size()) return false;
    DS_Store(&q->values[position], value);
    return true;
}

bool Debug_SetDsGridValue(int32_t index, int32_t x, int32_t y, const RValue* value) {
    CDS_Grid* g = DS_GridAt(index);
    if (!g || !g->Contains(x, y)) return false;
    g->SetCell(x, y, value);
    return true;
}

void Debug_SearchContainers(void* context, void (*visit)(void* context, const RValue* value)) {
    for (int32_t i = 0; i < g_DsListTable.count; ++i)
        if (CDS_List* l = DS_ListAt(i))
            for (int32_t k = 0; k < l->count; ++k) visit(context, &l->items[k]);
    for (int32_t i = 0; i < g_DsStackTable.count; ++i)
        if (CDS_Stack* s = DS_StackAt(i))
            for (int32_t k = 0; k < s->count; ++k) visit(context, &s->items[k]);
    for (int32_t i = 0; i < g_DsQueueTable.count; ++i)
        if (CDS_Queue* q = DS_QueueAt(i))
            for (int32_t k = q->head; k < q->tail; ++k) visit(context, &q->items[k]);
    for (int32_t i = 0; i < g_DsPriorityTable.count; ++i)
        if (CDS_Priority* q = DS_PriorityAt(i))
            for (int32_t k = 0; k < q->count; ++k) visit(context, &q->values[k]);
    for (int32_t i = 0; i < g_DsGridTable.count; ++i)
        if (CDS_Grid* g = DS_GridAt(i))
            for (int32_t k = 0; k < g->width * g->height; ++k) visit(context, &g->cells[k]);
    DsLockGuard lock;
    for (int32_t i = 0; i < g_DsMapTable.count; ++i)
        if (CDS_Map* m = DS_MapAt(i))
            for (const DsMapNode* n = m->FirstNode(); n; n = m->NextNode(n)) {
                visit(context, &n->entry.key);
                visit(context, &n->entry.value);
            }
}
