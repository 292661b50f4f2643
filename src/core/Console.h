// Debug and error consoles. Every console implements tagIConsole. Three
// process-wide consoles exist: the trace console (start-up steps and
// internal traces; silent until "-debugoutput" turns it on), the debug
// console (warnings and soft errors) and the output console (error lines,
// show_debug_message, memory totals). The two TConsoles differ only in the
// log file they append to.
#pragma once

#include <cstdarg>
#include <cstdint>

class tagIConsole {
public:
    constexpr tagIConsole() = default;
    virtual ~tagIConsole() = default;
    virtual bool Ready(void* a, void* b) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Formats into 4096 bytes; prints to standard output unless silenced, hands
// the text to the debugger link when one is active and appends it to the log
// file of its kind (the "-debugoutput" file when debugFile is set, else the
// "-output" file). Log files are opened and closed for every message, so
// their contents survive a crash.
class TConsole final : public tagIConsole {
public:
    constexpr explicit TConsole(bool debugFile) : debugFile(debugFile ? 1 : 0) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    uint8_t debugFile;
};

class DummyConsole final : public tagIConsole {
public:
    constexpr DummyConsole() = default;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {}
};

// Never null; usable from the first instruction of the process to its end.
extern tagIConsole* g_TraceConsole;
extern tagIConsole* g_DebugConsole;   // appends to the "-debugoutput" file
extern tagIConsole* g_OutputConsole;  // appends to the "-output" file

// Settings of the command line and the game. A null path names no file.
void Console_SetOutputFile(const char* path);       // "-output"
void Console_SetDebugOutputFile(const char* path);  // "-debugoutput"
void Console_EnableTrace();                         // "-debugoutput": the trace console prints as the debug console does
void Console_SetSilent(bool silent);                // "-headless": nothing goes to standard output
// Version-2 projects print the bounded text with line-break pairs (CR LF and
// LF CR) folded into one line feed instead of the raw formatted text.
void Console_SetVersion2(bool version2);

// Receives every message while the debugger link is connected; null when
// there is no link.
using ConsoleLinkFn = void (*)(const char* text);
void Console_SetDebuggerLink(ConsoleLinkFn link);

// Frees the log-file names; the consoles stay usable and write to standard
// output only. Run by the global objects' teardown.
void Console_TearDown();
