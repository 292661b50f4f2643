#include "io/IoEvents.h"

#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"

bool IoEvent_AnyHandler(int32_t kind, int32_t subKind) {
    const ObjectEventList* list = Event_GetList(kind, subKind);
    return list && list->count > 0;
}

void IoEvent_ForHandlers(int32_t kind, int32_t subKind, const std::function<void(CInstance*)>& visit) {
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

void IoEvent_PerformForHandlers(int32_t kind, int32_t subKind) {
    IoEvent_ForHandlers(kind, subKind, [&](CInstance* inst) { Event_Perform(inst, inst, kind, subKind); });
}
