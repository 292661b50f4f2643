// Performing one event on the instances of one object, as the event-list
// walks do it: the handler (own or inherited) and its compiled routine are
// found once for the object, and the current-event globals and the relative
// flag are saved once around the run and restored when it ends. Each
// instance then costs only publishing the event and calling the routine.
//
// An instance whose object is no longer the listed one (an object change is
// pending), a gated event while a room change is pending, and the clean-up
// event take the general per-instance path, so the outcome is the same as
// performing the event on each instance on its own.
#pragma once

#include <cstdint>

#include "core/Error.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

class ObjectEventRun {
public:
    // `gated`: the event goes through the room-change gate (Event_Perform)
    // rather than without it (Event_Execute).
    ObjectEventRun(const CObject* object, int32_t objectIndex, int32_t kind, int32_t subKind, bool gated);
    ~ObjectEventRun() {
        g_CurrentEventObject = savedObject_;
        g_CurrentEventKind = savedKind_;
        g_CurrentEventNumber = savedNumber_;
        g_RunState.actionRelative = savedRelative_;
    }
    ObjectEventRun(const ObjectEventRun&) = delete;
    ObjectEventRun& operator=(const ObjectEventRun&) = delete;

    // The event on one instance, its own other.
    void Perform(CInstance* inst) {
        if (inst->objectIndex != objectIndex_ || general_ || (gated_ && g_PendingRoom != -1)) {
            PerformGeneral(inst);
            return;
        }
        if (!event_) return;
        if (++g_EventRecursionDepth > EVENT_RECURSION_LIMIT) {
            ReportRecursion();
            return;
        }
        g_CurrentEventObject = owner_;
        g_CurrentEventKind = kind_;
        g_CurrentEventNumber = subKind_;
        ++g_VmCounters.eventsPerformed;
        g_RunState.actionRelative = false;
        if (routine_ && g_VmSwitches.executionEnabled) {
            g_ErrorPending = false;
            routine_(inst, inst);
            if (g_ErrorPending) Code_ReportPending();
        } else {
            RunCode(inst);
        }
        --g_EventRecursionDepth;
    }

private:
    void PerformGeneral(CInstance* inst);
    static void ReportRecursion();
    // Code that is not a compiled event routine, or with execution off.
    void RunCode(CInstance* inst);

    CEvent* event_ = nullptr;
    EventRoutine routine_ = nullptr;  // the compiled event routine, when the code is one
    int32_t objectIndex_;
    int32_t owner_ = 0;
    int32_t kind_;
    int32_t subKind_;
    bool gated_;
    bool general_ = false;  // every instance takes the general path
    int32_t savedObject_ = g_CurrentEventObject;
    int32_t savedKind_ = g_CurrentEventKind;
    int32_t savedNumber_ = g_CurrentEventNumber;
    bool savedRelative_ = g_RunState.actionRelative;
};
