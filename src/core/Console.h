// Debug and error consoles. Every console implements tagIConsole; the
// runtime keeps two TConsoles for the whole run (debug and output) and a
// silent DummyConsole for start-up.
#pragma once

#include <cstdarg>

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    virtual bool Ready(void* a, void* b) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// The consoles the runtime writes to. They are never null once the global
// objects exist.
extern tagIConsole* g_DebugConsole;   // "-debugoutput"
extern tagIConsole* g_OutputConsole;  // "-output"
