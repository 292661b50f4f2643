#include "vm/With.h"

#include "core/Memory.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/WithList.h"

namespace {

bool Live(const CInstance* inst) { return !inst->marked && !inst->deactivated; }

int32_t BeginSingle(WithIterator* it, CInstance** self, CInstance** other, CInstance* visit) {
    it->single = nullptr;
    it->list = &it->single;
    it->cursor = it->list + 1;
    *self = visit;
    *other = it->savedSelf;
    return 1;
}

// Room for [null, first, ..., last but one]; the last becomes self.
CInstance** Allocate(int32_t count) {
    auto* list = static_cast<CInstance**>(MEMORY_ALLOC(sizeof(CInstance*) * static_cast<uint32_t>(count), false));
    list[0] = nullptr;
    return list;
}

// Finishes a list whose `count` visits were laid out up to `last`.
int32_t Finish(WithIterator* it, CInstance** self, CInstance** other, CInstance** end, CInstance* last, int32_t count) {
    if (count == 0) {
        Memory_Free(it->list);
        it->list = nullptr;
        return 0;
    }
    it->cursor = end;
    *self = last;
    *other = it->savedSelf;
    return count;
}

void GatherArray(const InstanceArray& array, int32_t target) {
    for (int32_t i = 0; i < array.count; ++i) {
        CInstance* inst = array.items[i];
        if (Live(inst) && inst->objectIndex == target) WithList_Add(inst);
    }
}

// Whether a step's pending array holds a live instance of exactly the object.
bool PendingOf(const InstanceArray& array, int32_t target) {
    for (int32_t i = 0; i < array.count; ++i)
        if (Live(array.items[i]) && array.items[i]->objectIndex == target) return true;
    return false;
}

// An object's list holds each instance once: without pending instances to
// merge, the with-list's de-duplication has nothing to do and the visits
// are laid out straight from the list, in the same order.
int32_t BeginList(WithIterator* it, CInstance** self, CInstance** other, const ObjectInstanceList& list) {
    if (list.count == 0) return 0;
    it->list = Allocate(list.count);
    CInstance** w = it->list + 1;
    CInstance* last = nullptr;
    int32_t count = 0;
    for (const ObjectInstanceNode* n = list.first; n; n = n->next) {
        if (!n->instance || !Live(n->instance)) continue;
        if (last) *w++ = last;
        last = n->instance;
        ++count;
    }
    return Finish(it, self, other, w, last, count);
}

}  // namespace

int32_t With_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target) {
    ++g_VmCounters.withStatements;
    it->savedSelf = *self;
    it->savedOther = *other;
    it->list = nullptr;
    it->cursor = nullptr;
    if (target == TARGET_SELF || target == TARGET_SELF_ALT) return BeginSingle(it, self, other, *self);
    if (target == TARGET_OTHER) return BeginSingle(it, self, other, it->savedOther);
    if (target == TARGET_NOONE || target == TARGET_GLOBAL || target == TARGET_LOCAL) return -1;
    if (target < TARGET_LOCAL) return 0;
    if (target >= INSTANCE_ID_FIRST) {
        CInstance* inst = Instance_FindById(target);
        if (!inst || !Live(inst)) return 0;
        return BeginSingle(it, self, other, inst);
    }
    if (target == TARGET_ALL) {
        if (!g_CurrentRoom || g_CurrentRoom->active.count <= 0) return 0;
        it->list = Allocate(g_CurrentRoom->active.count);
        CInstance** w = it->list + 1;
        CInstance* last = nullptr;
        int32_t count = 0;
        for (CInstance* i = g_CurrentRoom->active.head; i; i = i->next) {
            if (!Live(i)) continue;
            if (last) *w++ = last;
            last = i;
            ++count;
        }
        return Finish(it, self, other, w, last, count);
    }
    const CObject* object = Object_FindByIndex(target);
    if (!object) return 0;
    if (!PendingOf(g_ObjectChangeArray, target) && !PendingOf(g_ActivationArray, target))
        return BeginList(it, self, other, object->instancesWithDescendants);
    WithList_Reset();
    for (const ObjectInstanceNode* n = object->instancesWithDescendants.first; n; n = n->next)
        if (n->instance && Live(n->instance)) WithList_Add(n->instance);
    GatherArray(g_ObjectChangeArray, target);
    GatherArray(g_ActivationArray, target);
    const int32_t count = WithList_Count();
    if (count == 0) return 0;
    it->list = Allocate(count);
    CInstance** w = it->list + 1;
    CInstance* last = nullptr;
    while (CInstance* inst = WithList_Next(nullptr)) {
        WithList_Detach(inst);
        if (last) *w++ = last;
        last = inst;
    }
    return Finish(it, self, other, w, last, count);
}

bool With_Next(WithIterator* it, CInstance** self, CInstance**) {
    if (!it->list || it->cursor == it->list) return false;
    --it->cursor;
    if (!*it->cursor) return false;
    *self = *it->cursor;
    return true;
}

void With_End(WithIterator* it, CInstance** self, CInstance** other) {
    if (it->list && it->list != &it->single) Memory_Free(it->list);
    it->list = nullptr;
    *self = it->savedSelf;
    *other = it->savedOther;
}
