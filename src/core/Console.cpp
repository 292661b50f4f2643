// Provisional consoles: both print to standard output. Replaced by the
// runtime's TConsole and DummyConsole.
#include "core/Console.h"

#include <cstdio>

namespace {
class StdoutConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        std::vprintf(format, args);
        va_end(args);
    }
};
StdoutConsole s_Console;
}  // namespace

tagIConsole* g_DebugConsole = &s_Console;
tagIConsole* g_OutputConsole = &s_Console;
