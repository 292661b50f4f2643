#include "core/ErrorReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Console.h"
#include "core/ErrStreamConsole.h"
#include "core/Error.h"

namespace {

void DefaultRequestGameEnd() {}

[[noreturn]] void DefaultExitProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

ErrorHooks s_Hooks = {ErrorReport_Default, DefaultRequestGameEnd, DefaultExitProcess};

void WriteRule(tagIConsole* out, char c) {
    char line[ERROR_REPORT_RULE_WIDTH + 2];
    std::memset(line, c, ERROR_REPORT_RULE_WIDTH);
    line[ERROR_REPORT_RULE_WIDTH] = '\n';
    line[ERROR_REPORT_RULE_WIDTH + 1] = '\0';
    out->Output("%s", line);
}

}  // namespace

void Error_SetHooks(const ErrorHooks* hooks) {
    s_Hooks.reportError = hooks && hooks->reportError ? hooks->reportError : ErrorReport_Default;
    s_Hooks.requestGameEnd = hooks && hooks->requestGameEnd ? hooks->requestGameEnd : DefaultRequestGameEnd;
    s_Hooks.exitProcess = hooks && hooks->exitProcess ? hooks->exitProcess : DefaultExitProcess;
}

const ErrorHooks* Error_GetHooks() { return &s_Hooks; }

void ErrorReport_WriteCallStack(tagIConsole* out) {
    WriteRule(out, '-');
    for (const StackTraceRecord* r = g_StackTraceHead; r; r = r->previous) {
        const char* name = r->name ? r->name : "";
        if (r->line < 0)
            out->Output("called from - %s\n", name);
        else
            out->Output("called from - %s (line %d)\n", name, r->line);
    }
}

void ErrorReport_WriteFrame(tagIConsole* out, const char* head, const char* codeLine, const char* callStack) {
    WriteRule(out, '#');
    out->Output("%s\n", head);
    if (codeLine) out->Output("%s", codeLine);
    WriteRule(out, '#');
    if (callStack) out->Output("%s", callStack);
}

void ErrorReport_Default(const char* message, bool abort) {
    TErrStreamConsole callStack;
    ErrorReport_WriteCallStack(&callStack);
    TErrStreamConsole head;
    head.Output("%sERROR\n\n\n%s", abort ? "FATAL " : "", message);
    TErrStreamConsole report;
    ErrorReport_WriteFrame(&report, head.text, nullptr, callStack.text);
    std::fputs(report.text, stderr);
    if (!g_ErrorsCaught) g_DebugConsole->Output("ERROR!!! :: %s\n", report.text);
}
