#include "core/ErrStreamConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Memory.h"

namespace {
// One formatting buffer for every instance: reports are built on the main
// thread only, one at a time.
char s_FormatBuffer[16384];
}  // namespace

TErrStreamConsole::TErrStreamConsole() : capacity(INITIAL_CAPACITY) {
    text = static_cast<char*>(Memory_Alloc(capacity, "Files/Code/VM_Exec", 516, false));
    text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { Memory_Free(text); }

void TErrStreamConsole::Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(s_FormatBuffer, sizeof s_FormatBuffer, format, args);
    va_end(args);
    if (n < 0) return;
    if (n >= static_cast<int>(sizeof s_FormatBuffer)) n = sizeof s_FormatBuffer - 1;
    const size_t used = std::strlen(text);
    if (used + static_cast<uint32_t>(n) + 2 >= capacity) {
        capacity += static_cast<uint32_t>(n) + 1024;
        text = static_cast<char*>(Memory_Realloc(text, capacity, "Files/Code/VM_Exec", 531));
    }
    std::memcpy(text + used, s_FormatBuffer, static_cast<size_t>(n));
    text[used + static_cast<size_t>(n)] = '\0';
}
