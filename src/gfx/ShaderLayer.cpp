#include "gfx/ShaderLayer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/NumberCast.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/LightTable.h"
#include "gfx/Matrix.h"
#include "gfx/Shader.h"
#include "vm/Event.h"
#include "vm/Services.h"

namespace {

constexpr int kMessageSize = 4096;

char* CopyText(const char* text) {
    size_t n = std::strlen(text);
    auto* c = static_cast<char*>(MEMORY_ALLOC(n + 1, false));
    std::memcpy(c, text, n + 1);
    return c;
}

// The vertex usage and usage index behind an attribute name of the shaders:
// in_Position, in_Colour[N], in_TextureCoord[N], in_Normal, in_BlendWeight,
// in_BlendIndices, in_Tangent, in_Binormal. Usage 0: none.
DeviceShaderAttribute AttributeOf(const char* name) {
    struct Named {
        const char* prefix;
        int usage;
    };
    static const Named kNames[] = {{"in_Position", 1},    {"in_Colour", 2},       {"in_Normal", 3},
                                   {"in_TextureCoord", 4}, {"in_BlendWeight", 5}, {"in_BlendIndices", 6},
                                   {"in_Tangent", 8},      {"in_Binormal", 9}};
    DeviceShaderAttribute a{name, 0, 0};
    if (!name) return a;
    for (const Named& n : kNames) {
        size_t len = std::strlen(n.prefix);
        if (std::strncmp(name, n.prefix, len) != 0) continue;
        const char* rest = name + len;
        if (*rest == 0) {
            a.usage = n.usage;
        } else if (rest[0] >= '0' && rest[0] <= '7' && rest[1] == 0) {
            a.usage = n.usage;
            a.usageIndex = rest[0] - '0';
        }
        break;
    }
    return a;
}

// The uniform of the applied shader behind a handle, or null.
const ShaderUniform* Writable(int32_t handle) {
    const ShaderEntry* s = Shader_Applied;
    if (handle < 0 || !s || !s->native || handle >= s->native->uniformCount || !g_GraphicsDevice) return nullptr;
    const ShaderUniform* u = &s->native->uniforms[handle];
    return u->registerSet == DRSET_SAMPLER ? nullptr : u;
}

int StageOf(const ShaderUniform* u) { return u->vertexStage ? DEVICE_SHADER_VERTEX : DEVICE_SHADER_PIXEL; }

// The array setters' packing: `columns` values to a register, `rows`
// registers an item, square items of kind-1 shaders transposed.
template <typename T>
std::vector<T> Pack(const ShaderUniform* u, int32_t n, const T* values, uint32_t* registers) {
    const uint32_t item = u->itemSize ? u->itemSize : 1;
    const uint32_t items = (static_cast<uint32_t>(n) + item - 1) / item;
    const uint32_t rows = u->rows ? u->rows : 1;
    const uint32_t columns = u->columns < 4 ? u->columns : 4;
    *registers = items * rows;
    std::vector<T> out(static_cast<size_t>(*registers) * 4, T(0));
    uint32_t v = 0;
    for (uint32_t r = 0; r < *registers; ++r)
        for (uint32_t c = 0; c < columns; ++c, ++v)
            if (v < static_cast<uint32_t>(n)) out[r * 4 + c] = values[v];
    if (rows > 1 && rows == u->columns && rows <= 4 && Shader_Applied->kind == 1) {
        for (uint32_t it = 0; it < items; ++it) {
            T* block = out.data() + static_cast<size_t>(it) * rows * 4;
            for (uint32_t i = 0; i < rows; ++i)
                for (uint32_t j = i + 1; j < rows; ++j) std::swap(block[i * 4 + j], block[j * 4 + i]);
        }
    }
    return out;
}

// The array setters: four-wide vectors whole registers at a time, anything
// else packed; never more registers than the uniform has.
template <typename T>
bool WriteArray(int32_t handle, int32_t n, const T* values,
                void (IGraphicsDevice::*set)(int, uint32_t, const T*, uint32_t)) {
    const ShaderUniform* u = Writable(handle);
    if (!u || n <= 0 || !values) return false;
    uint32_t regs = 0;
    std::vector<T> packed;
    const T* data = values;
    if (u->columns == 4 && u->rows == 1 && n % 4 == 0) {
        regs = static_cast<uint32_t>(n / 4);
    } else {
        packed = Pack(u, n, values, &regs);
        data = packed.data();
    }
    (g_GraphicsDevice->*set)(StageOf(u), u->registerIndex, data, regs < u->registerCount ? regs : u->registerCount);
    return true;
}

void OnMatrices(const Matrix44 matrices[5]) {
    if (Shader_Applied && Shader_Applied->matrices >= 0)
        Shader_WriteUniformMatrix(Shader_Applied->matrices, 5, &matrices[0].m[0][0]);
}

}  // namespace

bool Shader_Compile(ShaderEntry* e) {
    const char* vs = e->sources[SHADER_SLOT_VERTEX];
    const char* fs = e->sources[SHADER_SLOT_FRAGMENT];
    if (!vs || !*vs || !fs || !*fs || !g_GraphicsDevice) return false;
    std::vector<DeviceShaderAttribute> attributes;
    for (int32_t i = 0; i < e->attributeCount; ++i) attributes.push_back(AttributeOf(e->attributeNames[i]));
    char message[kMessageSize];
    int failed = 0;
    TDeviceShader* shader = g_GraphicsDevice->CreateShader(vs, fs, attributes.data(),
                                                           static_cast<int>(attributes.size()), message,
                                                           kMessageSize, &failed);
    if (!shader) {
        e->failedStage = static_cast<uint8_t>(failed ? 1 : 0);
        if (message[0]) {
            g_DebugConsole->Output(failed ? "Error in fragment shader \"%s\"\n\n %s\n" : "Error in vertex shader \"%s\":\n\n %s\n",
                                   e->name ? e->name : "", message);
            e->errorText = CopyText(message);
        } else {
            e->errorText = CopyText("D3DXCompile failed - result\n");
        }
        return false;
    }
    auto* native = static_cast<NativeShader*>(MEMORY_ALLOC(sizeof(NativeShader), true));
    native->shader = shader;
    e->native = native;
    Shader_BuildUniforms(e);
    return true;
}

void Shader_BuildUniforms(ShaderEntry* e) {
    NativeShader* n = e->native;
    const int count = g_GraphicsDevice->ShaderConstantCount(n->shader);
    n->uniformCount = count;
    n->uniforms = count > 0 ? static_cast<ShaderUniform*>(
                                  MEMORY_ALLOC(sizeof(ShaderUniform) * count, true))
                            : nullptr;
    for (int i = 0; i < count; ++i) {
        const DeviceShaderConstant* c = g_GraphicsDevice->ShaderConstant(n->shader, i);
        ShaderUniform& u = n->uniforms[i];
        u.name = CopyText(c->name ? c->name : "");
        u.vertexStage = c->stage == DEVICE_SHADER_VERTEX ? 1 : 0;
        u.registerSet = c->registerSet;
        u.registerIndex = c->registerIndex;
        u.registerCount = c->registerCount;
        u.parameterClass = c->parameterClass;
        u.parameterType = c->parameterType;
        u.bytes = c->bytes;
        u.columns = c->columns;
        u.rows = c->rows;
        u.itemSize = c->rows * c->columns;
        u.elements = c->elements;
    }
    e->baseTextureStage = Shader_FindSampler(e, "ts_BaseTexture");
    e->matrices = Shader_FindUniform(e, "ts_Matrices");
    e->lightsDirection = Shader_FindUniform(e, "ts_Lights_Direction");
    e->lightsPosRange = Shader_FindUniform(e, "ts_Lights_PosRange");
    e->lightsColour = Shader_FindUniform(e, "ts_Lights_Colour");
    e->ambientColour = Shader_FindUniform(e, "ts_AmbientColour");
    e->lightingEnabled = Shader_FindUniform(e, "ts_LightingEnabled");
}

int32_t Shader_FindUniform(const ShaderEntry* e, const char* name) {
    if (!e || !e->native || !name) return -1;
    const NativeShader* n = e->native;
    char prefixed[1024];
    if (std::snprintf(prefixed, sizeof prefixed, "_%s", name) < static_cast<int>(sizeof prefixed))
        for (int32_t i = 0; i < n->uniformCount; ++i)
            if (std::strcmp(n->uniforms[i].name, prefixed) == 0) return i;
    for (int32_t i = 0; i < n->uniformCount; ++i)
        if (std::strcmp(n->uniforms[i].name, name) == 0) return i;
    return -1;
}

int32_t Shader_FindSampler(const ShaderEntry* e, const char* name) {
    int32_t i = Shader_FindUniform(e, name);
    return i < 0 ? -1 : static_cast<int32_t>(e->native->uniforms[i].registerIndex);
}

void Shader_BindNative(ShaderEntry* e) {
    if (!g_GraphicsDevice) return;
    if (!e) {
        g_GraphicsDevice->SetShader(nullptr);
        return;
    }
    if (e->errorText) {
        // The report names the shader and its stage; the game then ends.
        g_GraphicsDevice->SetShader(nullptr);
        const int32_t kind = g_CurrentEventKind;
        g_CurrentEventKind = EVENT_KIND_SHADER_COMPILATION;
        g_CurrentShaderName = e->name;
        g_CurrentShaderStage = e->failedStage;
        Vm_ReportError(e->errorText, true);
        g_CurrentEventKind = kind;
        g_CurrentShaderName = nullptr;
        return;
    }
    g_GraphicsDevice->SetShader(e->native ? e->native->shader : nullptr);
}

void Shader_SetStandardUniforms() {
    Matrix_OnShaderMatrices = OnMatrices;
    ShaderEntry* s = Shader_Applied;
    if (!s) {
        Graphics_BaseTextureStage = 0;
        return;
    }
    Matrix44 m[5];
    Matrix_GetDevice(m);
    Shader_WriteUniformMatrix(s->matrices, 5, &m[0].m[0][0]);
    Graphics_BaseTextureStage = s->baseTextureStage;
    const uint32_t a = g_LightAmbientColour;
    const float ambient[4] = {(a & 255) / 255.0f, ((a >> 8) & 255) / 255.0f, ((a >> 16) & 255) / 255.0f,
                              (a >> 24) / 255.0f};
    Shader_WriteUniformFArray(s->ambientColour, 4, ambient);
    float direction[LIGHT_COUNT * 4], colour[LIGHT_COUNT * 4], posRange[LIGHT_COUNT * 4];
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const LightRecord& l = g_LightTable[i];
        for (int k = 0; k < 4; ++k) {
            direction[i * 4 + k] = l.direction[k];
            colour[i * 4 + k] = l.colour[k] * l.enabled;
            posRange[i * 4 + k] = l.positionRange[k];
        }
    }
    Shader_WriteUniformFArray(s->lightsDirection, LIGHT_COUNT * 4, direction);
    Shader_WriteUniformFArray(s->lightsColour, LIGHT_COUNT * 4, colour);
    Shader_WriteUniformFArray(s->lightsPosRange, LIGHT_COUNT * 4, posRange);
    const double lighting[4] = {GPUState_GetRenderState(21) != 0 ? 1.0 : 0.0, 0, 0, 0};
    Shader_WriteUniformB(s->lightingEnabled, 1, lighting);
}

bool Shader_WriteUniformF(int32_t handle, int32_t count, const double values[4]) {
    const ShaderUniform* u = Writable(handle);
    if (!u) return false;
    float r[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < 4 && i < count; ++i) r[i] = static_cast<float>(values[i]);
    g_GraphicsDevice->SetShaderConstantF(StageOf(u), u->registerIndex, r, 1);
    return true;
}

bool Shader_WriteUniformI(int32_t handle, int32_t, const double values[4]) {
    const ShaderUniform* u = Writable(handle);
    if (!u) return false;
    int32_t r[4];
    for (int i = 0; i < 4; ++i) r[i] = Number_TruncToInt32(values[i]);
    g_GraphicsDevice->SetShaderConstantI(StageOf(u), u->registerIndex, r, 1);
    return true;
}

bool Shader_WriteUniformB(int32_t handle, int32_t, const double values[4]) {
    const ShaderUniform* u = Writable(handle);
    if (!u) return false;
    int32_t r[4];
    for (int i = 0; i < 4; ++i) r[i] = Number_TruncToInt32(values[i]);
    uint32_t n = u->registerCount < 4 ? u->registerCount : 4;
    g_GraphicsDevice->SetShaderConstantB(StageOf(u), u->registerIndex, r, n);
    return true;
}

bool Shader_WriteUniformFArray(int32_t handle, int32_t n, const float* values) {
    return WriteArray(handle, n, values, &IGraphicsDevice::SetShaderConstantF);
}

bool Shader_WriteUniformIArray(int32_t handle, int32_t n, const int32_t* values) {
    return WriteArray(handle, n, values, &IGraphicsDevice::SetShaderConstantI);
}

bool Shader_WriteUniformMatrix(int32_t handle, int32_t k, const float* matrices) {
    const ShaderUniform* u = Writable(handle);
    if (!u || k <= 0 || !matrices) return false;
    std::vector<float> regs(static_cast<size_t>(k) * 16);
    const bool transpose = u->rows == 4 && u->columns == 4 && Shader_Applied->kind == 1;
    for (int32_t m = 0; m < k; ++m)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                regs[m * 16 + i * 4 + j] = transpose ? matrices[m * 16 + j * 4 + i] : matrices[m * 16 + i * 4 + j];
    g_GraphicsDevice->SetShaderConstantF(StageOf(u), u->registerIndex, regs.data(), static_cast<uint32_t>(4 * k));
    return true;
}

void NativeShader_Release(NativeShader* n) {
    if (!n) return;
    if (g_GraphicsDevice && n->shader) g_GraphicsDevice->ReleaseShader(n->shader);
    for (int32_t i = 0; i < n->uniformCount; ++i) Memory_Free(n->uniforms[i].name);
    if (n->uniforms) Memory_Free(n->uniforms);
    Memory_Free(n);
}
