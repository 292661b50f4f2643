// Raising input events on the instances that handle them.
#pragma once

#include <cstdint>
#include <functional>

class CInstance;

// Whether any object handles (kind, sub-kind).
bool IoEvent_AnyHandler(int32_t kind, int32_t subKind);

// Visits every live instance of the objects that handle (kind, sub-kind),
// in the order of the event list, as one pass: an instance created by the
// visit itself is not visited.
void IoEvent_ForHandlers(int32_t kind, int32_t subKind, const std::function<void(CInstance*)>& visit);

// Performs (kind, sub-kind) so on each, every instance its own other.
void IoEvent_PerformForHandlers(int32_t kind, int32_t subKind);
