#include "files/IoHooks.h"

#include "core/RValue.h"
#include "vm/Constants.h"
#include "vm/Services.h"

namespace {
void DefaultProcessMessages() {}
bool DefaultLookupConstant(const char* name, double* value) {
    const RValue* v = Constant_Lookup(name);
    if (!v) return false;
    *value = Value_Kind(v) == VALUE_REAL ? v->real : 0;
    return true;
}
void DefaultPostAsyncEvent(const IoAsyncEntry*, int, int) {}
void DefaultWindowToGui(float m[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}
bool DefaultWindowActive() {
    return true;
}
uint64_t DefaultFeatureMask() {
    return ~0ull;
}
}  // namespace

void (*g_IoReportError)(const char*, bool) = Vm_ReportError;
void (*g_IoProcessMessages)() = DefaultProcessMessages;
bool (*g_IoLookupConstant)(const char*, double*) = DefaultLookupConstant;
void (*g_IoPostAsyncEvent)(const IoAsyncEntry*, int, int) = DefaultPostAsyncEvent;
void (*g_IoGetWindowToGui)(float m[4][4]) = DefaultWindowToGui;
bool (*g_IoWindowActive)() = DefaultWindowActive;
uint64_t (*g_IoFeatureMask)() = DefaultFeatureMask;
