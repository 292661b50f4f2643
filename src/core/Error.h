// Runtime errors and the script stack trace.
//
// A script runtime error is fatal: Error_Runtime formats the message, hands
// it to the runner's report with the stack trace and ends the process with
// exit code 1. It returns to its caller in two cases only: while errors are
// caught (the debugger evaluating a watch expression; the pending-error flag
// then records that something failed), and while a game launched by another
// game runs (the game then ends in an orderly way at the end of the frame).
// Every caller must therefore finish with its documented fallback.
#pragma once

#include <cstdint>

// One record per running compiled script or event, innermost at the head.
struct StackTraceRecord {
    StackTraceRecord* previous;
    const char* name;  // script, event or built-in name
    int32_t line;      // source line now executing; negative when none
};

extern StackTraceRecord* g_StackTraceHead;

// Set while errors must not end the game (watch evaluation).
extern bool g_ErrorsCaught;
// Set by the reporters when an error happened while errors were caught (the
// byte-code reporter sets it on every error).
extern bool g_ErrorPending;
// Set while the running game was launched by another game: a fatal error then
// ends this game instead of the process.
extern bool g_RunGameChanged;

// Reports a fatal runtime error: formats into 1024 bytes (longer messages are
// cut to 1023), hands it to the runner's report with the stack trace and ends
// the process with exit code 1.
void Error_Runtime(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The byte-code interpreter's reporter: sets the pending-error flag on every
// call; while errors are caught it also ends the frame's run (pc to the end
// of its code, no nested calls) and returns; a fatal end exits with -1.
struct VMFrame;
void Error_RuntimeVM(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void StackTrace_Push(StackTraceRecord* record, const char* name, int32_t line) {
    record->previous = g_StackTraceHead;
    record->name = name;
    record->line = line;
    g_StackTraceHead = record;
}
inline void StackTrace_Pop(StackTraceRecord* record) { g_StackTraceHead = record->previous; }

// Pushes for the lifetime of the scope, so that a frame left by an exception
// restores the head too.
class StackTraceScope {
public:
    StackTraceScope(const char* name, int32_t line) { StackTrace_Push(&record_, name, line); }
    ~StackTraceScope() { StackTrace_Pop(&record_); }
    void SetLine(int32_t line) { record_.line = line; }
    StackTraceScope(const StackTraceScope&) = delete;
    StackTraceScope& operator=(const StackTraceScope&) = delete;

private:
    StackTraceRecord record_;
};
