// Visiting the instances of the objects listed for an event: every live
// instance of each listed object, in list order. The walk is one pass, so
// instances created during it (and those already visited) wait for the next.
#pragma once

#include <cstdint>

#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"

template <typename Visit>
void Event_ForEachListed(int32_t kind, int32_t subKind, Visit visit) {
    const ObjectEventList* list = Event_GetList(kind, subKind);
    if (!list) return;
    const uint64_t pass = Event_BeginPass();
    for (int32_t k = 0; k < list->count; ++k) {
        CObject* object = Object_FindByIndex(list->items[k]);
        if (!object) continue;
        for (ObjectInstanceNode *node = object->instances.first, *next; node; node = next) {
            next = node->next;
            CInstance* inst = node->instance;
            if (!inst) break;
            if (Event_IsLiveForPass(inst, pass)) visit(inst);
        }
    }
}
