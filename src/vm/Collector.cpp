// Mark and sweep over the object table.
//
// Marking walks an explicit work list rather than the native stack, so a
// chain of a million objects cannot overflow it. An object is marked when
// its stamp is the collection number (new objects take the current number,
// so an object made during a collection survives it); a bit per table entry
// records the same for the sweep, which skips whole words of live objects
// without touching them. Script arrays are walked as well: an object held
// only by an array element is reachable.
//
// Instances belong to the instance table, which deletes them; the sweep
// never disposes one (and marks every live instance as a root, so what
// their variables hold stays).
#include "vm/Collector.h"

#include <unordered_set>
#include <vector>

#include "core/DsGrid.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/DsTables.h"
#include "core/Hash.h"
#include "core/Time.h"
#include "vm/Instance.h"
#include "vm/Interpreter.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"

CollectorCounters g_CollectorCounters = {};

namespace {

constexpr size_t PREFETCH_AHEAD = 8;

struct MarkState {
    std::vector<uint32_t> bits;  // one per table entry
    std::vector<ZVObjectBase*> work;
    std::unordered_set<const RefArray*> arrays;  // arrays walked this collection
    bool active = false;
};
MarkState s_Mark;

void MarkArray(const RefArray* arr) {
    if (!arr || !s_Mark.arrays.insert(arr).second) return;
    for (int32_t r = 0; r < arr->rowCount; ++r) {
        const ArrayRow& row = arr->rows[r];
        for (int32_t i = 0; i < row.length; ++i) ZVObject_MarkValue(&row.values[i]);
    }
}

// Everything an object holds: its prototype, the scope chain of a locals
// object, a function's scope and bound this, and every slot's value.
void Traverse(ZVObjectBase* o) {
    ZVObject_MarkObject(o->prototype);
    ZVObject_MarkObject(o->outerScope);
    if (o->objectKind == OBJECT_KIND_FUNCTION) {
        auto* f = static_cast<CScriptRef*>(o);
        ZVObject_MarkValue(&f->scope);
        ZVObject_MarkValue(&f->boundThis);
    }
    if (o->slots) {
        const int32_t ahead = static_cast<int32_t>(PREFETCH_AHEAD);
        for (int32_t i = 0; i < o->slotCount; ++i) {
            if (i + ahead < o->slotCount && o->slots[i + ahead].kind == VALUE_OBJECT)
                __builtin_prefetch(o->slots[i + ahead].obj);
            ZVObject_MarkValue(&o->slots[i]);
        }
    } else {
        int32_t position = 0, slot = 0;
        while (const RValue* v = o->NextMapSlot(&position, &slot)) ZVObject_MarkValue(v);
    }
}

void MarkContainerValue(RValue* value, void*) { ZVObject_MarkValue(value); }

template <typename T>
void MarkTable(const DsIndexTable& table) {
    for (int32_t i = 0; i < table.count; ++i)
        if (auto* c = static_cast<T*>(table.items[i])) c->MarkObjects(MarkContainerValue, nullptr);
}

void MarkRoots() {
    ZVObject_MarkObject(g_GlobalObject);
    CHashIterator<CInstance> it;
    for (CInstance* inst = it.First(&g_InstanceIdTable); inst; inst = it.Next())
        ZVObject_MarkObject(inst);
    if (g_ScriptServices.markRoots) g_ScriptServices.markRoots();
    DsLockGuard lock;
    MarkTable<CDS_Map>(g_DsMapTable);
    MarkTable<CDS_List>(g_DsListTable);
    MarkTable<CDS_Stack>(g_DsStackTable);
    MarkTable<CDS_Queue>(g_DsQueueTable);
    MarkTable<CDS_Grid>(g_DsGridTable);
    MarkTable<CDS_Priority>(g_DsPriorityTable);
}

void Sweep(int32_t capacity) {
    const int32_t words = (capacity + 31) / 32;
    // Entries past the capacity count as marked.
    if (capacity % 32) s_Mark.bits[static_cast<size_t>(words - 1)] |= ~0u << (capacity % 32);
    for (int32_t w = 0; w < words; ++w) {
        const uint32_t bits = s_Mark.bits[static_cast<size_t>(w)];
        if (bits == ~0u) continue;
        for (int32_t b = 0; b < 32; ++b) {
            if (bits & (1u << b)) continue;
            // Re-read: a dispose method may have registered objects (and
            // moved the table).
            ZVObjectBase* o = ZVObject_Get(w * 32 + b);
            if (!o || o->objectKind == OBJECT_KIND_INSTANCE || o->markStamp == g_CollectionNumber) continue;
            ZVObject_Dispose(o);
            ++g_CollectorCounters.disposed;
        }
    }
}

}  // namespace

void ZVObject_MarkObject(ZVObjectBase* o) {
    if (!o || !s_Mark.active || o->markStamp == g_CollectionNumber) return;
    o->markStamp = g_CollectionNumber;
    ++g_CollectorCounters.marked;
    if (o->tableIndex >= 0 && static_cast<size_t>(o->tableIndex) < s_Mark.bits.size() * 32)
        s_Mark.bits[static_cast<size_t>(o->tableIndex) / 32] |= 1u << (o->tableIndex % 32);
    s_Mark.work.push_back(o);
}

void ZVObject_MarkValue(const RValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_OBJECT:
        case VALUE_ACCESSOR:
            ZVObject_MarkObject(v->obj);
            break;
        case VALUE_ARRAY:
            if (s_Mark.active) MarkArray(v->arr);
            break;
        default:
            break;
    }
}

void ZVObject_CollectGarbage() {
    if (!g_ObjectModelEnabled || s_Mark.active || Code_CurrentFrame()) return;
    const int64_t start = Time_GetMicroseconds();
    const int32_t capacity = ZVObject_TableCapacity();
    ++g_CollectionNumber;
    s_Mark.bits.assign(static_cast<size_t>((capacity + 31) / 32), 0);
    s_Mark.active = true;
    MarkRoots();
    while (!s_Mark.work.empty()) {
        // A wide object (an Array of a million) puts its children on the
        // list long before they are walked: fetch the ones a few pops ahead.
        const size_t n = s_Mark.work.size();
        if (n > PREFETCH_AHEAD) __builtin_prefetch(s_Mark.work[n - 1 - PREFETCH_AHEAD]);
        ZVObjectBase* o = s_Mark.work.back();
        s_Mark.work.pop_back();
        Traverse(o);
    }
    s_Mark.active = false;
    s_Mark.arrays.clear();
    if (capacity > 0) Sweep(capacity);
    s_Mark.bits.clear();
    ++g_CollectorCounters.collections;
    g_CollectorCounters.lastMilliseconds = static_cast<double>(Time_GetMicroseconds() - start) / 1000.0;
}
