// Script objects, their slot maps, the value-cell pool, the object table,
// the free list and the context stack.
#include "vm/ScriptObject.h"

#include <cstring>

#include "core/Bucket.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/ObjectRuntime.h"
#include "core/String.h"
#include "vm/Code.h"
#include "vm/Limits.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

uint32_t g_CollectionNumber = 0;
ZVObjectBase* g_GlobalObject = nullptr;

namespace {

// ---------------------------------------------------------------- cell pool
// Slot-map cells come from a private pool of 16-byte elements in blocks of
// 1 MiB; the pool's size is the high-water mark of live map slots.
CBucket<16, 1048576, 0> s_Cells;

RValue* CellPool_Take() {
    auto* cell = static_cast<RValue*>(s_Cells.Alloc(false));
    g_VmCounters.valueCellsUsed = s_Cells.inUse;
    return cell;
}

void CellPool_Give(RValue* cell) {
    s_Cells.Free(cell);
    g_VmCounters.valueCellsUsed = s_Cells.inUse;
}

void Value_ReleaseToUndefined(RValue* v) {
    Value_Release(v);
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// ---------------------------------------------------------------- object table
struct ObjectTable {
    ZVObjectBase** items;
    int32_t capacity;
    int32_t liveCount;
    int32_t searchHint;
};
ObjectTable s_Table;

void CreateObjectTable() {
    s_Table.capacity = OBJECT_TABLE_INITIAL;
    s_Table.items = static_cast<ZVObjectBase**>(MEMORY_ALLOC(sizeof(void*) * s_Table.capacity, true));
}

// Global object row 3: the table's 128 entries exist from start-up; objects
// that outlive its teardown at exit find no entry to leave.
const GlobalObjectRow OBJECT_TABLE_ROW[] = {
    {3, "script-object table",
     [] {
         if (!s_Table.items) CreateObjectTable();
     },
     [] {
         Memory_Free(s_Table.items);
         s_Table = ObjectTable{};
     }},
};
const GlobalObjectRegistrar s_ObjectTableRow(OBJECT_TABLE_ROW, 1);
ZVObjectBase* s_FreeList = nullptr;
bool s_DisposeCalls = true;

}  // namespace

// ---------------------------------------------------------------- ZVObjectBase
ZVObjectBase::ZVObjectBase(int32_t count, uint32_t kindOfNewSlots)
    : slotCount(count), newSlotKind(kindOfNewSlots), slotCapacity(count), markStamp(g_CollectionNumber) {
    if (g_VmSwitches.vmTrace) {
        creationTrace = Memory_CaptureCallStack();
        creationCallStack = static_cast<char*>(MEMORY_ALLOC(1, true));
    }
}

ZVObjectBase::~ZVObjectBase() { ReleaseStorage(); }

void ZVObjectBase::ClearSlotMap() {
    if (!slotMap.entries) return;
    for (int32_t i = 0; i < slotMap.capacity; ++i) {
        SlotMap::Entry& e = slotMap.entries[i];
        if (e.hash == 0) continue;
        Value_ReleaseToUndefined(e.value);
        CellPool_Give(e.value);
    }
    if (slotMap.entries == inlineEntries)
        slotMap = SlotMap{};
    else
        slotMap.Free();
    inlineCellsUsed = 0;
    Memory_Free(slotIndex);
    slotIndex = nullptr;
    slotIndexShift = 0;
}

void ZVObjectBase::ReleaseStorage() {
    ClearSlotMap();
    if (slots) {
        for (int32_t i = 0; i < slotCount; ++i) Value_ReleaseToUndefined(&slots[i]);
        Memory_Free(slots);
        slots = nullptr;
    }
    for (void*& aux : auxBuffers) {
        if (aux) Memory_Free(aux);
        aux = nullptr;
    }
    delete regexCode;
    regexCode = nullptr;
    if (creationTrace) Memory_Free(creationTrace);
    if (creationCallStack) Memory_Free(creationCallStack);
    creationTrace = nullptr;
    creationCallStack = nullptr;
}

RValue* ZVObjectBase::SlotFromMap(int32_t slot) {
    if (slotIndex) {
        if (RValue* cell = IndexFind(slot)) return cell;
    } else {
        if (!slotMap.entries) BeginMap();
        const int32_t at = slotMap.FindInt(slot);
        if (at >= 0) return slotMap.entries[at].value;
    }
    RValue* cell = TakeCell();
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = newSlotKind;
    InsertCell(slot, cell);
    return cell;
}

void ZVObjectBase::BeginMap() {
    Memory_Free(slotIndex);
    slotIndex = nullptr;
    if (!inlineEntries) {
        slotMap.Init(SLOT_MAP_INITIAL);
        return;
    }
    std::memset(static_cast<void*>(inlineEntries), 0, sizeof(SlotMap::Entry) * inlineEntryCount);
    slotMap.capacity = inlineEntryCount;
    slotMap.mask = inlineEntryCount - 1;
    slotMap.count = 0;
    slotMap.threshold = SlotMap::ThresholdOf(inlineEntryCount);
    slotMap.entries = inlineEntries;
}

// An inline table moves to the heap where the map would grow: the map's own
// growth would free it.
void ZVObjectBase::InsertCell(int32_t slot, RValue* cell) {
    if (slotMap.entries == inlineEntries && slotMap.count > slotMap.threshold) {
        const SlotMap old = slotMap;
        slotMap.Init(old.capacity * 2);
        for (int32_t i = 0; i < old.capacity; ++i)
            if (old.entries[i].hash != 0) slotMap.InsertInt(old.entries[i].key, old.entries[i].value);
    }
    slotMap.InsertInt(slot, cell);
    if (slotIndex)
        IndexAdd(slot, cell);
    else if (slotMap.count >= SLOT_INDEX_FROM)
        BuildIndex();
}

RValue* ZVObjectBase::IndexFind(int32_t slot) const {
    const int32_t mask = SlotIndexMask();
    for (int32_t p = SlotIndexHome(slot); slotIndex[p].cell; p = (p + 1) & mask)
        if (slotIndex[p].slot == slot) return slotIndex[p].cell;
    return nullptr;
}

// Slots are never taken out of a map, so the index only gains entries; it
// doubles before it would be more than half full.
void ZVObjectBase::IndexAdd(int32_t slot, RValue* cell) {
    const int32_t mask = SlotIndexMask();
    if (2 * slotMap.count > mask + 1) {
        BuildIndex();
        return;
    }
    int32_t p = SlotIndexHome(slot);
    while (slotIndex[p].cell) p = (p + 1) & mask;
    slotIndex[p] = SlotIndexEntry{slot, cell};
}

// A fresh index over the whole map, a quarter full.
void ZVObjectBase::BuildIndex() {
    int32_t capacity = 1;
    while (capacity < 4 * slotMap.count) capacity *= 2;
    Memory_Free(slotIndex);
    slotIndex = static_cast<SlotIndexEntry*>(MEMORY_ALLOC(sizeof(SlotIndexEntry) * uint32_t(capacity), true));
    slotIndexShift = 32;
    for (int32_t c = capacity; c > 1; c >>= 1) --slotIndexShift;
    for (int32_t i = 0; i < slotMap.capacity; ++i) {
        const SlotMap::Entry& e = slotMap.entries[i];
        if (e.hash == 0) continue;
        int32_t p = SlotIndexHome(e.key);
        while (slotIndex[p].cell) p = (p + 1) & (capacity - 1);
        slotIndex[p] = SlotIndexEntry{e.key, e.value};
    }
}

RValue* ZVObjectBase::TakeCell() {
    if (inlineCellsUsed < inlineCellCount) return &inlineCells[inlineCellsUsed++];
    return CellPool_Take();
}

RValue* ZVObjectBase::FindMapSlot(int32_t slot) const {
    if (slotIndex) return IndexFind(slot);
    const int32_t at = slotMap.FindInt(slot);
    return at >= 0 ? slotMap.entries[at].value : nullptr;
}

RValue* ZVObjectBase::NextMapSlot(int32_t* position, int32_t* slot) const {
    if (!slotMap.entries) return nullptr;
    for (int32_t i = *position; i < slotMap.capacity; ++i) {
        if (slotMap.entries[i].hash == 0) continue;
        *position = i + 1;
        if (slot) *slot = slotMap.entries[i].key;
        return slotMap.entries[i].value;
    }
    *position = slotMap.capacity;
    return nullptr;
}

RValue* ZVObjectBase::FindProperty(const char* name) {
    const int32_t slot = Variable_FindSlot(this, name);
    return slot < 0 ? nullptr : GetSlot(slot);
}

RValue* ZVObjectBase::GetPropertyByName(const char* name) { return GetSlot(Variable_FindOrAddSlot(this, name)); }

bool ZVObjectBase::HasProperty(const char* name) const {
    if (!slotMap.entries) return false;
    const int32_t slot = Variable_FindSlot(this, name);
    if (slot < 0) return false;
    const RValue* cell = FindMapSlot(slot);
    return cell && Value_Kind(cell) != VALUE_UNSET;
}

void ZVObjectBase::StoreProperty(const char* name, const RValue* value, uint32_t propertyFlags) {
    RValue* slot = GetSlot(Variable_FindOrAddSlot(this, name));
    Value_Release(slot);
    *slot = *value;
    slot->flags = propertyFlags;
}

namespace {

RValue Made(uint32_t kind, uint64_t bits) {
    RValue v;
    v.i64 = static_cast<int64_t>(bits);
    v.flags = 0;
    v.kind = kind;
    return v;
}

}  // namespace

void ZVObjectBase::AddObjectProperty(const char* name, ZVObjectBase* value, uint32_t propertyFlags) {
    if (!IsExtensible()) return;
    RValue v = Made(VALUE_OBJECT, 0);
    v.obj = value;
    ZVObject_StoreHook(ZVObject_GetContextTop(), value);
    StoreProperty(name, &v, propertyFlags);
}

void ZVObjectBase::AddBoolProperty(const char* name, bool value, uint32_t propertyFlags) {
    RValue v = Made(VALUE_BOOL, 0);
    v.real = value ? 1.0 : 0.0;
    if (IsExtensible()) StoreProperty(name, &v, propertyFlags);
}

void ZVObjectBase::AddIntProperty(const char* name, int32_t value, uint32_t propertyFlags) {
    AddRealProperty(name, value, propertyFlags);
}

void ZVObjectBase::AddRealProperty(const char* name, double value, uint32_t propertyFlags) {
    const RValue v = Value_Real(value);
    if (IsExtensible()) StoreProperty(name, &v, propertyFlags);
}

void ZVObjectBase::AddStringProperty(const char* name, const char* value, uint32_t propertyFlags) {
    if (!IsExtensible()) return;
    RValue v;
    Value_MakeString(&v, value);
    StoreProperty(name, &v, propertyFlags);
}

void ZVObjectBase::AddPtrProperty(const char* name, void* value, uint32_t propertyFlags) {
    RValue v = Made(VALUE_PTR, 0);
    v.ptr = value;
    if (IsExtensible()) StoreProperty(name, &v, propertyFlags);
}

void ZVObjectBase::AddValueProperty(const char* name, const RValue* value, uint32_t propertyFlags) {
    if (!IsExtensible()) return;
    ZVObjectContextScope scope(this);
    RValue* slot = GetSlot(Variable_FindOrAddSlot(this, name));
    Value_Release(slot);
    Value_Copy(slot, value);
    slot->flags = propertyFlags;
}

void ZVObjectBase::CopySlotMap(const ZVObjectBase* source) {
    BeginMap();
    if (!source->slotMap.entries) return;
    ZVObjectContextScope scope(this);
    for (int32_t i = 0; i < source->slotMap.capacity; ++i) {
        const SlotMap::Entry& e = source->slotMap.entries[i];
        if (e.hash == 0) continue;
        RValue* cell = TakeCell();
        Value_Copy(cell, e.value);
        InsertCell(e.key, cell);
    }
}

void ZVObjectBase::CopyProperties(const ZVObjectBase* source) {
    if (!source->slotMap.entries) return;
    ZVObjectContextScope scope(this);
    for (int32_t i = 0; i < source->slotMap.capacity; ++i) {
        const SlotMap::Entry& e = source->slotMap.entries[i];
        if (e.hash == 0) continue;
        RValue* cell = GetSlot(e.key);
        Value_Release(cell);
        Value_Copy(cell, e.value);
    }
}

void ZVObjectBase::Reset() {
    ReleaseStorage();
    slotCount = 0;
    slotCapacity = 0;
    prototype = nullptr;
}

CScriptRef::CScriptRef(int32_t count, uint32_t kindOfNewSlots) : ZVObjectBase(count, kindOfNewSlots) {
    objectKind = OBJECT_KIND_FUNCTION;
    scope.i64 = 0;
    scope.flags = 0;
    scope.kind = VALUE_UNSET;
    boundThis = scope;
    ZVObject_Register(this);
}

// ---------------------------------------------------------------- object table
int32_t ZVObject_Register(ZVObjectBase* object) {
    if (!s_Table.items) CreateObjectTable();
    if (s_Table.liveCount >= s_Table.capacity) {
        const int32_t grown = s_Table.capacity * 3 / 2;
        s_Table.items = static_cast<ZVObjectBase**>(MEMORY_REALLOC(s_Table.items, sizeof(void*) * grown));
        std::memset(s_Table.items + s_Table.capacity, 0, sizeof(void*) * (grown - s_Table.capacity));
        s_Table.capacity = grown;
    }
    int32_t i = s_Table.searchHint;
    while (s_Table.items[i]) i = (i + 1 == s_Table.capacity) ? 0 : i + 1;
    s_Table.items[i] = object;
    ++s_Table.liveCount;
    s_Table.searchHint = i;
    object->tableIndex = i;
    g_VmCounters.objectTableLive = s_Table.liveCount;
    return i;
}

void ZVObject_Unregister(ZVObjectBase* object) {
    const int32_t i = object->tableIndex;
    if (i < 0 || i >= s_Table.capacity || s_Table.items[i] != object) return;
    s_Table.items[i] = nullptr;
    if (i < s_Table.searchHint) s_Table.searchHint = i;
    --s_Table.liveCount;
    object->tableIndex = -1;
    g_VmCounters.objectTableLive = s_Table.liveCount;
}

ZVObjectBase* ZVObject_Get(int32_t tableIndex) {
    if (tableIndex < 0 || tableIndex >= s_Table.capacity) return nullptr;
    return s_Table.items[tableIndex];
}

int32_t ZVObject_TableCapacity() { return s_Table.capacity; }

ZVObjectBase* ZVObject_Alloc(int32_t n, uint32_t k, bool wantSlotArray) {
    ZVObjectBase* object = s_FreeList;
    if (object) {
        s_FreeList = object->nextFree;
        object->nextFree = nullptr;
        if (n > object->slotCapacity) object->slotCapacity = n;
        object->slotCount = n;
        object->newSlotKind = k;
        object->objectKind = OBJECT_KIND_PLAIN;
        object->markStamp = g_CollectionNumber;
    } else {
        object = new ZVObjectBase(n, k);
    }
    if (wantSlotArray && !object->slots) {
        // A recycled record's array would hold stale kinds; every array starts
        // zeroed so that the slots read as what their kind word says.
        object->slots = static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * (n > 0 ? n : 1), true));
        object->slotCapacity = n;
        if (k != VALUE_UNDEFINED)
            for (int32_t i = 0; i < object->slotCount; ++i) object->slots[i].kind = k;
    }
    ZVObject_Register(object);
    object->generation = 0;
    return object;
}

void ZVObject_Dispose(ZVObjectBase* object) {
    ZVObject_Unregister(object);
    if (object->objectKind == OBJECT_KIND_FUNCTION) {
        delete object;
        return;
    }
    object->tableIndex = -1;
    object->generation = 0;
    if (object->objectKind == OBJECT_KIND_PLAIN && !object->slots && s_DisposeCalls) {
        const ObjectRuntimeHooks* js = ObjectRuntime_Hooks();
        RValue method;
        method.i64 = 0;
        method.flags = 0;
        method.kind = VALUE_UNSET;
        js->getProperty(object, &method, "dispose");
        if (Value_Kind(&method) != VALUE_UNSET && js->isCallable(&method)) js->call(object, nullptr, &method, 0, nullptr);
        Value_Release(&method);
    }
    object->className = nullptr;
    object->prototype = nullptr;
    object->Reset();
    object->outerScope = nullptr;
    object->flags = OBJECT_FLAG_EXTENSIBLE;
    object->getOwnProperty = nullptr;
    object->deleteProperty = nullptr;
    object->defineProperty = nullptr;
    object->nextFree = s_FreeList;
    s_FreeList = object;
}

void ZVObject_DeleteFreeList() {
    while (s_FreeList) {
        ZVObjectBase* next = s_FreeList->nextFree;
        delete s_FreeList;
        s_FreeList = next;
    }
}

void ZVObject_FreeAll() {
    if (!g_ObjectModelEnabled) return;
    s_DisposeCalls = false;
    // Instances are owned by the instance table and deleted by it; pooling
    // one here would leave the free list pointing at a deleted record. A
    // dispose may register new objects, hence the passes until none is left.
    for (bool disposed = true; disposed;) {
        disposed = false;
        for (int32_t i = 0; i < s_Table.capacity; ++i) {
            ZVObjectBase* object = s_Table.items[i];
            if (!object || object->objectKind == OBJECT_KIND_INSTANCE) continue;
            ZVObject_Dispose(object);
            disposed = true;
        }
    }
    g_GlobalObject = nullptr;
    if (g_ScriptServices.clearRootPrototypes) g_ScriptServices.clearRootPrototypes();
    s_DisposeCalls = true;
}

// The generation records belong to the collector; with the object model off
// there is nothing to reset, and this runtime's data never turns it on.
void ZVObject_ResetGenerations() {}

ZVObjectBase* ZVObject_CreateLocals(int32_t slotCount) {
    ZVObjectBase* locals = ZVObject_Alloc(slotCount, VALUE_UNSET, false);
    locals->className = "Locals";
    locals->outerScope = nullptr;
    return locals;
}

namespace {

template <typename T>
T* HoldNew(RValue* value, T* object) {
    value->obj = object;
    value->kind = VALUE_OBJECT;
    ZVObject_StoreHook(ZVObject_GetContextTop(), object);
    return object;
}

}  // namespace

ZVObjectBase* Value_SetNewObject(RValue* value) {
    return HoldNew(value, ZVObject_Alloc(g_InstanceVariableCount, VALUE_UNSET, false));
}

CScriptRef* Value_SetNewScriptRef(RValue* value) {
    return HoldNew(value, new CScriptRef(g_InstanceVariableCount, VALUE_UNSET));
}

ZVObjectBase* ZVObject_CreateGlobal(int32_t slotCount) {
    g_GlobalObject = ZVObject_Alloc(slotCount, VALUE_UNSET, false);
    g_GlobalObject->generation = 3;
    g_GlobalObject->outerScope = nullptr;
    return g_GlobalObject;
}

int32_t ValueCells_Used() { return s_Cells.inUse; }
int32_t ValueCells_Free() { return s_Cells.freeCount; }
