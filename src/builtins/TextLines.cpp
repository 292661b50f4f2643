#include "builtins/TextLines.h"

#include <cstring>

#include "core/Memory.h"

int32_t String_CountLines(const char* text) {
    if (!text) return 0;
    int32_t n = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '\r' || (*p == '\n' && (p == text || p[-1] != '\r'))) ++n;
    return n;
}

char** String_SplitLines(char* text, int32_t n) {
    if (n <= 0 || !text || !*text) return nullptr;
    auto** lines = static_cast<char**>(
        Memory_Alloc(uint64_t(n) * sizeof(char*), "Files/Support/Support_Various", 236, true));
    std::memset(lines, 0, size_t(n) * sizeof(char*));
    int32_t line = 0;
    bool atStart = true;
    for (char* p = text; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') *p++ = '\0';
            *p = '\0';
            ++line;
            atStart = true;
        } else if (atStart) {
            if (line < n) lines[line] = p;
            atStart = false;
        }
    }
    return lines;
}
