#include "resources/SpriteTable.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/OpenHashMap.h"
#include "gfx/TextureRegistry.h"
#include "files/FileLocations.h"
#include "resources/ResourceChunks.h"
#include "resources/ResourceDownloads.h"
#include "runner/ChunkDispatch.h"
#include "resources/ResourceFiles.h"
#include "resources/Sprite.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr const char* TABLE_FILE = "Files/Sprite/Sprite_Main";

struct SpriteTable {
    int32_t count = 0;
    CSprite** sprites = nullptr;
    char** names = nullptr;
    OpenHashMap<const char*, int32_t> byName;
} s_Sprites;

void MapInsert(int32_t index) {
    if (!s_Sprites.byName.entries) s_Sprites.byName.Init(64);
    s_Sprites.byName.InsertStr(s_Sprites.names[index], index);
}

void MapRemove(const char* name) {
    int32_t at = s_Sprites.byName.FindStrExact(name);
    if (at >= 0) s_Sprites.byName.DeleteAt(at);
}

// Grows the table by one named slot holding an empty sprite.
int32_t Append() {
    int32_t index = s_Sprites.count;
    uint32_t n = static_cast<uint32_t>(index + 1);
    s_Sprites.sprites =
        static_cast<CSprite**>(Memory_Realloc(s_Sprites.sprites, n * sizeof(CSprite*), TABLE_FILE, __LINE__));
    s_Sprites.names = static_cast<char**>(Memory_Realloc(s_Sprites.names, n * sizeof(char*), TABLE_FILE, __LINE__));
    char name[256];
    std::snprintf(name, sizeof(name), "__newsprite%d", index);
    s_Sprites.names[index] = Resources_CopyName(name, TABLE_FILE);
    s_Sprites.sprites[index] = new CSprite();
    s_Sprites.count = index + 1;
    return index;
}

// Drops the last slot again (a failed add).
void DropLast() {
    int32_t index = --s_Sprites.count;
    delete s_Sprites.sprites[index];
    Memory_Free(s_Sprites.names[index]);
    s_Sprites.sprites[index] = nullptr;
    s_Sprites.names[index] = nullptr;
}

void Record(int32_t index) {
    s_Sprites.sprites[index]->index = index;
    s_Sprites.sprites[index]->name = s_Sprites.names[index];
}
}  // namespace

int32_t Sprite_GetCount() { return s_Sprites.count; }

bool Sprite_Exists(int32_t index) { return index >= 0 && index < s_Sprites.count && s_Sprites.sprites[index]; }

CSprite* Sprite_GetByIndex(int32_t index) {
    return index >= 0 && index < s_Sprites.count ? s_Sprites.sprites[index] : nullptr;
}

const char* Sprite_GetName(int32_t index) { return Sprite_Exists(index) ? s_Sprites.names[index] : "<undefined>"; }

int32_t Sprite_FindByName(const char* name) {
    if (!name) return -1;
    int32_t at = s_Sprites.byName.FindStrExact(name);
    return at >= 0 ? s_Sprites.byName.entries[at].value : -1;
}

int32_t Sprite_AddNew() {
    int32_t index = Append();
    Record(index);
    MapInsert(index);
    return index;
}

void Sprite_InvalidateInstances(int32_t index) {
    if (!g_CurrentRoom) return;
    for (InstanceList* list : {&g_CurrentRoom->active, &g_CurrentRoom->deactivated})
        for (CInstance* inst = list->head; inst; inst = inst->next)
            if (inst->spriteIndex == index) {
                inst->bboxDirty = 1;
                Vm_MarkMoved(inst);
            }
}

int32_t Sprite_AddFromFile(const char* path, int frames, bool flag1, bool flag2, bool flag3, bool flag4, int xo,
                           int yo) {
    if (!path) return -1;
    int32_t index = Append();
    if (Resource_IsUrl(path)) {
        // The sprite stays empty until the download has arrived and decoded.
        Resource_StartDownload(true, path, {index, frames, xo, yo, flag1, flag2, flag3, flag4});
        MapInsert(index);
        return index;
    }
    if (!s_Sprites.sprites[index]->LoadFromFile(path, frames, flag1, flag2, flag3, xo, yo, !flag2)) {
        DropLast();
        return -1;
    }
    Record(index);
    MapInsert(index);
    return index;
}

bool Sprite_ReplaceFromFile(int32_t index, const char* path, int frames, bool flag1, bool flag2, bool flag3,
                            bool flag4, int xo, int yo) {
    if (index < 0 || index >= s_Sprites.count || !path) return false;
    if (Resource_IsUrl(path)) {
        if (!s_Sprites.sprites[index]) s_Sprites.sprites[index] = new CSprite();
        Resource_StartDownload(true, path, {index, frames, xo, yo, flag1, flag2, flag3, flag4});
        return false;
    }
    int32_t size = 0;
    uint8_t* probe = Resource_LoadFile(path, &size);
    if (!probe) return false;
    Memory_Free(probe);
    if (s_Sprites.sprites[index]) MapRemove(s_Sprites.names[index]);
    delete s_Sprites.sprites[index];
    s_Sprites.sprites[index] = new CSprite();
    if (!s_Sprites.names[index]) {
        char name[256];
        std::snprintf(name, sizeof(name), "__newsprite%d", index);
        s_Sprites.names[index] = Resources_CopyName(name, TABLE_FILE);
    }
    bool ok = s_Sprites.sprites[index]->LoadFromFile(path, frames, flag1, flag2, flag3, xo, yo, !flag2);
    Record(index);
    MapInsert(index);
    Sprite_InvalidateInstances(index);
    return ok;
}

int32_t Sprite_AddAlphaFromFile(const char* path, int frames, bool flag1, bool flag4, int xo, int yo) {
    if (!path || Resource_IsUrl(path)) return -1;
    int32_t index = Append();
    MapInsert(index);
    if (!s_Sprites.sprites[index]->LoadFromFile(path, frames, flag1, true, false, xo, yo, true)) {
        MapRemove(s_Sprites.names[index]);
        DropLast();
        return -1;
    }
    Record(index);
    return index;
}

bool Sprite_ReplaceAlphaFromFile(int32_t index, const char* path, int frames, bool flag1, bool flag4, int xo,
                                 int yo) {
    if (index < 0 || index >= s_Sprites.count || !path || Resource_IsUrl(path)) return false;
    if (!s_Sprites.sprites[index]) return false;
    bool ok = s_Sprites.sprites[index]->LoadFromFile(path, frames, flag1, true, false, xo, yo, true);
    Record(index);
    Sprite_InvalidateInstances(index);
    return ok;
}

int32_t Sprite_Duplicate(int32_t index) {
    if (!Sprite_Exists(index)) return -1;
    CSprite* source = s_Sprites.sprites[index];
    int32_t copy = Append();
    MapInsert(copy);
    CSprite* s = s_Sprites.sprites[copy];
    s->Assign(source);
    // A copy of a sprite whose frames are items of the data file's pages
    // takes its frames over as its own; without a device to read them from
    // it keeps sharing the data file's entries.
    if (s->kind == SPRITE_BITMAP && s->EntriesFromData()) s->OwnFramesFromPages();
    Record(copy);
    return copy;
}

bool Sprite_Assign(int32_t target, int32_t source) {
    if (!Sprite_Exists(source) || target < 0 || target >= s_Sprites.count) return false;
    if (target == source) return true;
    if (!s_Sprites.sprites[target]) s_Sprites.sprites[target] = new CSprite();
    const char* name = s_Sprites.names[target];
    s_Sprites.sprites[target]->Assign(s_Sprites.sprites[source]);
    if (name) {
        s_Sprites.sprites[target]->name = name;
        s_Sprites.sprites[target]->index = target;
    }
    return true;
}

bool Sprite_Delete(int32_t index) {
    if (!Sprite_Exists(index)) return false;
    delete s_Sprites.sprites[index];
    MapRemove(s_Sprites.names[index]);
    Memory_Free(s_Sprites.names[index]);
    s_Sprites.sprites[index] = nullptr;
    s_Sprites.names[index] = nullptr;
    return true;
}

void Sprite_InitTextures() {
    for (int32_t i = 0; i < s_Sprites.count; ++i)
        if (CSprite* s = s_Sprites.sprites[i]) {
            s->InitTextures();
            s->CreateTexturePageEntries();
        }
}

void Sprite_FreeTable() {
    for (int32_t i = 0; i < s_Sprites.count; ++i) {
        delete s_Sprites.sprites[i];
        Memory_Free(s_Sprites.names[i]);
    }
    Memory_Free(s_Sprites.sprites);
    Memory_Free(s_Sprites.names);
    s_Sprites.byName.Free();
    s_Sprites.count = 0;
    s_Sprites.sprites = nullptr;
    s_Sprites.names = nullptr;
}

bool Sprite_ReadChunk(const ChunkBody& chunk) {
    const DataReader d = chunk.Reader();
    uint32_t count = d.U32(chunk.body, "sprite count");
    d.Need(chunk.body + 4ull, count * 4ull, "sprite list");
    Sprite_FreeTable();
    s_Sprites.sprites = static_cast<CSprite**>(Memory_Alloc(uint64_t(count) * 8 + 8, TABLE_FILE, __LINE__, true));
    s_Sprites.names = static_cast<char**>(Memory_Alloc(uint64_t(count) * 8 + 8, TABLE_FILE, __LINE__, true));
    s_Sprites.count = static_cast<int32_t>(count);
    s_Sprites.byName.Init(64);
    const bool version2 = Resources_Version2();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = d.U32(chunk.body + 4 + 4 * i, "sprite entry offset");
        if (at == 0) continue;
        auto s = std::make_unique<CSprite>();
        s->LoadFromData(d, at, version2);
        const char* name = d.Text(d.U32(at, "sprite name"), "sprite name");
        s_Sprites.names[i] = Resources_CopyName(name, TABLE_FILE);
        s_Sprites.sprites[i] = s.release();
        Record(static_cast<int32_t>(i));
        MapInsert(static_cast<int32_t>(i));
    }
    return true;
}
