// The timeline built-ins: creation, deletion and moments. A timeline that
// does not exist gives -1 from the size queries; the changes do nothing.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/Console.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/Timeline.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

CTimeLine* TimelineArg(const RValue* a, int32_t argc) {
    const int32_t index = ArgInt(a, argc, 0);
    return Timeline_Exists(index) ? Timeline_GetByIndex(index) : nullptr;
}

void F_TimelineGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Timeline_GetName(ArgInt(a, argc, 0)));
}

void F_TimelineExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Timeline_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_TimelineAdd(RValue* r, CInstance*, CInstance*, int32_t, Args) { Result_Real(r, Timeline_AddNew()); }

void F_TimelineDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!Timeline_Exists(index)) {
        Vm_ReportError("Trying to delete non-existing timeline.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, Timeline_Delete(index) ? 1 : 0);
}

void F_TimelineMomentClear(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (CTimeLine* t = TimelineArg(a, argc)) t->ClearMoment(ArgInt(a, argc, 1));
}

void F_TimelineClear(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (CTimeLine* t = TimelineArg(a, argc)) t->Clear();
}

void F_TimelineMomentAdd(RValue*, CInstance*, CInstance*, int32_t, Args) {
    g_DebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

void F_TimelineMomentAddScript(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CTimeLine* t = TimelineArg(a, argc);
    if (!t) return;
    const int32_t step = ArgInt(a, argc, 1), script = ArgInt(a, argc, 2);
    if (t->FindMoment(step) >= 0)
        t->SetMomentScript(step, script);
    else
        t->InsertMoment(step, script);
}

void F_TimelineSize(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CTimeLine* t = TimelineArg(a, argc);
    Result_Real(r, t ? t->GetMomentCount() : -1);
}

void F_TimelineMaxMoment(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CTimeLine* t = TimelineArg(a, argc);
    Result_Real(r, t ? t->GetMomentTime(t->GetMomentCount() - 1) : -1);
}

constexpr GfxBuiltin kTimelines[] = {
    {"timeline_name", F_TimelineGetName, 1, 0},
    {"timeline_get_name", F_TimelineGetName, 1, 0},
    {"timeline_exists", F_TimelineExists, 1, 0},
    {"timeline_add", F_TimelineAdd, 0, 1},
    {"timeline_delete", F_TimelineDelete, 1, 1},
    {"timeline_moment_clear", F_TimelineMomentClear, 2, 1},
    {"timeline_clear", F_TimelineClear, 1, 1},
    {"timeline_moment_add", F_TimelineMomentAdd, 3, 1},
    {"timeline_moment_add_script", F_TimelineMomentAddScript, 3, 1},
    {"timeline_size", F_TimelineSize, 1, 1},
    {"timeline_max_moment", F_TimelineMaxMoment, 1, 1},
};
}  // namespace

void TimelineBuiltins_Register() { Gfx_AddBuiltins(kTimelines); }
