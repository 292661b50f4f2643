// Runtime errors and the script stack trace.
#pragma once

#include <cstdint>

// One record per running compiled script or event, innermost at the head.
struct StackTraceRecord {
    StackTraceRecord* previous;
    const char* name;  // script, event or built-in name
    int32_t line;      // source line now executing; negative when none
};

extern StackTraceRecord* g_StackTraceHead;

// Reports a fatal runtime error: formats into 1024 bytes, hands it to the
// runner's report with the stack trace and ends the game. Returns only when
// errors are caught or a game change is in effect; callers then finish with
// their documented fallback.
void Error_Runtime(const char* format, ...) __attribute__((format(printf, 1, 2)));

void StackTrace_Pop(StackTraceRecord* record);
