#include "gfx/Shader.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/ValueArgs.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Primitives.h"
#include "gfx/ShaderLayer.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "vm/Services.h"

const char SHADER_INVALID_TEXT[] = "Invalid shader";

ShaderEntry** g_ShaderTable = nullptr;
int32_t g_ShaderCount = 0;
ShaderEntry* Shader_Requested = nullptr;
ShaderEntry* Shader_Applied = nullptr;
bool Shader_Pending = false;

namespace {

void FreeErrorText(ShaderEntry* e) {
    if (e->errorText && e->errorText != SHADER_INVALID_TEXT) Memory_Free(e->errorText);
    e->errorText = nullptr;
}

}  // namespace

void Shader_FreeTable() {
    Graphics_FlushBatch();
    if (Shader_Applied) Shader_BindNative(nullptr);
    for (int32_t i = 0; i < g_ShaderCount; ++i) {
        ShaderEntry* e = g_ShaderTable[i];
        if (!e) continue;
        if (e->attributeNames) Memory_Free(e->attributeNames);
        if (e->native) NativeShader_Release(e->native);
        FreeErrorText(e);
        Memory_Free(e);
    }
    if (g_ShaderTable) Memory_Free(g_ShaderTable);
    g_ShaderTable = nullptr;
    g_ShaderCount = 0;
    Shader_Requested = Shader_Applied = nullptr;
    Shader_Pending = false;
    Graphics_BaseTextureStage = 0;
}

ShaderEntry* Shader_Add(const char* name, int32_t kind, const char* const sources[SHADER_SOURCE_SLOTS],
                        const uint8_t* const blobs[6], const int32_t blobSizes[4], int32_t attributeCount,
                        const char* const* attributeNames) {
    auto* e = static_cast<ShaderEntry*>(MEMORY_ALLOC(sizeof(ShaderEntry), true));
    e->index = g_ShaderCount;
    e->name = name;
    e->kind = kind;
    for (int i = 0; i < SHADER_SOURCE_SLOTS; ++i) e->sources[i] = sources ? sources[i] : nullptr;
    for (int i = 0; i < 6; ++i) e->blobs[i] = blobs ? blobs[i] : nullptr;
    for (int i = 0; i < 4; ++i) e->blobSizes[i] = blobSizes ? blobSizes[i] : 0;
    e->attributeCount = attributeCount > 0 ? attributeCount : 0;
    if (e->attributeCount > 0) {
        e->attributeNames =
            static_cast<const char**>(MEMORY_ALLOC(static_cast<uint32_t>(sizeof(char*) * e->attributeCount), true));
        for (int32_t i = 0; i < e->attributeCount; ++i) e->attributeNames[i] = attributeNames ? attributeNames[i] : nullptr;
    }
    e->baseTextureStage = -1;
    e->matrices = e->lightsDirection = e->lightsPosRange = e->lightsColour = e->ambientColour = e->lightingEnabled =
        -1;
    g_ShaderTable = static_cast<ShaderEntry**>(
        MEMORY_REALLOC(g_ShaderTable, sizeof(ShaderEntry*) * (g_ShaderCount + 1)));
    g_ShaderTable[g_ShaderCount++] = e;
    return e;
}

void Shader_Prepare(ShaderEntry* entry) {
    if (!entry || Shader_Compile(entry) || entry->errorText) return;
    g_DebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                           entry->name ? entry->name : "");
    entry->errorText = const_cast<char*>(SHADER_INVALID_TEXT);
}

ShaderEntry* Shader_Get(int32_t index) {
    if (index < 0 || index >= g_ShaderCount) return nullptr;
    return g_ShaderTable[index];
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

int32_t Shader_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_ShaderCount; ++i)
        if (g_ShaderTable[i] && g_ShaderTable[i]->name && std::strcmp(g_ShaderTable[i]->name, name) == 0) return i;
    return -1;
}

void Shader_Request(ShaderEntry* entry) {
    if (entry == Shader_Requested) return;
    Shader_Requested = entry;
    Shader_Pending = entry != Shader_Applied;
}

void Shader_Set(int32_t index) {
    ShaderEntry* e = nullptr;
    if (index != -1) {
        e = Shader_Get(index);
        if (!e) {
            Vm_ReportError("Illegal shader handle", false);
            return;
        }
    }
    Shader_Request(e);
    if (Shader_Pending) Shader_Apply();
}

void Shader_Reset() {
    Graphics_FlushBatch();
    if (Shader_Requested) {
        Shader_Requested = nullptr;
        Shader_Pending = Shader_Applied != nullptr;
    }
    if (Shader_Pending) Shader_Apply();
}

void Shader_Apply() {
    Graphics_FlushBatch();
    Shader_Pending = false;
    Shader_Applied = Shader_Requested;
    Shader_BindNative(Shader_Applied);
    Shader_SetStandardUniforms();
}

void Shader_PrepareUniformWrite() {
    Graphics_FlushBatch();
    if (Shader_Pending) Shader_Apply();
}

void Shader_SetUniformF(int32_t argc, RValue* args) {
    Shader_PrepareUniformWrite();
    if (argc < 1) return;
    double v[4] = {0, 0, 0, 0};
    for (int32_t i = 1; i < argc && i <= 4; ++i) v[i - 1] = Value_GetArgReal(args, i);
    Shader_WriteUniformF(Value_GetArgInt32(args, 0), argc - 1, v);
}

ShaderEntry* Shader_BeginClear() {
    ShaderEntry* kept = Shader_Applied;
    if (!kept && !Shader_Requested) return nullptr;
    Shader_Request(nullptr);
    Shader_Apply();
    return kept;
}

void Shader_EndClear(ShaderEntry* kept) {
    if (!kept) return;
    Shader_Request(kept);
    Shader_Apply();
}

void Shader_ReleaseAllNative() {
    for (int32_t i = 0; i < g_ShaderCount; ++i) {
        ShaderEntry* e = g_ShaderTable[i];
        if (e && e->native) {
            NativeShader_Release(e->native);
            e->native = nullptr;
        }
    }
    Shader_Applied = nullptr;
    Shader_Pending = Shader_Requested != nullptr;
}

DeviceTexture* Texture_ResolveStageValue(intptr_t value, bool* named) {
    *named = true;
    if (value >= 0 && value < g_TextureCount && Texture_Exists(static_cast<int>(value)))
        return Texture_GetHandle(static_cast<int>(value));
    if (value == -1) return nullptr;
    if (Texture_IsPageItemValue(value)) {
        int32_t t = reinterpret_cast<const TPageEntry*>(value)->texture;
        if (Texture_Exists(t)) return Texture_GetHandle(t);
    }
    *named = false;
    return nullptr;
}
