#include "core/Error.h"

#include <cstdarg>
#include <cstdio>

#include "core/ErrorReport.h"
#include "core/VMFrame.h"

StackTraceRecord* g_StackTraceHead = nullptr;
bool g_ErrorsCaught = false;
bool g_ErrorPending = false;
bool g_RunGameChanged = false;

namespace {

constexpr int MESSAGE_BYTES = 1024;

// Steps shared by both reporters once the caught case is handled.
void FormatAndReport(int exitCode, const char* format, va_list args) {
    char message[MESSAGE_BYTES];
    std::vsnprintf(message, sizeof message, format, args);
    if (g_ErrorsCaught) return;
    const ErrorHooks* hooks = Error_GetHooks();
    hooks->reportError(message, true);
    if (g_RunGameChanged) {
        hooks->requestGameEnd();
        return;
    }
    hooks->exitProcess(exitCode);
}

}  // namespace

void Error_Runtime(const char* format, ...) {
    if (g_ErrorsCaught) {
        g_ErrorPending = true;
        return;
    }
    va_list args;
    va_start(args, format);
    FormatAndReport(1, format, args);
    va_end(args);
}

void Error_RuntimeVM(VMFrame* frame, const char* format, ...) {
    g_ErrorPending = true;
    // The run ends after the handler that reported, whether errors are
    // caught or the report returns because only a launched game ends. The
    // plain dispatch loop follows nextIndex, not pc, so both move to the end
    // of the code, as a return from the top level does.
    if (frame) {
        frame->pc = frame->codeSize;
        frame->nextIndex = frame->wordIndexTable ? frame->wordIndexTable[frame->codeSize / 4] : 0;
        frame->callDepth = 0;
        frame->errorStop = 1;
    }
    if (g_ErrorsCaught) return;
    va_list args;
    va_start(args, format);
    FormatAndReport(-1, format, args);
    va_end(args);
}
