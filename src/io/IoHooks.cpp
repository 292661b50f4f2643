#include "io/IoHooks.h"

#include <chrono>

#include "core/Console.h"

namespace {
void DefaultReportError(const char* message, bool fatal) {
    g_DebugConsole->Output("%s%s\n", fatal ? "FATAL: " : "", message);
}
void DefaultProcessMessages() {}
bool DefaultLookupConstant(const char*, double*) { return false; }
void DefaultPostAsyncEvent(const IoAsyncEntry*, int, int) {}
void DefaultWindowToGui(float m[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}
uint64_t DefaultMicroseconds() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count());
}
}  // namespace

void (*g_IoReportError)(const char*, bool) = DefaultReportError;
void (*g_IoProcessMessages)() = DefaultProcessMessages;
bool (*g_IoLookupConstant)(const char*, double*) = DefaultLookupConstant;
void (*g_IoPostAsyncEvent)(const IoAsyncEntry*, int, int) = DefaultPostAsyncEvent;
void (*g_IoGetWindowToGui)(float m[4][4]) = DefaultWindowToGui;
uint64_t (*g_IoMicroseconds)() = DefaultMicroseconds;

namespace {
bool DefaultWindowActive() { return true; }
uint64_t DefaultFeatureMask() { return ~0ull; }
}  // namespace
bool (*g_IoWindowActive)() = DefaultWindowActive;
uint64_t (*g_IoFeatureMask)() = DefaultFeatureMask;
