#include "input/IoEvents.h"

#include "vm/Event.h"
#include "vm/EventListWalk.h"
#include "vm/Instance.h"
#include "vm/Object.h"

bool IoEvent_AnyHandler(int32_t kind, int32_t subKind) {
    const ObjectEventList* list = Event_GetList(kind, subKind);
    return list && list->count > 0;
}

void IoEvent_ForHandlers(int32_t kind, int32_t subKind, const std::function<void(CInstance*)>& visit) {
    Event_ForEachListed(kind, subKind, visit);
}

void IoEvent_PerformForHandlers(int32_t kind, int32_t subKind) {
    IoEvent_ForHandlers(kind, subKind, [&](CInstance* inst) { Event_Perform(inst, inst, kind, subKind); });
}
