// The shader built-ins: choosing the shader that draws, its uniforms and
// samplers, and the texture stages the samplers read.
#include <cstddef>
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Error.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/Primitives.h"
#include "gfx/Shader.h"
#include "gfx/ShaderLayer.h"
#include "gfx/VertexBatch.h"

namespace {

constexpr const char* kIllegalHandle = "Illegal shader handle";

// The first row of an array argument, or null after "Illegal argument type"
// / "Illegal array count".
const ArrayRow* FirstRow(const RValue* args, int32_t argc) {
    if (argc < 2 || Value_Kind(&args[1]) != VALUE_ARRAY || !args[1].arr) {
        Gfx_ReportError("Illegal argument type");
        return nullptr;
    }
    const RefArray* a = args[1].arr;
    if (a->rowCount < 1 || !a->rows || a->rows[0].length < 1) {
        Gfx_ReportError("Illegal array count");
        return nullptr;
    }
    return &a->rows[0];
}

void Uniform4(RValue* args, int32_t argc, bool asInt) {
    Shader_PrepareUniformWrite();
    if (argc < 1) return;
    double v[4] = {0, 0, 0, 0};
    for (int32_t i = 1; i < argc && i <= 4; ++i) v[i - 1] = Value_GetArgReal(args, i);
    int32_t handle = Value_GetArgInt32(args, 0);
    if (asInt)
        Shader_WriteUniformI(handle, argc - 1, v);
    else
        Shader_WriteUniformF(handle, argc - 1, v);
}

GFX_BUILTIN(F_ShaderSet) {
    Shader_Set(ArgInt(args, argc, 0));
}
GFX_BUILTIN(F_ShaderReset) {
    Shader_Reset();
}
GFX_BUILTIN(F_ShaderCurrent) {
    int32_t index = -1;
    for (int32_t i = 0; i < g_ShaderCount && Shader_Requested; ++i)
        if (g_ShaderTable[i] == Shader_Requested) index = i;
    Value_SetReal(result, index);
}
GFX_BUILTIN(F_ShaderGetName) {
    int32_t index = ArgInt(args, argc, 0);
    ShaderEntry* e = Shader_Get(index);
    if (!e) {
        Error_Runtime("Illegal shader index %d", index);
        return;
    }
    Value_SetString(result, e->name ? e->name : "");
}
GFX_BUILTIN(F_ShaderIsCompiled) {
    ShaderEntry* e = Shader_Get(ArgInt(args, argc, 0));
    if (!e) Gfx_ReportError(kIllegalHandle);
    Result_Bool(result, e && !e->errorText);
}
// The handle of the named uniform or sampler of a shader (-1 for a bad shader).
template <typename Find>
void FindInShader(RValue* result, RValue* args, int32_t argc, Find find) {
    ShaderEntry* e = Shader_Get(ArgInt(args, argc, 0));
    if (!e) {
        Gfx_ReportError(kIllegalHandle);
        Value_SetReal(result, -1);
        return;
    }
    ArgText name(args, argc, 1);
    Value_SetReal(result, find(e, name.Get()));
}

GFX_BUILTIN(F_ShaderGetUniform) { FindInShader(result, args, argc, Shader_FindUniform); }
GFX_BUILTIN(F_ShaderGetSamplerIndex) { FindInShader(result, args, argc, Shader_FindSampler); }
GFX_BUILTIN(F_ShaderSetUniformI) {
    Uniform4(args, argc, true);
}
GFX_BUILTIN(F_ShaderSetUniformF) {
    Shader_SetUniformF(argc, args);
}
// Writes the first row of the array argument to the uniform, each element
// read by `get` and the row handed to `write`.
template <typename T>
void WriteUniformArray(RValue* args, int32_t argc, T (*get)(const RValue*, int),
                       bool (*write)(int32_t, int32_t, const T*)) {
    Shader_PrepareUniformWrite();
    const ArrayRow* row = FirstRow(args, argc);
    if (!row) return;
    std::vector<T> v(static_cast<std::size_t>(row->length));
    for (int32_t i = 0; i < row->length; ++i) v[i] = get(row->values, i);
    write(ArgInt(args, argc, 0), row->length, v.data());
}
GFX_BUILTIN(F_ShaderSetUniformIArray) {
    WriteUniformArray<int32_t>(args, argc, Value_GetArgInt32, Shader_WriteUniformIArray);
}
GFX_BUILTIN(F_ShaderSetUniformFArray) {
    WriteUniformArray<float>(args, argc, Value_GetArgFloat, Shader_WriteUniformFArray);
}
GFX_BUILTIN(F_ShaderSetUniformMatrix) {
    Shader_PrepareUniformWrite();
    Matrix44 world;
    Matrix_Get(MATRIX_WORLD, &world);
    Shader_WriteUniformMatrix(ArgInt(args, argc, 0), 1, &world.m[0][0]);
}
GFX_BUILTIN(F_ShaderSetUniformMatrixArray) {
    Shader_PrepareUniformWrite();
    if (argc < 2 || Value_Kind(&args[1]) != VALUE_ARRAY || !args[1].arr) {
        Gfx_ReportError("Illegal argument type");
        return;
    }
    const RefArray* a = args[1].arr;
    const int32_t length = (a->rowCount > 0 && a->rows) ? a->rows[0].length : 0;
    const int32_t usable = length / 16 * 16;
    if (usable < 16) {
        Gfx_ReportError("Illegal array count");
        return;
    }
    std::vector<float> v(static_cast<std::size_t>(usable));
    for (int32_t i = 0; i < usable; ++i) v[i] = Value_GetArgFloat(a->rows[0].values, i);
    Shader_WriteUniformMatrix(ArgInt(args, argc, 0), usable / 16, v.data());
}
GFX_BUILTIN(F_ShadersAreSupported) {
    Result_Bool(result, Graphics_GetShaderSupport());
}

intptr_t TextureArg(const RValue* args, int32_t argc, int32_t i) {
    return i < argc ? Value_GetArgPtrOrInt(args, i) : -1;
}

GFX_BUILTIN(F_TextureSetStage) {
    Graphics_FlushBatch();
    const intptr_t value = TextureArg(args, argc, 1);
    bool named = false;
    DeviceTexture* t = Texture_ResolveStageValue(value, &named);
    // A page item whose texture is gone binds nothing; any other value that
    // names no texture unbinds the stage.
    if (!named && Texture_IsPageItemValue(value)) return;
    DeviceTexture_SetStage(ArgInt(args, argc, 0), t);
}
void Texel(RValue* result, const RValue* args, int32_t argc, bool width) {
    bool named = false;
    DeviceTexture* t = Texture_ResolveStageValue(TextureArg(args, argc, 0), &named);
    int32_t size = t ? (width ? t->width : t->height) : 0;
    Value_SetReal(result, size > 0 ? 1.0 / size : 1.0);
}
GFX_BUILTIN(F_TextureGetTexelWidth) {
    Texel(result, args, argc, true);
}
GFX_BUILTIN(F_TextureGetTexelHeight) {
    Texel(result, args, argc, false);
}

const GfxBuiltin kShaderBuiltins[] = {
    {"shader_set", F_ShaderSet, 1, 0},
    {"shader_reset", F_ShaderReset, 1, 0},
    {"shader_current", F_ShaderCurrent, 0, 0},
    {"shader_get_name", F_ShaderGetName, 1, 0},
    {"shader_is_compiled", F_ShaderIsCompiled, 1, 0},
    {"shader_get_uniform", F_ShaderGetUniform, 2, 0},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2, 0},
    {"shader_set_uniform_i", F_ShaderSetUniformI, -1, 0},
    {"shader_set_uniform_f", F_ShaderSetUniformF, -1, 0},
    {"shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2, 0},
    {"shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2, 0},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1, 0},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2, 0},
    {"shaders_are_supported", F_ShadersAreSupported, 0, 0},
    {"texture_set_stage", F_TextureSetStage, 2, 0},
    {"texture_get_texel_width", F_TextureGetTexelWidth, 1, 0},
    {"texture_get_texel_height", F_TextureGetTexelHeight, 1, 0},
};

}  // namespace

void ShaderBuiltins_Register() {
    Gfx_AddBuiltins(kShaderBuiltins);
}
