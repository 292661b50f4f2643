// The device side of the game's shaders: compiling a shader record into a
// native shader, its table of uniforms, look-ups by name, writing uniform
// values into the device's shader registers, and the standard uniforms fed
// to a shader each time it is applied.
//
// A uniform handle is a position in the applied shader's uniform table, and
// values are written into the device's registers, not into a shader: a
// value stays for any later shader that reads the same registers.
#pragma once

#include <cstdint>

#include "platform/GraphicsDevice.h"

struct ShaderEntry;
class TDeviceShader;

struct ShaderUniform {
    char* name;  // a copy
    uint8_t vertexStage;  // 1 vertex, 0 pixel
    DeviceRegisterSet registerSet;
    uint32_t registerIndex, registerCount;
    uint32_t parameterClass, parameterType;
    uint32_t bytes;
    uint32_t columns, rows;
    uint32_t itemSize;  // rows x columns
    uint32_t elements;
};

struct NativeShader {
    TDeviceShader* shader;
    ShaderUniform* uniforms;
    int32_t uniformCount;
};

bool Shader_Compile(ShaderEntry* entry);
void Shader_BuildUniforms(ShaderEntry* entry);
int32_t Shader_FindUniform(const ShaderEntry* entry, const char* name);
int32_t Shader_FindSampler(const ShaderEntry* entry, const char* name);
// Binds the shader (null: none). An entry that did not compile raises the
// fatal shader-compilation report.
void Shader_BindNative(ShaderEntry* entry);
// The applied shader gets its standard uniforms; with none applied the base
// texture goes back to stage 0.
void Shader_SetStandardUniforms();

bool Shader_WriteUniformB(int32_t handle, int32_t count, const double values[4]);
bool Shader_WriteUniformI(int32_t handle, int32_t count, const double values[4]);
bool Shader_WriteUniformF(int32_t handle, int32_t count, const double values[4]);
bool Shader_WriteUniformIArray(int32_t handle, int32_t n, const int32_t* values);
bool Shader_WriteUniformFArray(int32_t handle, int32_t n, const float* values);
bool Shader_WriteUniformMatrix(int32_t handle, int32_t k, const float* matrices);

void NativeShader_Release(NativeShader* native);
