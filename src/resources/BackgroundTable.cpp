#include "resources/BackgroundTable.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Console.h"
#include "core/Memory.h"
#include "resources/Background.h"
#include "resources/ResourceChunks.h"
#include "resources/ResourceDownloads.h"
#include "runner/ChunkDispatch.h"
#include "resources/ResourceFiles.h"

namespace {
constexpr const char* TABLE_FILE = "Files/Background/Background_Main";

struct BackgroundTable {
    int32_t count = 0;
    CBackground** backgrounds = nullptr;
    char** names = nullptr;
} s_Backgrounds;

int32_t Append() {
    int32_t index = s_Backgrounds.count;
    uint32_t n = static_cast<uint32_t>(index + 1);
    s_Backgrounds.backgrounds = static_cast<CBackground**>(
        Memory_Realloc(s_Backgrounds.backgrounds, n * sizeof(CBackground*), TABLE_FILE, __LINE__));
    s_Backgrounds.names =
        static_cast<char**>(Memory_Realloc(s_Backgrounds.names, n * sizeof(char*), TABLE_FILE, __LINE__));
    char name[256];
    std::snprintf(name, sizeof(name), "__newbackground%d", index);
    s_Backgrounds.names[index] = Resources_CopyName(name, TABLE_FILE);
    s_Backgrounds.backgrounds[index] = new CBackground();
    s_Backgrounds.count = index + 1;
    return index;
}

void DropLast() {
    int32_t index = --s_Backgrounds.count;
    delete s_Backgrounds.backgrounds[index];
    Memory_Free(s_Backgrounds.names[index]);
}
}  // namespace

int32_t Background_GetCount() { return s_Backgrounds.count; }

bool Background_Exists(int32_t index) {
    return index >= 0 && index < s_Backgrounds.count && s_Backgrounds.backgrounds[index];
}

CBackground* Background_GetByIndex(int32_t index) {
    return index >= 0 && index < s_Backgrounds.count ? s_Backgrounds.backgrounds[index] : nullptr;
}

const char* Background_GetName(int32_t index) {
    return Background_Exists(index) ? s_Backgrounds.names[index] : "<undefined>";
}

int32_t Background_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < s_Backgrounds.count; ++i)
        if (s_Backgrounds.backgrounds[i] && std::strcmp(s_Backgrounds.names[i], name) == 0) return i;
    return -1;
}

int32_t Background_AddNew() { return Append(); }

int32_t Background_Duplicate(int32_t index) {
    if (!Background_Exists(index)) return -1;
    int32_t copy = Append();
    CBackground* b = s_Backgrounds.backgrounds[copy];
    b->Assign(s_Backgrounds.backgrounds[index]);
    b->RecreateTexture();
    if (b->bitmap) b->MakeEntry();
    return copy;
}

bool Background_Assign(int32_t target, int32_t source) {
    if (!Background_Exists(source) || target < 0 || target >= s_Backgrounds.count) return false;
    if (target == source) return true;
    if (!s_Backgrounds.backgrounds[target]) s_Backgrounds.backgrounds[target] = new CBackground();
    s_Backgrounds.backgrounds[target]->Assign(s_Backgrounds.backgrounds[source]);
    return true;
}

bool Background_DeleteIndex(int32_t index) {
    if (!Background_Exists(index)) return false;
    delete s_Backgrounds.backgrounds[index];
    Memory_Free(s_Backgrounds.names[index]);
    s_Backgrounds.backgrounds[index] = nullptr;
    s_Backgrounds.names[index] = nullptr;
    return true;
}

int32_t Background_AddFromFile(const char* path, bool flag1, bool flag2, bool flag3) {
    if (!path) return -1;
    if (Resource_IsUrl(path)) {
        const int32_t index = Append();
        Resource_StartDownload(false, path, {index, 1, 0, 0, flag1, flag2, flag3, false});
        return index;
    }
    int32_t size = 0;
    uint8_t* probe = Resource_LoadFile(path, &size);
    if (!probe) return -1;
    Memory_Free(probe);
    int32_t index = Append();
    if (!s_Backgrounds.backgrounds[index]->LoadFromFile(path, flag1, flag2, flag3, !flag1)) {
        DropLast();
        return -1;
    }
    return index;
}

bool Background_ReplaceFromFile(int32_t index, const char* path, bool flag1, bool flag2, bool flag3) {
    if (index < 0 || index >= s_Backgrounds.count || !path || Resource_IsUrl(path)) return false;
    int32_t size = 0;
    uint8_t* probe = Resource_LoadFile(path, &size);
    if (!probe) return false;
    Memory_Free(probe);
    if (!s_Backgrounds.backgrounds[index]) s_Backgrounds.backgrounds[index] = new CBackground();
    if (!s_Backgrounds.names[index]) {
        char name[256];
        std::snprintf(name, sizeof(name), "__newbackground%d", index);
        s_Backgrounds.names[index] = Resources_CopyName(name, TABLE_FILE);
    }
    return s_Backgrounds.backgrounds[index]->LoadFromFile(path, flag1, flag2, flag3, !flag1);
}

int32_t Background_AddAlphaFromFile(const char* path, bool flag) {
    if (!path || Resource_IsUrl(path)) return -1;
    int32_t size = 0;
    uint8_t* probe = Resource_LoadFile(path, &size);
    if (!probe) return -1;
    Memory_Free(probe);
    int32_t index = Append();
    s_Backgrounds.backgrounds[index]->LoadFromFile(path, true, false, flag, true);
    return index;
}

bool Background_ReplaceAlphaFromFile(int32_t index, const char* path, bool flag) {
    if (!Background_Exists(index) || !path || Resource_IsUrl(path)) return false;
    return s_Backgrounds.backgrounds[index]->LoadFromFile(path, true, false, flag, true);
}

void Background_InitTextures() {
    for (int32_t i = 0; i < s_Backgrounds.count; ++i)
        if (CBackground* b = s_Backgrounds.backgrounds[i]) {
            b->RecreateTexture();
            if (b->bitmap) b->MakeEntry();
        }
}

void Background_FreeTable() {
    for (int32_t i = 0; i < s_Backgrounds.count; ++i) {
        delete s_Backgrounds.backgrounds[i];
        Memory_Free(s_Backgrounds.names[i]);
    }
    Memory_Free(s_Backgrounds.backgrounds);
    Memory_Free(s_Backgrounds.names);
    s_Backgrounds = BackgroundTable{};
}

bool Background_ReadChunk(const ChunkBody& chunk) {
    const DataReader d = chunk.Reader();
    uint32_t count = d.U32(chunk.body, "background count");
    d.Need(chunk.body + 4ull, count * 4ull, "background list");
    Background_FreeTable();
    s_Backgrounds.backgrounds = static_cast<CBackground**>(Memory_Alloc(uint64_t(count) * 8 + 8, TABLE_FILE, __LINE__, true));
    s_Backgrounds.names = static_cast<char**>(Memory_Alloc(uint64_t(count) * 8 + 8, TABLE_FILE, __LINE__, true));
    s_Backgrounds.count = static_cast<int32_t>(count);
    const bool version2 = Resources_Version2();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = d.U32(chunk.body + 4 + 4 * i, "background record offset");
        if (at == 0) continue;
        auto b = std::make_unique<CBackground>();
        b->LoadFromChunk(d, at, version2);
        const char* name = d.Text(d.U32(at, "background name"), "background name");
        s_Backgrounds.names[i] = Resources_CopyName(name, TABLE_FILE);
        s_Backgrounds.backgrounds[i] = b.release();
    }
    return true;
}
