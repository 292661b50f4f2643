// Building the object event lists and the collision pair list.
#include "core/Memory.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/Services.h"

CollisionPairList g_CollisionPairs;

namespace {

ObjectEventList s_Lists[EVENT_KIND_COUNT][EVENT_SUBKIND_LISTS];
const ObjectEventList s_Empty = {};

void List_Append(ObjectEventList* list, int32_t objectIndex) {
    if (list->count == list->capacity) {
        list->items =
            static_cast<int32_t*>(MEMORY_REALLOC(list->items, sizeof(int32_t) * (list->count + EVENT_LIST_GROWTH)));
        list->capacity += EVENT_LIST_GROWTH;
    }
    list->items[list->count++] = objectIndex;
}

void ClearKind(int32_t kind) {
    for (ObjectEventList& list : s_Lists[kind]) list.count = 0;
}

void BuildOne(int32_t kind, int32_t subKind) {
    const int32_t objects = Object_GetCount();
    for (int32_t i = 0; i < objects; ++i) {
        const CObject* object = Object_FindByIndex(i);
        if (object && object->FindEvent(kind, subKind)) List_Append(&s_Lists[kind][subKind], i);
    }
}

// Whether the object or one of its ancestors has a collision event: only
// such an object can find one against another object, so the others skip
// the walk over every object (which, with deep parent chains, made the
// pair list cost seconds for a few thousand objects).
bool ChainHasCollisionEvents(const CObject* object) {
    int32_t steps = Object_GetCount() + 1;
    for (const CObject* o = object; o && steps-- > 0;
         o = o->parentIndex < 0 ? nullptr : Object_FindByIndex(o->parentIndex)) {
        for (int32_t k = 0; k < o->events[EVENT_COLLISION].count; ++k)
            if (o->EventAt(EVENT_COLLISION, k)) return true;
    }
    return false;
}

}  // namespace

const ObjectEventList* Event_GetList(int32_t kind, int32_t subKind) {
    if (kind < 0 || kind >= EVENT_KIND_COUNT || subKind < 0 || subKind >= EVENT_SUBKIND_LISTS) return &s_Empty;
    return &s_Lists[kind][subKind];
}

void Object_BuildEventListsForKind(int32_t kind, int32_t maxSubKind) {
    ClearKind(kind);
    for (int32_t sub = 0; sub <= maxSubKind && sub < EVENT_SUBKIND_LISTS; ++sub) BuildOne(kind, sub);
}

void Object_BuildEventLists() {
    ClearKind(EVENT_CREATE);
    BuildOne(EVENT_CREATE, 0);
    ClearKind(EVENT_DESTROY);
    BuildOne(EVENT_DESTROY, 0);
    Object_BuildEventListsForKind(EVENT_ALARM, 12);
    Object_BuildEventListsForKind(EVENT_STEP, 16);
    ClearKind(EVENT_COLLISION);
    Object_BuildEventListsForKind(EVENT_KEYBOARD, 128);
    Object_BuildEventListsForKind(EVENT_MOUSE, 128);
    Object_BuildEventListsForKind(EVENT_OTHER, 128);
    Object_BuildEventListsForKind(EVENT_DRAW, 77);
    Object_BuildEventListsForKind(EVENT_KEYPRESS, 128);
    Object_BuildEventListsForKind(EVENT_KEYRELEASE, 128);
    Object_BuildEventListsForKind(EVENT_GESTURE, 128);
    ClearKind(EVENT_PRECREATE);
    BuildOne(EVENT_PRECREATE, 0);
    Object_BuildCollisionPairs();
}

void Object_BuildCollisionPairs() {
    if (g_CollisionPairs.items) Memory_Free(g_CollisionPairs.items);
    g_CollisionPairs = CollisionPairList{};
    const int32_t objects = Object_GetCount();
    bool anyPhysics = false;
    for (const CObject* o = Object_Next(nullptr); o && !anyPhysics; o = Object_Next(o)) anyPhysics = o->usesPhysics;
    const bool keepPairs = g_GameInfo.usageMaskBit57 || anyPhysics || !g_GameInfo.collisionTree;
    for (int32_t i = 0; i < objects; ++i) {
        CObject* a = Object_FindByIndex(i);
        if (!a || !ChainHasCollisionEvents(a)) continue;
        for (int32_t j = 0; j < objects; ++j) {
            CObject* b = Object_FindByIndex(j);
            if (!b || !a->FindEvent(EVENT_COLLISION, j)) continue;
            const int32_t lo = i < j ? i : j, hi = i < j ? j : i;
            bool known = false;
            for (int32_t k = 0; k < g_CollisionPairs.count && !known; ++k) {
                const CollisionPair& p = g_CollisionPairs.items[k];
                known = (p.first < p.second ? p.first : p.second) == lo && (p.first < p.second ? p.second : p.first) == hi;
            }
            a->flags |= OBJECT_HAS_COLLISIONS;
            b->flags |= OBJECT_HAS_COLLISIONS;
            if (known || !keepPairs) continue;
            if (g_CollisionPairs.count == g_CollisionPairs.capacity) {
                g_CollisionPairs.capacity = g_CollisionPairs.count + EVENT_LIST_GROWTH;
                g_CollisionPairs.items = static_cast<CollisionPair*>(
                    MEMORY_REALLOC(g_CollisionPairs.items, sizeof(CollisionPair) * g_CollisionPairs.capacity));
            }
            g_CollisionPairs.items[g_CollisionPairs.count++] = CollisionPair{i, j, a, b, true};
        }
    }
}
