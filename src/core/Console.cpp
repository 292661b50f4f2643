#include "core/Console.h"

#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/Memory.h"

namespace {

// The consoles are never destroyed: code that runs during process exit (other
// teardowns, the memory manager's reports) may still print.
template <typename T>
union Immortal {
    T object;
    template <typename... A>
    constexpr explicit Immortal(A... args) : object(args...) {}
    ~Immortal() {}
};

constinit Immortal<DummyConsole> s_StartUpConsole;
constinit Immortal<TConsole> s_DebugConsole(true);
constinit Immortal<TConsole> s_OutputConsole(false);

// Writes like the debug console, without standard output.
class DebugLogConsole final : public tagIConsole {
public:
    constexpr DebugLogConsole() = default;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
};
constinit Immortal<DebugLogConsole> s_DebugLogConsole;

char* s_OutputFile = nullptr;
char* s_DebugFile = nullptr;
bool s_Silent = false;
bool s_Version2 = false;
ConsoleLinkFn s_Link = nullptr;

void SetPath(char** slot, const char* path) {
    Memory_Free(*slot);
    *slot = nullptr;
    if (!path) return;
    const size_t n = std::strlen(path) + 1;
    *slot = static_cast<char*>(Memory_Alloc(n, __FILE__, __LINE__, false));
    std::memcpy(*slot, path, n);
}

void AppendToFile(const char* path, const char* text) {
    if (FILE* f = std::fopen(path, "a+")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

// CR LF and LF CR each become one LF; a lone CR stays.
void PrintFolded(const char* text) {
    char folded[4096];
    size_t n = 0;
    for (const char* c = text; *c; ++c) {
        if ((c[0] == '\r' && c[1] == '\n') || (c[0] == '\n' && c[1] == '\r')) {
            folded[n++] = '\n';
            ++c;
        } else {
            folded[n++] = *c;
        }
    }
    folded[n] = '\0';
    std::fputs(folded, stdout);
}

void Emit(bool debugFile, bool print, const char* format, va_list args) {
    if (print && !s_Version2) {
        va_list copy;
        va_copy(copy, args);
        std::vprintf(format, copy);
        va_end(copy);
    }
    char text[4096];
    std::vsnprintf(text, sizeof text, format, args);

    if (s_Link) s_Link(text);
    if (const char* file = debugFile ? s_DebugFile : s_OutputFile) AppendToFile(file, text);
    if (print && s_Version2) PrintFolded(text);
    if (print) std::fflush(stdout);
}

void DebugLogConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    Emit(true, false, format, args);
    va_end(args);
}
}  // namespace

tagIConsole* g_TraceConsole = &s_StartUpConsole.object;
tagIConsole* g_DebugConsole = &s_DebugConsole.object;
tagIConsole* g_OutputConsole = &s_OutputConsole.object;
tagIConsole* g_DebugLogConsole = &s_DebugLogConsole.object;

void TConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    Emit(debugFile != 0, !s_Silent, format, args);
    va_end(args);
}

void Console_SetOutputFile(const char* path) { SetPath(&s_OutputFile, path); }
void Console_SetDebugOutputFile(const char* path) { SetPath(&s_DebugFile, path); }
void Console_EnableTrace() { g_TraceConsole = &s_DebugConsole.object; }
void Console_SetSilent(bool silent) { s_Silent = silent; }
void Console_SetVersion2(bool version2) { s_Version2 = version2; }
void Console_SetDebuggerLink(ConsoleLinkFn link) { s_Link = link; }

void Console_TearDown() {
    SetPath(&s_OutputFile, nullptr);
    SetPath(&s_DebugFile, nullptr);
}
