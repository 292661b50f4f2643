// Script objects: the class tree shared by the global object, locals objects,
// plain objects, accessor pairs, function objects and game instances.
//
// An object keeps its variables either in a slot array (slot n is element n,
// unchecked) or, when it has none, in a slot map keyed by slot index whose
// values point at 16-byte cells of a shared pool. Instances and the global
// object use the map: a game has thousands of variable names and an instance
// touches a few dozen. The map is an open-addressing table with Robin Hood
// probing: the hash of key k is k + 1, so the small consecutive slot numbers
// of one object land on distinct home entries and a lookup is one probe in
// the common case. A cell handed out by GetSlot stays at its address for the
// object's life (growing the map moves the entries, never the cells), which
// is what lets compiled code hold the pointer across calls.
//
// The map's hash keeps the variable numbers of an object's layers (runs of
// neighbouring numbers far apart) on one stretch of the table once it holds
// more than a few dozen: entries then lie tens of places from home. So an
// object whose map holds SLOT_INDEX_FROM entries or more also keeps a side
// index from slot to cell, hashed by a multiplicative mix, which lookups use
// instead of the map. The map itself (its entries, and the order NextMapSlot
// walks them in) is left exactly as it would be without the index.
#pragma once

#include <cstdint>

#include "core/ObjectContext.h"
#include "core/OpenHashMap.h"
#include "core/RValue.h"

class CInstance;
struct CCode;

// Property flags in the flags word of a slot's value.
constexpr uint32_t PROPERTY_ENUMERABLE = 1;
constexpr uint32_t PROPERTY_CONFIGURABLE = 2;
constexpr uint32_t PROPERTY_WRITABLE = 4;

enum ObjectKind : int32_t {
    OBJECT_KIND_PLAIN = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR = 2,
    OBJECT_KIND_FUNCTION = 3,
};

constexpr uint32_t OBJECT_FLAG_EXTENSIBLE = 1;

struct CInstanceBase {
    virtual ~CInstanceBase() = default;
    virtual RValue* GetSlot(int32_t slot) = 0;
    RValue* slots = nullptr;  // the slot array, null when the slots live in the map
};

// Slot index -> cell; no entries until the first slot is asked for.
using SlotMap = OpenHashMap<int32_t, RValue*>;

// The per-object hooks of the object model: [[GetOwnProperty]] writes the
// property into `out` (unset when absent); [[Delete]] writes a bool into
// `out` and returns it; [[DefineOwnProperty]] takes a descriptor value
// (value and attribute flags) and answers 1 done, 0 rejected, 2 rejected
// with the throw flag set.
using PropertyGetRoutine = void (*)(ZVObjectBase* object, RValue* out, const char* name);
using PropertyDeleteRoutine = bool (*)(ZVObjectBase* object, RValue* out, const char* name, bool strict);
using PropertyDefineRoutine = int32_t (*)(ZVObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);

struct ZVObjectBase : CInstanceBase {
    ZVObjectBase(int32_t slotCount, uint32_t newSlotKind);
    ~ZVObjectBase() override;

    RValue* GetSlot(int32_t slot) final { return Slot(slot); }

    // The non-virtual twin of GetSlot for callers that know the type.
    RValue* Slot(int32_t slot) {
        if (slots) return &slots[slot];
        return MapSlot(slot);
    }

    // The slot of an object known to keep its slots in the map.
    RValue* MapSlot(int32_t slot) {
        if (slotIndex) {
            const SlotIndexEntry& e = slotIndex[SlotIndexHome(slot)];
            if (e.slot == slot && e.cell) return e.cell;
        } else if (slotMap.entries) {
            const int32_t h = SlotMap::HashInt(slot) & 0x7FFFFFFF;
            const SlotMap::Entry& e = slotMap.entries[h & slotMap.mask];
            if (e.hash == h) return e.value;
        }
        return SlotFromMap(slot);
    }

    // The map's cell for a slot, or null; never creates one.
    RValue* FindMapSlot(int32_t slot) const;

    RValue* FindProperty(const char* name);
    RValue* GetPropertyByName(const char* name);
    bool HasProperty(const char* name) const;
    bool IsExtensible() const { return (flags & OBJECT_FLAG_EXTENSIBLE) != 0; }

    void AddObjectProperty(const char* name, ZVObjectBase* value, uint32_t propertyFlags);
    void AddBoolProperty(const char* name, bool value, uint32_t propertyFlags);
    void AddIntProperty(const char* name, int32_t value, uint32_t propertyFlags);
    void AddRealProperty(const char* name, double value, uint32_t propertyFlags);
    void AddStringProperty(const char* name, const char* value, uint32_t propertyFlags);
    void AddPtrProperty(const char* name, void* value, uint32_t propertyFlags);
    void AddValueProperty(const char* name, const RValue* value, uint32_t propertyFlags);

    // Gives a fresh object (no map yet) a copy of the source's map.
    void CopySlotMap(const ZVObjectBase* source);
    // Copies every entry of the source's map (value and property flags,
    // references taken) into this object's map; nothing when it has none.
    void CopyProperties(const ZVObjectBase* source);
    // Releases every slot and the storage, clears the prototype.
    void Reset();
    // Releases the map's values, returns its cells and drops the map.
    void ClearSlotMap();

    // Walks the map's cells in entry order; position starts at 0.
    RValue* NextMapSlot(int32_t* position, int32_t* slot) const;

    int32_t slotCount;
    int32_t objectKind = OBJECT_KIND_PLAIN;
    uint32_t newSlotKind;
    int32_t tableIndex = -1;
    uint32_t flags = OBJECT_FLAG_EXTENSIBLE;
    ZVObjectBase* nextFree = nullptr;
    ZVObjectBase* outerScope = nullptr;
    char* creationTrace = nullptr;
    char* creationCallStack = nullptr;
    ZVObjectBase* prototype = nullptr;
    void* auxBuffers[2] = {nullptr, nullptr};
    // A RegExp object's compiled pattern, deleted with the object.
    OwnedObject* regexCode = nullptr;
    int32_t slotCapacity;
    int32_t visitMark = 0;
    uint32_t markStamp;
    int32_t generation = 0;
    const char* className = nullptr;
    PropertyGetRoutine getOwnProperty = nullptr;
    PropertyDeleteRoutine deleteProperty = nullptr;
    PropertyDefineRoutine defineProperty = nullptr;

protected:
    // Storage kept inside a derived object: the map's first entry table and
    // the cells of its first slots, used before the heap's and the pool's,
    // so that an instance's first variables live in its own memory.
    // The side index (slot -> cell) of a large map: open addressing with
    // linear probing, at most half full; a null cell marks an empty entry.
    // Its two fields take the padding of the line before the map's, so an
    // instance record keeps its size.
    struct SlotIndexEntry {
        int32_t slot;
        RValue* cell;
    };
    SlotMap::Entry* inlineEntries = nullptr;
    int32_t inlineEntryCount = 0;
    int32_t slotIndexShift = 0;  // 32 - log2 of the index's capacity
    RValue* inlineCells = nullptr;
    int32_t inlineCellCount = 0;
    int32_t inlineCellsUsed = 0;
    SlotIndexEntry* slotIndex = nullptr;
    int32_t SlotIndexHome(int32_t slot) const { return int32_t((uint32_t(slot) * 0x9E3779B1u) >> slotIndexShift); }
    int32_t SlotIndexMask() const { return int32_t((1u << (32 - slotIndexShift)) - 1); }

public:
    // Last, on a cache line of its own start: a derived class's first fields
    // fill the rest of that line (the base's tail padding), so an instance
    // reads its map and its hottest fields in one line.
    alignas(64) SlotMap slotMap;

private:
    RValue* SlotFromMap(int32_t slot);
    RValue* TakeCell();
    void BeginMap();
    void InsertCell(int32_t slot, RValue* cell);
    RValue* IndexFind(int32_t slot) const;
    void IndexAdd(int32_t slot, RValue* cell);
    void BuildIndex();
    void StoreProperty(const char* name, const RValue* value, uint32_t propertyFlags);
    void ReleaseStorage();
};

using BuiltinRoutine = void (*)(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

struct CScriptRef;
// [[HasInstance]]: 1 an instance, 0 not, 2 the prototype slot holds no object.
using HasInstanceRoutine = int32_t (*)(CScriptRef* function, const RValue* value);
// [[Construct]]: the built-in form with the function object in self's place.
using ConstructRoutine = void (*)(RValue* result, CScriptRef* function, CInstance* other, int32_t argc, RValue* args);

// A function object.
struct CScriptRef : ZVObjectBase {
    CScriptRef(int32_t slotCount, uint32_t newSlotKind);

    void* function = nullptr;  // the script's function record; null for a native one
    BuiltinRoutine nativeRoutine = nullptr;
    RValue scope;      // locals of the creating byte-code call, or unset
    RValue boundThis;  // object used as self when called, or unset
    CCode* code = nullptr;
    HasInstanceRoutine hasInstanceRoutine = nullptr;
    ConstructRoutine constructRoutine = nullptr;
};

// The one way to get a plain script object; it comes registered.
ZVObjectBase* ZVObject_Alloc(int32_t slotCount, uint32_t newSlotKind, bool wantSlotArray);
// A locals object of a byte-code call: class "Locals", no outer scope.
ZVObjectBase* ZVObject_CreateLocals(int32_t slotCount);
// Make a value (old payload not released, flags kept) hold a new plain
// object or a new function object with a slot per instance variable.
ZVObjectBase* Value_SetNewObject(RValue* value);
CScriptRef* Value_SetNewScriptRef(RValue* value);
void ZVObject_Dispose(ZVObjectBase* object);
void ZVObject_DeleteFreeList();
void ZVObject_FreeAll();
void ZVObject_ResetGenerations();

// The object table: every live script object by table index.
int32_t ZVObject_Register(ZVObjectBase* object);
void ZVObject_Unregister(ZVObjectBase* object);
ZVObjectBase* ZVObject_Get(int32_t tableIndex);
// Entries of the table; 0 before start-up builds it and after its teardown.
int32_t ZVObject_TableCapacity();

// The number of the current collection; new objects take it as mark stamp.
extern uint32_t g_CollectionNumber;

// The global object, and the scope chain behind it.
extern ZVObjectBase* g_GlobalObject;
ZVObjectBase* ZVObject_CreateGlobal(int32_t slotCount);

// Value-cell pool figures.
int32_t ValueCells_Used();
int32_t ValueCells_Free();
