#include "vm/DebugTags.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "vm/Room.h"

bool g_DebugTagsOn = false;

namespace {
DebugTag* s_Tags = nullptr;
int32_t s_Count = 0;
int32_t s_Capacity = 0;
bool s_Warned = false;
}  // namespace

void Debug_AddTag(int32_t category, const char* format, ...) {
    if (s_Count >= DEBUG_TAGS_PER_FRAME) {
        if (!s_Warned) {
            s_Warned = true;
            g_OutputConsole->Output(
                "Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                DEBUG_TAGS_PER_FRAME);
        }
        return;
    }
    if (s_Count + 1 >= s_Capacity) {
        const int32_t capacity = s_Capacity ? s_Capacity * 2 : 64;
        auto* grown = static_cast<DebugTag*>(MEMORY_ALLOC(sizeof(DebugTag) * static_cast<uint32_t>(capacity), false));
        if (s_Count) std::memcpy(grown, s_Tags, sizeof(DebugTag) * static_cast<size_t>(s_Count));
        Memory_Free(s_Tags);
        s_Tags = grown;
        s_Capacity = capacity;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(n), false));
    std::memcpy(copy, text, n);
    s_Tags[s_Count++] = DebugTag{category, copy};
}

void Game_Restart() {
    g_PendingRoom = -200;
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_GAME, "Game restarted");
}

int32_t Debug_TagCount() { return s_Count; }
const DebugTag* Debug_Tags() { return s_Tags; }

void Debug_ClearTags() {
    for (int32_t i = 0; i < s_Count; ++i) Memory_Free(s_Tags[i].text);
    s_Count = 0;
    s_Warned = false;
}
