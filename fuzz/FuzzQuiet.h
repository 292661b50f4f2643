// The start of a fuzz target whose reader prints warnings: the runtime's
// globals, and both consoles silenced. A runtime error is still not
// expected and ends the run.
#pragma once

#include "core/Console.h"
#include "core/Globals.h"

inline void Fuzz_StartQuietly() {
    Globals_StartUp();
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_OutputConsole = &quiet;
}
