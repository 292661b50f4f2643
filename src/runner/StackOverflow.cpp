#include "runner/StackOverflow.h"

#include <cstdio>

#include "core/Error.h"
#include "core/ErrorReport.h"
#include "platform/StackGuard.h"
#include "runner/CommandLine.h"
#include "runner/RunnerErrors.h"
#include "vm/Interpreter.h"

namespace {

// The code the overflow happened in: the byte-code frame's when one runs,
// else the newest compiled script or event on the stack trace.
const char* RunningCodeName() {
    const VMFrame* frame = Code_CurrentFrame();
    const char* name = frame ? frame->scriptName : nullptr;
    if (!name && g_StackTraceHead) name = g_StackTraceHead->name;
    return name ? name : "";
}

}  // namespace

void Runner_ReportStackOverflow() {
    char text[1024];
    if (g_CommandLine.headless) {
        // The report only: the guard ends the process itself, so nothing
        // unwinds the overflowed stack.
        std::snprintf(text, sizeof text, "Stack overflow detected - %s", RunningCodeName());
        Error_GetHooks()->reportError(text, true);
        return;
    }
    std::snprintf(text, sizeof text, "Stack overflow...\n\n%s", RunningCodeName());
    g_RunnerDialogs.showMessage(text);
}

void Runner_InstallStackOverflowGuard() { Platform_InstallStackOverflowGuard(Runner_ReportStackOverflow); }
