#include "resources/FontTable.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Memory.h"
#include "resources/Font.h"
#include "resources/FontFile.h"
#include "resources/ResourceChunks.h"
#include "runner/ChunkDispatch.h"
#include "runner/ChunkDispatch.h"

namespace {
constexpr const char* TABLE_FILE = "Files/Font/Font_Main";

struct FontTable {
    int32_t count = 0;
    int32_t capacity = 0;
    CFontTS** fonts = nullptr;
    char** names = nullptr;
} s_Fonts;

void Reserve(int32_t wanted) {
    if (wanted <= s_Fonts.capacity) return;
    int32_t capacity = s_Fonts.capacity;
    while (capacity < wanted) capacity += 5;
    s_Fonts.fonts = static_cast<CFontTS**>(
        Memory_Realloc(s_Fonts.fonts, capacity * sizeof(CFontTS*), TABLE_FILE, __LINE__));
    s_Fonts.names = static_cast<char**>(
        Memory_Realloc(s_Fonts.names, capacity * sizeof(char*), TABLE_FILE, __LINE__));
    for (int32_t i = s_Fonts.capacity; i < capacity; ++i) {
        s_Fonts.fonts[i] = nullptr;
        s_Fonts.names[i] = nullptr;
    }
    s_Fonts.capacity = capacity;
}
}  // namespace

int32_t Font_GetCount() { return s_Fonts.count; }

bool Font_Exists(int32_t index) { return index >= 0 && index < s_Fonts.count && s_Fonts.fonts[index]; }

CFontTS* Font_GetByIndex(int32_t index) { return index >= 0 && index < s_Fonts.count ? s_Fonts.fonts[index] : nullptr; }

const char* Font_GetName(int32_t index) { return Font_Exists(index) ? s_Fonts.names[index] : "<undefined>"; }

int32_t Font_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < s_Fonts.count; ++i)
        if (s_Fonts.fonts[i] && std::strcmp(s_Fonts.names[i], name) == 0) return i;
    return -1;
}

int32_t Font_Add(CFontTS* font) {
    Reserve(s_Fonts.count + 1);
    int32_t index = s_Fonts.count++;
    char name[256];
    std::snprintf(name, sizeof(name), "__newfont%d", index);
    s_Fonts.names[index] = Resources_CopyName(name, TABLE_FILE);
    s_Fonts.fonts[index] = font;
    return index;
}

bool Font_Replace(int32_t index, CFontTS* font) {
    if (index < 0 || index >= s_Fonts.count) return false;
    delete s_Fonts.fonts[index];
    s_Fonts.fonts[index] = font;
    if (!s_Fonts.names[index]) {
        char name[256];
        std::snprintf(name, sizeof(name), "__newfont%d", index);
        s_Fonts.names[index] = Resources_CopyName(name, TABLE_FILE);
    }
    return true;
}

bool Font_Delete(int32_t index) {
    if (!Font_Exists(index)) return false;
    delete s_Fonts.fonts[index];
    Memory_Free(s_Fonts.names[index]);
    s_Fonts.fonts[index] = nullptr;
    s_Fonts.names[index] = nullptr;
    return true;
}

void Font_FreeTable() {
    Font_FreeTypeLibrary();
    for (int32_t i = 0; i < s_Fonts.count; ++i) {
        delete s_Fonts.fonts[i];
        Memory_Free(s_Fonts.names[i]);
    }
    Memory_Free(s_Fonts.fonts);
    Memory_Free(s_Fonts.names);
    s_Fonts = FontTable{};
}

void Font_InitTextures() {
    for (int32_t i = 0; i < s_Fonts.count; ++i)
        if (s_Fonts.fonts[i]) s_Fonts.fonts[i]->InitTexture();
}

bool Font_ReadChunk(const ChunkBody& chunk) {
    const DataReader d = chunk.Reader();
    uint32_t count = d.U32(chunk.body, "font count");
    d.Need(chunk.body + 4ull, count * 4ull, "font list");
    Font_FreeTable();
    Reserve(static_cast<int32_t>(count));
    s_Fonts.count = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = d.U32(chunk.body + 4 + 4 * i, "font record offset");
        if (at == 0) continue;
        auto font = std::make_unique<CFontTS>();
        font->LoadFromChunk(d, at);
        const char* name = d.Text(d.U32(at, "font name"), "font name");
        s_Fonts.names[i] = Resources_CopyName(name, TABLE_FILE);
        s_Fonts.fonts[i] = font.release();
    }
    return true;
}
