#include "gfx/VertexFormat.h"

#include "core/Console.h"
#include "core/Hash.h"
#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "platform/GraphicsDevice.h"

namespace {

CHash<VertexFormat> s_Formats;
VertexFormat* s_Cached = nullptr;
int32_t s_NextId = 0;  // never reset
VertexFormat* s_Building = nullptr;
uint32_t s_NextBit = 0;

CHash<VertexFormat>& Formats() {
    if (!s_Formats.buckets) s_Formats.Init(128);
    return s_Formats;
}

int StrideOf(int32_t id) {
    VertexFormat* f = VertexFormat_Find(id);
    return f ? f->stride : 0;
}

TDeviceVertexLayout* LayoutOf(int32_t id) {
    VertexFormat* f = VertexFormat_Find(id);
    return f ? f->declaration : nullptr;
}

void DeleteFormat(VertexFormat* f) {
    VertexFormat_ReleaseDeclaration(f);
    if (f->elements) Memory_Free(f->elements);
    Memory_Free(f);
}

}  // namespace

int32_t VertexFormat_TypeSize(int32_t type) {
    static const int32_t kSizes[] = {4, 8, 12, 16, 4, 4};
    return (type >= 1 && type <= 6) ? kSizes[type - 1] : 0;
}

VertexFormat* VertexFormat_Find(int32_t id) {
    if (s_Cached && s_Cached->id == id) return s_Cached;
    s_Cached = Formats().Find(id);
    return s_Cached;
}

void VertexFormat_AddElement(VertexFormat* f, int32_t type, int32_t usage, uint32_t bit) {
    int32_t offset = 0;
    for (int32_t i = 0; i < f->elementCount; ++i) offset += VertexFormat_TypeSize(f->elements[i].type);
    f->elements = static_cast<VertexElement*>(
        MEMORY_REALLOC(f->elements, static_cast<uint32_t>(sizeof(VertexElement) * (f->elementCount + 1))));
    f->elements[f->elementCount++] = {offset, type, usage, bit};
    f->bitMask |= bit;
    f->stride = offset + VertexFormat_TypeSize(type);
    s_NextBit <<= 1;
}

void VertexFormat_CreateDeclaration(VertexFormat* f) {
    Graphics_VertexFormatStride = StrideOf;
    Graphics_VertexFormatLayout = LayoutOf;
    if (!g_GraphicsDevice) return;
    auto* e = static_cast<DeviceVertexElement*>(
        MEMORY_ALLOC(static_cast<uint32_t>(sizeof(DeviceVertexElement) * (f->elementCount + 1)), true));
    for (int32_t i = 0; i < f->elementCount; ++i) {
        const VertexElement& v = f->elements[i];
        int index = 0;
        for (int32_t j = 0; j < i; ++j)
            if (f->elements[j].usage == v.usage) ++index;
        // Types and usages outside the tables are declared as one float at
        // the position.
        int type = (v.type >= 1 && v.type <= 6) ? v.type : 1;
        int usage = (v.usage >= 1 && v.usage <= 14) ? v.usage : 1;
        e[i] = {v.offset, type, usage, index};
    }
    f->declaration = g_GraphicsDevice->CreateVertexLayout(e, f->elementCount, f->stride);
    if (!f->declaration) g_DebugConsole->Output("Could not create native vertex format\n");
    Memory_Free(e);
}

void VertexFormat_ReleaseDeclaration(VertexFormat* f) {
    if (f->declaration && g_GraphicsDevice) g_GraphicsDevice->ReleaseVertexLayout(f->declaration);
    f->declaration = nullptr;
}

void VertexFormat_FreeAll() {
    CHash<VertexFormat>& map = Formats();
    CHashIterator<VertexFormat> it;
    for (VertexFormat* f = it.First(&map); f; f = it.Next()) DeleteFormat(f);
    map.Clear(HASH_DISPOSE_NONE);
    s_Cached = nullptr;
    if (s_Building) DeleteFormat(s_Building);
    s_Building = nullptr;
    s_NextBit = 0;
}

bool VertexFormat_Begin() {
    if (s_Building) return false;
    s_Building = static_cast<VertexFormat*>(MEMORY_ALLOC(sizeof(VertexFormat), true));
    s_NextBit = 1;
    return true;
}

int VertexFormat_AddFixed(int32_t type, int32_t usage) {
    if (!s_Building) return 1;
    if (s_NextBit == 0) return 2;
    VertexFormat_AddElement(s_Building, type, usage, s_NextBit);
    return 0;
}

void VertexFormat_AddCustom(int32_t type, int32_t usage) {
    if (s_Building) VertexFormat_AddElement(s_Building, type, usage, s_NextBit);
}

int32_t VertexFormat_End() {
    if (!s_Building) return -1;
    VertexFormat* f = s_Building;
    f->id = VERTEX_FORMAT_ID_BIT | s_NextId++;
    Formats().Insert(f->id, f);
    VertexFormat_CreateDeclaration(f);
    s_Building = nullptr;
    s_NextBit = 0;
    return f->id;
}

void VertexFormat_Delete(int32_t id) {
    Graphics_FlushBatch();
    VertexFormat* f = Formats().Find(id);
    if (!f) return;
    if (s_Cached == f) s_Cached = nullptr;
    Formats().Delete(id);
    DeleteFormat(f);
}
