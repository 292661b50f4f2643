#include "runner/TimelineMoments.h"

#include "core/RValue.h"
#include "resources/Timeline.h"
#include "runner/FrameServices.h"
#include "runner/ScriptTable.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/Room.h"

namespace {
constexpr int32_t EVENT_KIND_TIMELINE = 100000;

bool Moments(int32_t timeline, int32_t* count) {
    const CTimeLine* t = Timeline_GetByIndex(timeline);
    if (!t) return false;
    *count = t->GetMomentCount();
    return true;
}

float MomentTime(int32_t timeline, int32_t moment) {
    const CTimeLine* t = Timeline_GetByIndex(timeline);
    return t ? static_cast<float>(t->GetMomentTime(moment)) : 0.0f;
}
}  // namespace

void Timeline_PerformMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment) {
    if (g_PendingRoom != -1) return;
    const CTimeLine* t = Timeline_GetByIndex(timeline);
    if (!t || moment < 0 || moment >= t->GetMomentCount()) return;
    const MomentAction action = t->GetMomentEvent(moment);
    if (!action) return;
    const int32_t savedKind = g_CurrentEventKind, savedNumber = g_CurrentEventNumber;
    const int32_t savedObject = g_CurrentEventObject;
    g_CurrentEventKind = EVENT_KIND_TIMELINE;
    g_CurrentEventNumber = t->GetMomentTime(moment);
    g_CurrentEventObject = timeline;
    if (Moment_IsScript(action)) {
        RValue result = Value_Undefined();
        Script_Perform(Moment_Script(action), self, other, 0, &result, nullptr);
        Value_Release(&result);
    } else if (CEvent* event = Moment_Event(action); event->HasCode()) {
        event->Execute(self, other);
    }
    g_CurrentEventKind = savedKind;
    g_CurrentEventNumber = savedNumber;
    g_CurrentEventObject = savedObject;
}

void TimelineMoments_Install() {
    // Routines already installed (a test's) stay.
    FrameServices& f = g_FrameServices;
    if (!f.timelineMoments) f.timelineMoments = Moments;
    if (!f.timelineMomentTime) f.timelineMomentTime = MomentTime;
    if (!f.timelinePerformMoment) f.timelinePerformMoment = Timeline_PerformMoment;
}
