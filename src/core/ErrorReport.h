// What a fatal runtime error asks of the runner, and the report layout.
//
// The runner owns the error display: it installs its report (the error
// dialog, the last error text, the stop request), its orderly game end and
// its process end here when it starts. Until then the defaults print the
// report on the standard error stream and the debug console and end the
// process with the reporter's exit code.
#pragma once

class tagIConsole;

struct ErrorHooks {
    // Builds and shows the report of `message`; abort marks a fatal error.
    void (*reportError)(const char* message, bool abort);
    // Ends the running game at the end of the frame (a game change is in
    // effect); returns at once.
    void (*requestGameEnd)();
    // Ends the process; must not return.
    void (*exitProcess)(int code);
};

// Installs the hooks; a null member (or a null table) restores its default.
void Error_SetHooks(const ErrorHooks* hooks);
const ErrorHooks* Error_GetHooks();

// Layout pieces of the report, shared with the runner's own report.
constexpr int ERROR_REPORT_RULE_WIDTH = 92;

// A line of 92 '-', then one line per stack-trace record from the innermost
// outwards: "called from - %s (line %d)\n", or "called from - %s\n" when the
// record has no line.
void ErrorReport_WriteCallStack(tagIConsole* out);

// A line of 92 '#', the head text and a newline, `codeLine` when given (the
// " at <script> (line n) - <text>\n" of a running code object), another line
// of 92 '#', then the call-stack text.
void ErrorReport_WriteFrame(tagIConsole* out, const char* head, const char* codeLine, const char* callStack);

// The default report: "FATAL " when aborting, "ERROR", the message, framed,
// with the call stack; printed on standard error, then
// "ERROR!!! :: %s\n" on the debug console unless errors are caught.
void ErrorReport_Default(const char* message, bool abort);
