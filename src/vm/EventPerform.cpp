// Finding and performing event handlers.
#include "core/Error.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/ObjectEventRun.h"
#include "vm/Room.h"
#include "vm/Services.h"

int32_t g_CurrentEventKind = 0;
const char* g_CurrentShaderName = nullptr;
int32_t g_CurrentShaderStage = 0;
int32_t g_CurrentEventNumber = 0;
int32_t g_CurrentEventObject = 0;
int32_t g_CurrentEventAction = 0;
int32_t g_EventRecursionDepth = 0;

namespace {

// Reports a perform beyond the recursion limit and takes back its step.
void ReportRecursion() {
    Vm_ReportError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting", true);
    --g_EventRecursionDepth;
}

// The handler along the parent chain from `start`; the walk stops after as
// many steps as there are objects, so a parent cycle cannot hang it.
CEvent* ChainHandler(const CObject* start, int32_t kind, int32_t subKind, int32_t* owner, int32_t steps) {
    for (const CObject* o = start; o && steps-- > 0;) {
        *owner = o->index;
        if (CEvent* event = o->EventAt(kind, subKind)) return event;
        if (o->parentIndex < 0) break;
        o = Object_FindByIndex(o->parentIndex);
    }
    return nullptr;
}

CEvent* FindHandler(const CObject* object, int32_t objectIndex, int32_t kind, int32_t subKind, int32_t* owner) {
    *owner = objectIndex;
    if (subKind < 0 || kind < 0 || kind >= EVENT_KIND_COUNT) {
        Vm_ReportError("Invalid event argument", true);
        return nullptr;
    }
    if (!object) return nullptr;
    // Own handlers are the common case; the walk up starts only without one.
    if (CEvent* event = object->EventAt(kind, subKind)) return event;
    const int32_t steps = Object_GetCount() + 1;
    int32_t found = objectIndex;
    CEvent* event = ChainHandler(object, kind, subKind, &found, steps);
    if (!event && kind == EVENT_COLLISION) {
        const CObject* otherObject = Object_FindByIndex(subKind);
        int32_t left = steps;
        for (const CObject* a = otherObject && otherObject->parentIndex >= 0
                                    ? Object_FindByIndex(otherObject->parentIndex)
                                    : nullptr;
             a && left-- > 0 && !event; a = a->parentIndex >= 0 ? Object_FindByIndex(a->parentIndex) : nullptr) {
            found = objectIndex;
            event = ChainHandler(object, kind, a->index, &found, steps);
        }
    }
    *owner = event ? found : objectIndex;
    return event;
}

void Execute(CInstance* self, CInstance* other, const CObject* object, int32_t objectIndex, int32_t kind,
             int32_t subKind) {
    int32_t owner;
    CEvent* event = FindHandler(object, objectIndex, kind, subKind, &owner);
    if (!event) return;
    if (++g_EventRecursionDepth > EVENT_RECURSION_LIMIT) {
        ReportRecursion();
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

// The object's record. The table is small and shared by every perform, so
// it stays in the caches, where an instance's own pointer would not.
const CObject* ObjectOf(int32_t objectIndex) { return Object_FindByIndex(objectIndex); }

}  // namespace

CEvent* Event_FindHandler(int32_t objectIndex, int32_t kind, int32_t subKind, int32_t* owner) {
    int32_t found;
    CEvent* event = FindHandler(Object_FindByIndex(objectIndex), objectIndex, kind, subKind, &found);
    if (owner) *owner = found;
    return event;
}

void Event_Execute(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t subKind) {
    Execute(self, other, ObjectOf(objectIndex), objectIndex, kind, subKind);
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
    Execute(self, other, ObjectOf(objectIndex), objectIndex, kind, subKind);
}

void Event_PerformAll(int32_t kind, int32_t subKind) {
    if (g_PendingRoom != -1 || !g_CurrentRoom) return;
    for (CInstance* inst = g_CurrentRoom->active.head; inst;) {
        CInstance* next = inst->next;
        if (!inst->marked && !inst->deactivated) Event_PerformObject(inst, inst, inst->objectIndex, kind, subKind);
        inst = next;
    }
}

ObjectEventRun::ObjectEventRun(const CObject* object, int32_t objectIndex, int32_t kind, int32_t subKind, bool gated)
    : objectIndex_(objectIndex), kind_(kind), subKind_(subKind), gated_(gated) {
    // Invalid arguments report on each perform, and the clean-up gate reads
    // the pending error per instance: both keep the general path.
    if (subKind < 0 || kind < 0 || kind >= EVENT_KIND_COUNT || (gated && kind == EVENT_CLEANUP)) {
        general_ = true;
        return;
    }
    event_ = FindHandler(object, objectIndex, kind, subKind, &owner_);
    routine_ = Code_EventRoutine(event_ ? event_->code : nullptr);
}

void ObjectEventRun::PerformGeneral(CInstance* inst) {
    if (gated_)
        Event_Perform(inst, inst, kind_, subKind_);
    else
        Event_Execute(inst, inst, inst->objectIndex, kind_, subKind_);
}

void ObjectEventRun::RunCode(CInstance* inst) { Code_RunEvent(inst, inst, event_->code); }

void ObjectEventRun::ReportRecursion() { ::ReportRecursion(); }
