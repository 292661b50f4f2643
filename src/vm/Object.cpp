#include "vm/Object.h"

#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "core/String.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "core/Hash.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

constexpr int32_t OBJECT_BUCKETS = 512;
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;
// Sub-kinds are object indices at most (collision events); anything larger
// in a data file is corrupt and would only size a table absurdly.
constexpr int32_t SUBKIND_LIMIT = 1 << 20;

CHash<CObject> s_Objects;
int32_t s_ObjectCount = 0;

// ---------------------------------------------------------------- list nodes
ObjectInstanceNode* Node_Take(CInstance* inst, bool own) {
    if (own && !inst->ownNode.list) return &inst->ownNode;
    for (ObjectInstanceNode& n : inst->listNodes)
        if (!n.list) return &n;
    auto* node = static_cast<ObjectInstanceNode*>(MEMORY_ALLOC(sizeof(ObjectInstanceNode), true));
    inst->extraNodes = static_cast<ObjectInstanceNode**>(
        MEMORY_REALLOC(inst->extraNodes, sizeof(ObjectInstanceNode*) * (inst->extraNodeCount + 1)));
    inst->extraNodes[inst->extraNodeCount++] = node;
    return node;
}

void Node_Append(ObjectInstanceList* list, CInstance* inst, bool own) {
    ObjectInstanceNode* node = Node_Take(inst, own);
    node->instance = inst;
    node->list = list;
    node->next = nullptr;
    node->prev = list->last;
    (list->last ? list->last->next : list->first) = node;
    list->last = node;
    ++list->count;
}

// Takes the node out of its list; a heap node is freed.
void Node_Release(ObjectInstanceNode* node) {
    ObjectInstanceList* list = node->list;
    if (!list) return;
    (node->prev ? node->prev->next : list->first) = node->next;
    (node->next ? node->next->prev : list->last) = node->prev;
    --list->count;
    node->next = node->prev = nullptr;
    node->list = nullptr;
    CInstance* inst = node->instance;
    for (int32_t i = 0; i < inst->extraNodeCount; ++i) {
        if (inst->extraNodes[i] != node) continue;
        inst->extraNodes[i] = inst->extraNodes[--inst->extraNodeCount];
        Memory_Free(node);
        break;
    }
}

void List_Clear(ObjectInstanceList* list) {
    while (ObjectInstanceNode* node = list->first) Node_Release(node);
}

// The parent of an object through the object table, or null. The walks
// below stop after as many steps as there are objects, so a parent cycle
// made at run time cannot hang them.
CObject* ParentOf(const CObject* object) {
    return object->parentIndex < 0 ? nullptr : Object_FindByIndex(object->parentIndex);
}

int32_t WalkLimit() { return s_ObjectCount + s_Objects.count + 1; }

bool ValidEventArgument(int32_t kind, int32_t subKind) {
    if (subKind < 0 || kind < 0 || kind >= EVENT_KIND_COUNT) {
        Vm_ReportError("Invalid event argument", true);
        return false;
    }
    return true;
}

CEvent* ChainEvent(const CObject* object, int32_t kind, int32_t subKind) {
    int32_t steps = WalkLimit();
    for (const CObject* o = object; o && steps-- > 0; o = ParentOf(o))
        if (CEvent* event = o->EventAt(kind, subKind)) return event;
    return nullptr;
}

// A little-endian reader confined to the bytes [begin, end) of the data file.
struct DataReader {
    const uint8_t* data;
    uint32_t begin, end;
    bool ok;

    bool Fits(uint64_t offset, uint64_t length) const {
        return offset >= begin && offset <= end && length <= end - offset;
    }
    uint32_t U32(uint32_t offset) {
        if (!ok || !Fits(offset, 4)) {
            ok = false;
            return 0;
        }
        uint32_t v;
        std::memcpy(&v, data + offset, 4);
        return v;
    }
    int32_t I32(uint32_t offset) { return static_cast<int32_t>(U32(offset)); }
    float F32(uint32_t offset) {
        const uint32_t bits = U32(offset);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
};

}  // namespace

// ---------------------------------------------------------------- CEvent
CEvent::~CEvent() { delete code; }

void CEvent::Read(int32_t codeIndex) {
    if (Code_TableCount() <= 0 && g_ByteCodeSource.count <= 0) return;
    delete code;
    code = new CCode(codeIndex, 0);
    name = "";
}

bool CEvent::Execute(CInstance* self, CInstance* other) {
    const bool relative = g_RunState.actionRelative;
    g_RunState.actionRelative = false;
    const bool ok = Code_RunEvent(self, other, code);
    g_RunState.actionRelative = relative;
    return ok;
}

// ---------------------------------------------------------------- CObject
CObject::CObject(int32_t objectIndex) : index(objectIndex) {}

CObject::~CObject() {
    Reset();
    // Instances of a deleted object must not keep pointing at it.
    for (ObjectInstanceNode* n = instances.first; n; n = n->next) {
        if (n->instance->object == this) n->instance->object = nullptr;
        if (n->instance->pendingObject == this) n->instance->pendingObject = nullptr;
    }
    ClearInstanceLists();
}

void CObject::Reset() {
    spriteIndex = parentIndex = maskIndex = -1;
    flags = OBJECT_DEFAULT_FLAGS;
    depth = 0;
    parent = nullptr;
    if (name) Memory_Free(name);
    name = nullptr;
    for (EventTable& table : events) {
        for (int32_t i = 0; i < table.count; ++i) delete table.events[i];
        if (table.events) Memory_Free(table.events);
        table = EventTable{};
    }
    if (physicsPoints) Memory_Free(physicsPoints);
    physicsPoints = nullptr;
    physicsPointCount = 0;
}

void CObject::SetName(const char* text) {
    if (name) Memory_Free(name);
    name = text && *text ? String_Duplicate(text) : nullptr;
}

void CObject::SetNameOwned(char* text) {
    if (name) Memory_Free(name);
    name = text;
}

CEvent* CObject::SetEvent(int32_t kind, int32_t subKind, int32_t codeIndex) {
    if (kind < 0 || kind >= EVENT_KIND_COUNT || subKind < 0 || subKind >= SUBKIND_LIMIT) return nullptr;
    EventTable& table = events[kind];
    if (subKind >= table.count) {
        table.events = static_cast<CEvent**>(MEMORY_REALLOC(table.events, sizeof(CEvent*) * (subKind + 1)));
        std::memset(table.events + table.count, 0, sizeof(CEvent*) * (subKind + 1 - table.count));
        table.count = subKind + 1;
    }
    if (!table.events[subKind]) table.events[subKind] = new CEvent();
    table.events[subKind]->Read(codeIndex);
    return table.events[subKind];
}

bool CObject::Read(const uint8_t* data, uint32_t begin, uint32_t end, uint32_t entry, int32_t formatVersion) {
    DataReader r{data, begin, end, true};
    int32_t sprite = r.I32(entry + 4);
    if ((sprite & 0x70000000) == 0) sprite &= 0x7FFFFFFF;
    spriteIndex = sprite;
    // The record's words set or clear their flags: a new object starts
    // visible, and a record of an invisible object must make it invisible.
    auto flag = [&](uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; };
    flag(OBJECT_VISIBLE, r.I32(entry + 8) != 0);
    flag(OBJECT_SOLID, r.I32(entry + 12) != 0);
    depth = r.I32(entry + 16);
    flag(OBJECT_PERSISTENT, r.I32(entry + 20) != 0);
    parentIndex = r.I32(entry + 24);
    maskIndex = r.I32(entry + 28);
    uint32_t at = entry + 32;
    if (formatVersion > 5) {
        usesPhysics = r.I32(entry + 32) != 0;
        physicsSensor = r.I32(entry + 36) != 0;
        physicsShape = r.I32(entry + 40);
        physicsDensity = r.F32(entry + 44);
        physicsRestitution = r.F32(entry + 48);
        physicsGroup = r.I32(entry + 52);
        physicsLinearDamping = r.F32(entry + 56);
        physicsAngularDamping = r.F32(entry + 60);
        const int32_t points = r.I32(entry + 64);
        if (formatVersion >= 9) {
            physicsFriction = r.F32(entry + 68);
            physicsAwake = r.I32(entry + 72) != 0;
            physicsKinematic = r.I32(entry + 76) != 0;
            at = entry + 80;
        } else {
            physicsFriction = 0.2f;
            physicsAwake = true;
            physicsKinematic = false;
            at = entry + 68;
        }
        if (points < 0 || !r.Fits(at, static_cast<uint64_t>(points) * 8)) return false;
        if (physicsPoints) Memory_Free(physicsPoints);
        physicsPoints = nullptr;
        physicsPointCount = points;
        if (points > 0) {
            physicsPoints = static_cast<float*>(MEMORY_ALLOC(sizeof(float) * 2 * points, false));
            std::memcpy(physicsPoints, data + at, sizeof(float) * 2 * points);
        }
        at += 8 * static_cast<uint32_t>(points);
    }
    // Counts are checked against the bytes their lists take, so that a
    // damaged count can neither wrap the offsets round into the file nor
    // keep the loops below running for billions of rounds.
    auto listFits = [&](uint32_t listAt, int32_t count) {
        return count >= 0 && r.Fits(listAt, 4 + 4 * static_cast<uint64_t>(count));
    };
    const int32_t kinds = r.I32(at);
    if (!r.ok || !listFits(at, kinds)) return false;
    for (int32_t kind = 0; kind < kinds; ++kind) {
        const uint32_t listOffset = r.U32(at + 4 + 4 * static_cast<uint32_t>(kind));
        if (!r.ok) return false;
        if (listOffset == 0 || kind >= EVENT_KIND_COUNT) continue;
        const int32_t entries = r.I32(listOffset);
        if (!r.ok || !listFits(listOffset, entries)) return false;
        for (int32_t e = 0; e < entries; ++e) {
            const uint32_t eventOffset = r.U32(listOffset + 4 + 4 * static_cast<uint32_t>(e));
            if (eventOffset == 0) continue;
            const int32_t subKind = r.I32(eventOffset);
            const int32_t actions = r.I32(eventOffset + 4);
            const uint32_t firstAction = actions > 0 ? r.U32(eventOffset + 8) : 0;
            const int32_t codeIndex = firstAction ? r.I32(firstAction + 32) : -1;
            if (!r.ok || subKind < 0 || subKind >= SUBKIND_LIMIT) return false;
            SetEvent(kind, subKind, codeIndex);
        }
    }
    return r.ok;
}

bool CObject::PrepareEvents() {
    for (int32_t kind = 0; kind < EVENT_KIND_COUNT; ++kind) {
        for (int32_t sub = 0; sub < events[kind].count; ++sub) {
            g_CurrentEventKind = kind;
            g_CurrentEventNumber = sub;
        }
    }
    return true;
}

CEvent* CObject::GetEvent(int32_t kind, int32_t subKind) const {
    if (!ValidEventArgument(kind, subKind)) return nullptr;
    return EventAt(kind, subKind);
}

CEvent* CObject::FindEvent(int32_t kind, int32_t subKind) const {
    if (!ValidEventArgument(kind, subKind)) return nullptr;
    if (CEvent* event = ChainEvent(this, kind, subKind)) return event;
    if (kind != EVENT_COLLISION) return nullptr;
    const CObject* otherObject = Object_FindByIndex(subKind);
    if (!otherObject) return nullptr;
    int32_t steps = WalkLimit();
    for (const CObject* a = ParentOf(otherObject); a && steps-- > 0; a = ParentOf(a))
        if (CEvent* event = ChainEvent(this, kind, a->index)) return event;
    return nullptr;
}

bool CObject::HasEvent(int32_t kind, int32_t subKind) const {
    if (kind < 0 || kind >= EVENT_KIND_COUNT || subKind < 0) return false;
    return ChainEvent(this, kind, subKind) != nullptr;
}

bool CObject::HasAncestor(int32_t objectIndex) const {
    int32_t steps = WalkLimit();
    for (const CObject* o = ParentOf(this); o && steps-- > 0; o = ParentOf(o))
        if (o->index == objectIndex) return true;
    return false;
}

void CObject::AddInstance(CInstance* inst) {
    Node_Append(&instances, inst, true);
    int32_t steps = WalkLimit();
    // Through the table, not the cached parent: a parent deleted or changed
    // at run time must not be reached through a stale record.
    for (CObject* o = this; o && steps-- > 0; o = ParentOf(o)) Node_Append(&o->instancesWithDescendants, inst, false);
}

void CObject::RemoveInstance(CInstance* inst) { ObjectList_LeaveAll(inst); }

void CObject::ClearInstanceLists() {
    List_Clear(&instances);
    List_Clear(&instancesWithDescendants);
}

void ObjectList_LeaveAll(CInstance* inst) {
    Node_Release(&inst->ownNode);
    for (ObjectInstanceNode& n : inst->listNodes) Node_Release(&n);
    while (inst->extraNodeCount > 0) Node_Release(inst->extraNodes[inst->extraNodeCount - 1]);
    if (inst->extraNodes) Memory_Free(inst->extraNodes);
    inst->extraNodes = nullptr;
}

bool ObjectList_IsListed(const CInstance* inst) { return inst->ownNode.list != nullptr; }

// ---------------------------------------------------------------- object table
void Object_CreateTable() {
    if (!s_Objects.buckets) s_Objects.Init(OBJECT_BUCKETS);
    s_ObjectCount = 0;
}

void Object_FreeTable() {
    s_ObjectCount = 0;
    s_Objects.Destroy(HASH_DISPOSE_DELETE);
}

void Object_Insert(CObject* object) {
    if (!s_Objects.buckets) s_Objects.Init(OBJECT_BUCKETS);
    s_Objects.Insert(object->index, object);
    if (object->index >= s_ObjectCount) s_ObjectCount = object->index + 1;
}

CObject* Object_FindByIndex(int32_t index) { return s_Objects.buckets ? s_Objects.Find(index) : nullptr; }
bool Object_Exists(int32_t index) { return Object_FindByIndex(index) != nullptr; }

const char* Object_GetName(int32_t index) {
    const CObject* object = Object_FindByIndex(index);
    return object && object->name ? object->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (!name) return -1;
    for (const CObject* o = Object_Next(nullptr); o; o = Object_Next(o))
        if (o->name && std::strcmp(o->name, name) == 0) return o->index;
    return -1;
}

int32_t Object_GetCount() { return s_ObjectCount; }
void Object_SetCount(int32_t count) { s_ObjectCount = count; }

int32_t Object_AddNew() {
    const int32_t k = s_ObjectCount;
    auto* object = new CObject(k);
    char text[32];
    std::snprintf(text, sizeof text, "__newobject%d", k);
    object->SetName(text);
    Object_Insert(object);
    s_ObjectCount = k + 1;
    return k;
}

bool Object_Delete(int32_t index) {
    if (s_Objects.buckets) s_Objects.DeleteWithMode(index, HASH_DISPOSE_DELETE);
    return true;
}

void Object_LinkParents() {
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o)) {
        if (static_cast<uint32_t>(o->parentIndex) < static_cast<uint32_t>(OBJECT_INDEX_LIMIT)) {
            if (CObject* parent = Object_FindByIndex(o->parentIndex)) o->parent = parent;
        }
    }
}

void Object_ClearAllInstanceLists() {
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o)) o->ClearInstanceLists();
}

CObject* Object_Next(const CObject* object) {
    if (!s_Objects.buckets) return nullptr;
    int32_t bucket = 0;
    if (object) {
        bucket = object->index & s_Objects.mask;
        const CHashNode<CObject>* n = s_Objects.buckets[bucket].first;
        while (n && n->value != object) n = n->next;
        if (!n) return nullptr;
        if (n->next) return n->next->value;
        ++bucket;
    }
    for (; bucket <= s_Objects.mask; ++bucket)
        if (s_Objects.buckets[bucket].first) return s_Objects.buckets[bucket].first->value;
    return nullptr;
}

// ---------------------------------------------------------------- InstanceIterator
namespace {

constexpr int32_t ITER_LIST = 0;
constexpr int32_t ITER_CHANGED = 1;
constexpr int32_t ITER_ACTIVATED = 2;
constexpr int32_t ITER_DEACTIVATED = 3;
constexpr int32_t ITER_ALL = 4;
constexpr int32_t ITER_SINGLE = 5;
constexpr int32_t ITER_END = 6;

bool DescendsFrom(const CInstance* inst, const CObject* object) {
    return inst->objectIndex == object->index || (inst->object && inst->object->HasAncestor(object->index));
}

}  // namespace

void InstanceIterator::Begin(int32_t t, CInstance* self, CInstance* other, bool withDeactivated) {
    *this = InstanceIterator{};
    target = t;
    includeDeactivated = withDeactivated;
    if (t == TARGET_SELF || t == TARGET_OTHER || t >= INSTANCE_ID_FIRST) {
        mode = ITER_SINGLE;
        single = t == TARGET_SELF ? self : t == TARGET_OTHER ? other : Instance_FindById(t);
        return;
    }
    if (t == TARGET_ALL) {
        mode = ITER_ALL;
        roomCursor = g_CurrentRoom ? g_CurrentRoom->active.head : nullptr;
        return;
    }
    object = t >= 0 ? Object_FindByIndex(t) : nullptr;
    if (!object) {
        mode = ITER_END;
        return;
    }
    node = object->instancesWithDescendants.first;
    mode = node ? ITER_LIST : ITER_CHANGED;
}

CInstance* InstanceIterator::Current() {
    for (;;) {
        switch (mode) {
            case ITER_LIST:
                if (node && node->instance) return node->instance;
                mode = ITER_CHANGED;
                position = 0;
                break;
            case ITER_CHANGED:
            case ITER_ACTIVATED: {
                const InstanceArray& array = mode == ITER_CHANGED ? g_ObjectChangeArray : g_ActivationArray;
                while (position < array.count && array.items[position]->objectIndex != target) ++position;
                if (position < array.count) return array.items[position];
                if (mode == ITER_CHANGED) {
                    mode = ITER_ACTIVATED;
                    position = 0;
                } else if (includeDeactivated) {
                    mode = ITER_DEACTIVATED;
                    scanCursor = g_CurrentRoom ? g_CurrentRoom->deactivated.head : nullptr;
                } else {
                    mode = ITER_END;
                }
                break;
            }
            case ITER_DEACTIVATED:
                while (scanCursor && !DescendsFrom(scanCursor, object)) scanCursor = scanCursor->next;
                if (scanCursor) return scanCursor;
                mode = ITER_END;
                break;
            case ITER_ALL:
                return roomCursor;
            case ITER_SINGLE:
                return single;
            default:
                return nullptr;
        }
    }
}

void InstanceIterator::Next() {
    switch (mode) {
        case ITER_LIST:
            node = node ? node->next : nullptr;
            if (!node) {
                mode = ITER_CHANGED;
                position = 0;
            }
            break;
        case ITER_CHANGED:
        case ITER_ACTIVATED:
            ++position;
            break;
        case ITER_DEACTIVATED:
            if (scanCursor) scanCursor = scanCursor->next;
            break;
        case ITER_ALL:
            if (roomCursor) roomCursor = roomCursor->next;
            break;
        case ITER_SINGLE:
            single = nullptr;
            mode = ITER_END;
            break;
        default:
            break;
    }
}
