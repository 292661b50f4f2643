// Source lines of byte code: the debug table maps byte-code offsets to
// positions in the code's source text, which error reports and the
// debugger's step command turn into line numbers (honouring "#line"
// directives) and line texts.
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"
#include "vm/Code.h"
#include "vm/Interpreter.h"

const DebugTableEntry* Code_FindDebugEntry(const VMBuffer* table, int32_t offset) {
    if (!table || !table->bytes) return nullptr;
    const auto* entries = reinterpret_cast<const DebugTableEntry*>(table->bytes);
    const int32_t count = table->size / static_cast<int32_t>(sizeof(DebugTableEntry));
    const DebugTableEntry* found = nullptr;
    for (int32_t i = 0; i < count && entries[i].offset <= offset; ++i) found = &entries[i];
    return found;
}

int32_t Code_GetSourceLine(const DebugTableEntry* entry, const char* sourceText, char** name) {
    if (!entry || !sourceText) return -1;
    const int32_t n = static_cast<int32_t>(std::strlen(sourceText));
    int32_t at = entry->position;
    if (at < 0 || n == 0) return -1;
    if (at >= n) at = n - 1;
    int32_t count = 0;
    for (;;) {
        // A newline that opens a directive ends the walk uncounted, so the
        // line after the directive is the directive's number.
        if (sourceText[at] == '\n') {
            if (std::strncmp(sourceText + at + 1, "#line ", 6) != 0) {
                ++count;
            } else {
                const char* p = sourceText + at + 7;
                const char* nameStart = p;
                while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
                const char* nameEnd = p;
                while (*p == ' ' || *p == '\t') ++p;
                const int32_t number = std::atoi(p);
                if (name) {
                    const size_t len = static_cast<size_t>(nameEnd - nameStart);
                    auto* copy = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(len) + 1, false));
                    std::memcpy(copy, nameStart, len);
                    copy[len] = 0;
                    *name = copy;
                }
                return number + count - 1;
            }
        }
        if (at == 0) break;
        // One UTF-8 character back: continuation bytes are skipped.
        do {
            --at;
        } while (at > 0 && (static_cast<unsigned char>(sourceText[at]) & 0xC0) == 0x80);
    }
    return count + 1;
}

const char* Code_GetSourceLineText(const DebugTableEntry* entry, const char* sourceText) {
    static char s_Line[260];
    if (!entry || !sourceText) return "<unknown source line>";
    // The position counts characters here.
    int32_t characters = 0;
    for (const char* p = sourceText; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++characters;
    int32_t position = entry->position;
    if (position >= characters) position = characters - 1;
    const char* p = sourceText;
    const char* lineStart = sourceText;
    for (int32_t i = 0; i < position && *p; ++i) {
        const char c = *p;
        do {
            ++p;
        } while (*p && (static_cast<unsigned char>(*p) & 0xC0) == 0x80);
        if (c == '\n') lineStart = p;
    }
    size_t w = 0;
    for (const char* q = lineStart; *q && *q != '\n' && w < 255;) {
        const char* next = q + 1;
        while (*next && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
        std::memcpy(s_Line + w, q, static_cast<size_t>(next - q));
        w += static_cast<size_t>(next - q);
        q = next;
    }
    s_Line[w] = 0;
    return s_Line;
}
