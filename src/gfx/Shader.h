// The game's shaders: the table read from the data file, which shader the
// game asked for and which one is bound to the device, and the texture
// values the shader built-ins take.
//
// Asking for a shader only records the request; it is applied (bound, with
// the standard uniforms) when it differs from the applied one, and every
// uniform write applies a pending request first, so values always reach the
// shader that draws next.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct NativeShader;
class DeviceTexture;

constexpr int SHADER_SOURCE_SLOTS = 8;
// Source slots: 0, 1 the ES dialect's vertex and fragment texts, 2, 3 the
// 1.20 dialect's (the texts this runtime compiles), 4, 5 the Direct3D 9
// dialect's, 6, 7 further texts.
constexpr int SHADER_SLOT_VERTEX = 2;
constexpr int SHADER_SLOT_FRAGMENT = 3;

struct ShaderEntry {
    int32_t index;
    const char* name;  // in the data file
    int32_t kind;
    const char* sources[SHADER_SOURCE_SLOTS];  // in the data file; null when absent
    const uint8_t* blobs[6];
    int32_t blobSizes[4];
    // Null while usable; otherwise a memory-manager copy of the compiler's
    // message, or the fixed text SHADER_INVALID_TEXT.
    char* errorText;
    uint8_t failedStage;  // 0 vertex, 1 fragment
    int32_t attributeCount;
    const char** attributeNames;  // array owned here, texts in the data file
    NativeShader* native;
    // The standard uniforms, -1 when the shader has none: the base
    // texture's sampler stage and six uniform handles.
    int32_t baseTextureStage;
    int32_t matrices, lightsDirection, lightsPosRange, lightsColour, ambientColour, lightingEnabled;
};

extern const char SHADER_INVALID_TEXT[];

extern ShaderEntry** g_ShaderTable;
extern int32_t g_ShaderCount;
extern ShaderEntry* Shader_Requested;
extern ShaderEntry* Shader_Applied;
extern bool Shader_Pending;

// Deletes every record (native shaders first) and empties the table.
void Shader_FreeTable();
// Appends a record; its index is the old count.
ShaderEntry* Shader_Add(const char* name, int32_t kind, const char* const sources[SHADER_SOURCE_SLOTS],
                        const uint8_t* const blobs[6], const int32_t blobSizes[4], int32_t attributeCount,
                        const char* const* attributeNames);
// Compiles a record just added; a failure that left no message prints the
// "Invalid shader" warning and records that text.
void Shader_Prepare(ShaderEntry* entry);
ShaderEntry* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
int32_t Shader_FindByName(const char* name);

void Shader_Request(ShaderEntry* entry);
void Shader_Set(int32_t index);
void Shader_Reset();
void Shader_Apply();
// Applies a pending request after flushing the batch: what every uniform
// write does first.
void Shader_PrepareUniformWrite();
// The compiled code's direct form of shader_set_uniform_f.
void Shader_SetUniformF(int32_t argc, RValue* args);
// A clear of the render target runs with no shader applied: Begin applies
// none and gives the shader that was applied, End applies it again.
ShaderEntry* Shader_BeginClear();
void Shader_EndClear(ShaderEntry* kept);
// Releases every native shader (the device is going away).
void Shader_ReleaseAllNative();

// A texture value of the shader and vertex built-ins: a registry index, -1
// (none) or a texture-page item. `named` is false when the value names
// nothing usable; the texture is null for none.
DeviceTexture* Texture_ResolveStageValue(intptr_t value, bool* named);
