// Finding and performing event handlers.
#include "core/Error.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

int32_t g_CurrentEventKind = 0;
int32_t g_CurrentEventNumber = 0;
int32_t g_CurrentEventObject = 0;
int32_t g_CurrentEventAction = 0;
int32_t g_EventRecursionDepth = 0;

namespace {

CEvent* ChainHandler(const CObject* start, int32_t kind, int32_t subKind, int32_t* owner) {
    int32_t steps = Object_GetCount() + 1;
    for (const CObject* o = start; o && steps-- > 0;) {
        *owner = o->index;
        if (CEvent* event = o->EventAt(kind, subKind)) return event;
        if (o->parentIndex < 0) break;
        o = Object_FindByIndex(o->parentIndex);
    }
    return nullptr;
}

}  // namespace

CEvent* Event_FindHandler(int32_t objectIndex, int32_t kind, int32_t subKind, int32_t* owner) {
    if (owner) *owner = objectIndex;
    if (subKind < 0 || kind < 0 || kind >= EVENT_KIND_COUNT) {
        Vm_ReportError("Invalid event argument", true);
        return nullptr;
    }
    int32_t found = objectIndex;
    const CObject* object = Object_FindByIndex(objectIndex);
    CEvent* event = object ? ChainHandler(object, kind, subKind, &found) : nullptr;
    if (!event && object && kind == EVENT_COLLISION) {
        if (const CObject* otherObject = Object_FindByIndex(subKind)) {
            int32_t steps = Object_GetCount() + 1;
            for (const CObject* a = otherObject->parentIndex >= 0 ? Object_FindByIndex(otherObject->parentIndex)
                                                                  : nullptr;
                 a && steps-- > 0 && !event; a = a->parentIndex >= 0 ? Object_FindByIndex(a->parentIndex) : nullptr) {
                found = objectIndex;
                event = ChainHandler(object, kind, a->index, &found);
            }
        }
    }
    if (owner) *owner = event ? found : objectIndex;
    return event;
}

void Event_Execute(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t subKind) {
    int32_t owner;
    CEvent* event = Event_FindHandler(objectIndex, kind, subKind, &owner);
    if (!event) return;
    if (++g_EventRecursionDepth > EVENT_RECURSION_LIMIT) {
        Vm_ReportError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                       true);
        --g_EventRecursionDepth;
        return;
    }
    const int32_t savedObject = g_CurrentEventObject;
    const int32_t savedKind = g_CurrentEventKind;
    const int32_t savedNumber = g_CurrentEventNumber;
    g_CurrentEventObject = owner;
    g_CurrentEventKind = kind;
    g_CurrentEventNumber = subKind;
    ++g_VmCounters.eventsPerformed;
    event->Execute(self, other);
    --g_EventRecursionDepth;
    g_CurrentEventObject = savedObject;
    g_CurrentEventKind = savedKind;
    g_CurrentEventNumber = savedNumber;
}

void Event_PerformObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t subKind) {
    if (kind == EVENT_CLEANUP) {
        if (g_ErrorPending) return;
    } else if (g_PendingRoom != -1) {
        const bool persistent = (self && self->persistent) || (g_CurrentRoom && g_CurrentRoom->persistent);
        if (!persistent) return;
        if (kind != EVENT_CREATE && kind != EVENT_DESTROY && kind != EVENT_ALARM && kind != EVENT_OTHER &&
            kind != EVENT_PRECREATE)
            return;
    }
    Event_Execute(self, other, objectIndex, kind, subKind);
}

void Event_Perform(CInstance* self, CInstance* other, int32_t kind, int32_t subKind) {
    if (!self) return;
    Event_PerformObject(self, other, self->objectIndex, kind, subKind);
}

void Event_PerformAll(int32_t kind, int32_t subKind) {
    if (g_PendingRoom != -1 || !g_CurrentRoom) return;
    for (CInstance* inst = g_CurrentRoom->active.head; inst;) {
        CInstance* next = inst->next;
        if (!inst->marked && !inst->deactivated) Event_PerformObject(inst, inst, inst->objectIndex, kind, subKind);
        inst = next;
    }
}

uint64_t Event_BeginPass() { return g_EventPassCounter++; }

bool Event_IsLiveForPass(const CInstance* inst, uint64_t pass) {
    return !inst->marked && !inst->deactivated && inst->passStamp <= pass;
}
