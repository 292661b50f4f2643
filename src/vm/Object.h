// Objects: the templates instances are made from, with their event records,
// their place in the object tree and the lists of their instances.
//
// Each object keeps two instance lists: its own instances, and those of
// itself and every descendant ("with descendants"), both in the order the
// instances joined. An instance belongs to the lists of one object at a time
// (its own object, or the old one while an object change is pending). Its
// list nodes live inside the instance (a heap node only for hierarchies
// deeper than the inline ones cover): leaving is independent of the lists'
// lengths and of later changes to the parent chain, and walking an object's
// own list reads each instance's memory next to its hottest fields.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/Limits.h"

class CInstance;
struct CCode;
struct ObjectInstanceList;

enum EventType : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_TRIGGER = 11,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRECREATE = 14,
};

constexpr uint32_t OBJECT_SOLID = 0x01;
constexpr uint32_t OBJECT_VISIBLE = 0x02;
constexpr uint32_t OBJECT_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_HAS_COLLISIONS = 0x08;
constexpr uint32_t OBJECT_COLLISIONS_ON = 0x10;
constexpr uint32_t OBJECT_DEFAULT_FLAGS = OBJECT_VISIBLE | OBJECT_COLLISIONS_ON;

struct ObjectInstanceNode {  // 32 bytes
    ObjectInstanceNode* next;
    ObjectInstanceNode* prev;
    CInstance* instance;
    ObjectInstanceList* list;  // null while the node is in no list
};

struct ObjectInstanceList {
    ObjectInstanceNode* first;
    ObjectInstanceNode* last;
    int32_t count;
};

// An event record: absent when it has no code.
struct CEvent {
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Binds the event to the code of a code index (compiled code table).
    void Read(int32_t codeIndex);
    // Runs the code with self and other, the relative flag cleared meanwhile.
    bool Execute(CInstance* self, CInstance* other);
    void Clear() {}
    bool HasCode() const { return name != nullptr; }

    CCode* code = nullptr;
    const char* name = nullptr;  // "" exactly when the event has code
};

struct EventTable {
    int32_t count;
    CEvent** events;
};

struct CObject {
    explicit CObject(int32_t index);
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    void Reset();
    void SetName(const char* text);
    void SetNameOwned(char* text);
    // Reads the object's record of the object chunk. `data` is the whole data
    // file (offsets count from its start); every read stays inside the bytes
    // [begin, end), the chunk's body. False when an offset or count leaves
    // them; what was read until then stays.
    bool Read(const uint8_t* data, uint32_t begin, uint32_t end, uint32_t entryOffset, int32_t formatVersion);
    bool PrepareEvents();
    // Adds (or replaces) the handler of (kind, sub-kind) bound to a code index.
    CEvent* SetEvent(int32_t kind, int32_t subKind, int32_t codeIndex);

    CEvent* GetEvent(int32_t kind, int32_t subKind) const;
    // The own handler with code, without the argument check (0 <= kind < 15,
    // subKind >= 0).
    CEvent* EventAt(int32_t kind, int32_t subKind) const {
        const EventTable& table = events[kind];
        if (subKind >= table.count) return nullptr;
        CEvent* event = table.events[subKind];
        return event && event->HasCode() ? event : nullptr;
    }
    CEvent* FindEvent(int32_t kind, int32_t subKind) const;
    bool HasEvent(int32_t kind, int32_t subKind) const;
    bool HasAncestor(int32_t objectIndex) const;

    void AddInstance(CInstance* inst);
    void RemoveInstance(CInstance* inst);
    void ClearInstanceLists();

    uint32_t flags = OBJECT_DEFAULT_FLAGS;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    char* name = nullptr;
    int32_t index;
    bool usesPhysics = false;
    bool physicsSensor = false;
    int32_t physicsShape = 0;
    int32_t physicsGroup = 0;
    float physicsDensity = 0;
    float physicsRestitution = 0;
    float physicsLinearDamping = 0;
    float physicsAngularDamping = 0;
    float physicsFriction = 0;
    bool physicsAwake = false;
    bool physicsKinematic = false;
    int32_t physicsPointCount = 0;
    float* physicsPoints = nullptr;  // (x, y) pairs
    CObject* parent = nullptr;
    EventTable events[EVENT_KIND_COUNT] = {};
    ObjectInstanceList instances = {};
    ObjectInstanceList instancesWithDescendants = {};
};

// The object table, keyed by object index.
void Object_CreateTable();
void Object_FreeTable();
void Object_Insert(CObject* object);
CObject* Object_FindByIndex(int32_t index);
bool Object_Exists(int32_t index);
const char* Object_GetName(int32_t index);
int32_t Object_FindByName(const char* name);
// The number of indices handed out (the object chunk's count, then new ones).
int32_t Object_GetCount();
void Object_SetCount(int32_t count);
int32_t Object_AddNew();
bool Object_Delete(int32_t index);
void Object_LinkParents();
void Object_ClearAllInstanceLists();
// Objects in table order; null starts, null ends.
CObject* Object_Next(const CObject* object);

// Takes an instance out of every object list it is in.
void ObjectList_LeaveAll(CInstance* inst);
bool ObjectList_IsListed(const CInstance* inst);

// A cursor over the instances of a target.
struct InstanceIterator {
    void Begin(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated);
    CInstance* Current();
    void Next();

    ObjectInstanceNode* node;
    CInstance* roomCursor;
    CInstance* scanCursor;
    CObject* object;
    CInstance* single;
    int32_t target;
    int32_t mode;
    int32_t position;
    bool includeDeactivated;
};
