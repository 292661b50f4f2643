#include "gfx/GPUState.h"

#include <cstring>

#include "core/Console.h"
#include "core/Globals.h"
#include "gfx/Colour.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "platform/GraphicsDevice.h"

GPUState g_GPUState;
GPUCompanion g_GPUCompanion;
uint8_t Graphics_3DMode = 0;

namespace {

int32_t FloatBits(float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

const int32_t kRenderDefaults[GPU_RENDER_STATES] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4, 0, 5, 1, 0, 0, 0, 1, 0 /*fog start*/, 0 /*fog end*/, 0, 0, 0, 0, 3,
    15, 0, 1, 1, 1, 8, 0, -1, -1, 0, 5, 6};

const int32_t kSamplerDefaults[GPU_SAMPLER_STATES] = {1, 1, 0, 0, 1, 0 /*0.0*/, 0 /*16.0*/, 0 /*0.0*/, 16, 2};

void RecomputeAnyDirty() {
    g_GPUState.anyDirty = g_GPUState.renderDirty | g_GPUState.samplerDirty[0] | g_GPUState.samplerDirty[1];
}

bool SamplerBit(int index) { return (g_GPUState.samplerDirty[index >> 6] >> (index & 63)) & 1; }
void SetSamplerBit(int index, bool on) {
    uint64_t bit = 1ull << (index & 63);
    if (on) g_GPUState.samplerDirty[index >> 6] |= bit;
    else g_GPUState.samplerDirty[index >> 6] &= ~bit;
}

}  // namespace

void GPUState_Reset() {
    GPUState& s = g_GPUState;
    int32_t keep0 = s.deviceRender[0];
    for (int i = 0; i < GPU_RENDER_STATES; ++i) s.deviceRender[i] = kRenderDefaults[i];
    s.deviceRender[0] = keep0;
    s.deviceRender[17] = FloatBits(0.0f);
    s.deviceRender[18] = FloatBits(1.0f);
    for (int st = 0; st < GPU_SAMPLER_STAGES; ++st) {
        for (int k = 0; k < GPU_SAMPLER_STATES; ++k) s.deviceSampler[st][k] = kSamplerDefaults[k];
        s.deviceSampler[st][5] = FloatBits(0.0f);
        s.deviceSampler[st][6] = FloatBits(16.0f);
        s.deviceSampler[st][7] = FloatBits(0.0f);
    }
    std::memcpy(s.render, s.deviceRender, sizeof s.render);
    std::memcpy(s.sampler, s.deviceSampler, sizeof s.sampler);
    s.renderDirty = (1ull << GPU_RENDER_STATES) - 1;
    s.samplerDirty[0] = ~0ull;
    s.samplerDirty[1] = (1ull << (GPU_SAMPLER_STAGES * GPU_SAMPLER_STATES - 64)) - 1;
    RecomputeAnyDirty();
    s.stackDepth = 0;
    GPUCompanion& c = g_GPUCompanion;
    for (int i = 0; i < GPU_SAMPLER_STAGES; ++i) {
        c.interpolation[i] = 1;
        c.repeat[i] = 0;
    }
    c.fogEnable = false;
    c.fogColour = 0;
    c.fogStart = 0.0f;
    c.fogEnd = 1.0f;
    c.hiddenSurface = true;
    c.perspective = true;
}

void GPUState_SetRenderState(int id, int32_t value) {
    GPUState& s = g_GPUState;
    if (s.render[id] == value) return;
    uint64_t bit = 1ull << id;
    if (value != s.deviceRender[id]) s.renderDirty |= bit;
    else s.renderDirty &= ~bit;
    s.render[id] = value;
    RecomputeAnyDirty();
}

void GPUState_SetSamplerState(int stage, int state, int32_t value) {
    GPUState& s = g_GPUState;
    if (s.sampler[stage][state] == value) return;
    SetSamplerBit(stage * GPU_SAMPLER_STATES + state, value != s.deviceSampler[stage][state]);
    s.sampler[stage][state] = value;
    RecomputeAnyDirty();
}

int32_t GPUState_GetRenderState(int id) {
    if (id < 0 || id >= GPU_RENDER_STATES) return 0;
    return g_GPUState.render[id];
}

int32_t GPUState_GetSamplerState(int stage, int state) {
    if (stage < 0 || stage >= GPU_SAMPLER_STAGES || state < 0 || state >= GPU_SAMPLER_STATES) return 0;
    return g_GPUState.sampler[stage][state];
}

void GPUState_Push() {
    GPUState& s = g_GPUState;
    if (s.stackDepth == GPU_STACK_DEPTH) {
        g_DebugConsole->Output("GPU state stack has run out of space\n");
        return;
    }
    std::memcpy(s.stack[s.stackDepth].render, s.render, sizeof s.render);
    std::memcpy(s.stack[s.stackDepth].sampler, s.sampler, sizeof s.sampler);
    ++s.stackDepth;
}

void GPUState_Pop() {
    GPUState& s = g_GPUState;
    if (s.stackDepth > 0) --s.stackDepth;
    else g_DebugConsole->Output("Attempting to drop below bottom of GPU state stack\n");
    const GPUStateEntry& e = s.stack[s.stackDepth];
    for (int i = 0; i < GPU_RENDER_STATES; ++i) GPUState_SetRenderState(i, e.render[i]);
    for (int i = 0; i < GPU_SAMPLER_STAGES * GPU_SAMPLER_STATES; ++i)
        GPUState_SetSamplerState(i / GPU_SAMPLER_STATES, i % GPU_SAMPLER_STATES, e.sampler[i]);
}

void GPUState_ApplyDirty() {
    GPUState& s = g_GPUState;
    if (s.renderDirty) {
        for (int i = 0; i < GPU_RENDER_STATES; ++i)
            if ((s.renderDirty >> i) & 1) {
                GPUState_SendRenderState(i, s.render[i]);
                s.deviceRender[i] = s.render[i];
            }
        s.renderDirty = 0;
    }
    if (s.samplerDirty[0] | s.samplerDirty[1]) {
        for (int i = 0; i < GPU_SAMPLER_STAGES * GPU_SAMPLER_STATES; ++i)
            if (SamplerBit(i)) {
                int st = i / GPU_SAMPLER_STATES, k = i % GPU_SAMPLER_STATES;
                GPUState_SendSamplerState(st, k, s.sampler[st][k]);
                s.deviceSampler[st][k] = s.sampler[st][k];
            }
        s.samplerDirty[0] = s.samplerDirty[1] = 0;
    }
    s.anyDirty = 0;
}

void GPUState_ApplyAll() {
    GPUState& s = g_GPUState;
    s.renderDirty = (1ull << GPU_RENDER_STATES) - 1;
    s.samplerDirty[0] |= (1ull << GPU_SAMPLER_STATES) - 1;
    s.anyDirty = ~0ull;
    GPUState_ApplyDirty();
}

int32_t D3D_TranslateBlend(int32_t v) { return (v >= 2 && v <= 17) ? v : 1; }
int32_t D3D_TranslateCull(int32_t v) { return v == 1 ? DEVICE_CULL_CW : v == 2 ? DEVICE_CULL_CCW : DEVICE_CULL_NONE; }
int32_t D3D_TranslateFill(int32_t v) { return v == 1 ? 1 : v == 2 ? 2 : 3; }
int32_t D3D_TranslateShade(int32_t v) { return v == 1 ? 1 : 2; }
int32_t D3D_TranslateFogMode(int32_t v) { return (v >= 0 && v <= 2) ? v : 3; }
int32_t D3D_TranslateCompare(int32_t v) { return (v >= 1 && v <= 7) ? v : 8; }
int32_t D3D_TranslateStencilOp(int32_t v) { return (v >= 2 && v <= 8) ? v : 1; }

void GPUState_SendRenderState(int id, int32_t value) {
    if (!g_GraphicsDevice) return;
    int32_t v;
    switch (id) {
        case 2: v = D3D_TranslateFill(value); break;
        case 3: v = D3D_TranslateShade(value); break;
        case 6: case 7: v = D3D_TranslateBlend(value); break;
        case 8: v = D3D_TranslateCull(value); break;
        case 9: case 11: case 29: v = D3D_TranslateCompare(value); break;
        case 16: case 23: v = D3D_TranslateFogMode(value); break;
        case 24: v = value & 15; break;
        case 26: case 27: case 28: v = D3D_TranslateStencilOp(value); break;
        // The separate alpha factors reach the device too: the blend modes
        // request them equal to the colour factors, and a shader pipeline
        // would otherwise blend alpha by whatever was set last.
        case 34: case 35: v = D3D_TranslateBlend(value); break;
        case 0: case 14: case 19: case 22: return;
        default:
            if (id < 1 || id > 35) return;
            v = value;
            break;
    }
    g_GraphicsDevice->SetRenderState(id, static_cast<uint32_t>(v));
}

void GPUState_SendSamplerState(int stage, int state, int32_t value) {
    if (!g_GraphicsDevice || stage < 0 || stage >= GPU_SAMPLER_STAGES) return;
    switch (state) {
        case 0: case 1:
            g_GraphicsDevice->SetSamplerState(stage, state, value == 1 ? DEVICE_FILTER_LINEAR : DEVICE_FILTER_POINT);
            break;
        case 2: case 3:
            g_GraphicsDevice->SetSamplerState(stage, state, value == 0 ? DEVICE_ADDRESS_WRAP : DEVICE_ADDRESS_CLAMP);
            break;
        default:
            break;
    }
}

void GPUState_WriteDebug(uint8_t* buffer) {
    for (int i = 1; i < GPU_RENDER_STATES; ++i) {
        uint32_t v = static_cast<uint32_t>(g_GPUState.render[i]);
        for (int b = 0; b < 4; ++b) buffer[(i - 1) * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
}

void Graphics_EnableNormalize() {
    // Normals are not used by the fixed pipeline of this device; lighting
    // normalises them itself.
}

void Graphics_SetBlendModeExt(int32_t src, int32_t dest) {
    GPUState_SetRenderState(6, src);
    GPUState_SetRenderState(7, dest);
    GPUState_SetRenderState(34, src);
    GPUState_SetRenderState(35, dest);
}

void Graphics_SetBlendMode(int32_t mode) {
    switch (mode) {
        case 1: Graphics_SetBlendModeExt(5, 2); break;
        case 2: Graphics_SetBlendModeExt(5, 4); break;
        case 3: Graphics_SetBlendModeExt(1, 4); break;
        default: Graphics_SetBlendModeExt(5, 6); break;
    }
}

void Graphics_SetColourWriteEnable(bool r, bool g, bool b, bool a) {
    GPUState_SetRenderState(24, (r ? 1 : 0) + 2 * (g ? 1 : 0) + 4 * (b ? 1 : 0) + 8 * (a ? 1 : 0));
}

void Graphics_SetAlphaTest(bool flag) {
    if (g_GraphicsDevice) GPUState_SetRenderState(5, flag ? 1 : 0);
}
bool Graphics_GetAlphaTest() { return g_GPUState.render[5] != 0; }
void Graphics_SetAlphaTestRef(int32_t v) { GPUState_SetRenderState(10, v); }
int32_t Graphics_GetAlphaTestRef() { return g_GPUState.render[10]; }
void Graphics_SetCulling(bool flag) { GPUState_SetRenderState(8, flag ? 2 : 0); }
void Graphics_SetHidden(bool flag) {
    g_GPUCompanion.hiddenSurface = flag;
    GPUState_SetRenderState(1, (Graphics_3DMode && flag) ? 1 : 0);
}
void Graphics_SetLighting(bool flag) { GPUState_SetRenderState(21, flag ? 1 : 0); }
void Graphics_SetShading(bool flag) { GPUState_SetRenderState(3, flag ? 2 : 1); }
void Graphics_SetZWriteEnable(bool flag) { GPUState_SetRenderState(4, flag ? 1 : 0); }

void Graphics_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end) {
    GPUCompanion& c = g_GPUCompanion;
    c.fogEnable = enable;
    c.fogColour = Graphics_ColourToARGBByte(colour, 255);
    c.fogStart = static_cast<float>(start);
    c.fogEnd = static_cast<float>(end);
    int kind = Graphics_GetFogMode();
    if (!enable) {
        GPUState_SetRenderState(13, 0);
        return;
    }
    GPUState_SetRenderState(13, 1);
    if (kind == 1) {
        GPUState_SetRenderState(16, 3);
    } else if (kind == 2) {
        GPUState_SetRenderState(23, 3);
        GPUState_SetRenderState(20, 1);
    } else {
        c.fogEnable = false;
        GPUState_SetRenderState(13, 0);
        return;
    }
    GPUState_SetRenderState(15, static_cast<int32_t>(c.fogColour));
    Graphics_UpdateFogRange();
}

void Graphics_UpdateFogRange() {
    const GPUCompanion& c = g_GPUCompanion;
    float start = c.fogStart, end = c.fogEnd;
    if (Graphics_Projection.orthographic) {
        float n = Graphics_Projection.znear, f = Graphics_Projection.zfar;
        start = (start - n) / (f - n);
        end = (end - n) / (f - n);
    }
    GPUState_SetRenderState(17, FloatBits(start));
    GPUState_SetRenderState(18, FloatBits(end));
}

void Texture_SetInterpolation(bool flag) {
    for (int st = 0; st < GPU_SAMPLER_STAGES; ++st) Texture_SetInterpolationExt(st, flag);
}

void Texture_SetInterpolationExt(int stage, bool flag) {
    if (stage < 0 || stage > 7) return;
    g_GPUCompanion.interpolation[stage] = flag;
    GPUState_SetSamplerState(stage, 0, flag ? 1 : 0);
    GPUState_SetSamplerState(stage, 1, flag ? 1 : 0);
}

void Texture_SetRepeat(bool flag) {
    for (int st = 0; st < GPU_SAMPLER_STAGES; ++st) Texture_SetRepeatExt(st, flag);
}

void Texture_SetRepeatExt(int stage, bool flag) {
    if (stage < 0 || stage > 7) return;
    g_GPUCompanion.repeat[stage] = flag;
    GPUState_SetSamplerState(stage, 2, flag ? 0 : 1);
    GPUState_SetSamplerState(stage, 3, flag ? 0 : 1);
}

bool Texture_GetInterpolation() { return g_GPUCompanion.interpolation[0] != 0; }
bool Texture_GetRepeat() { return g_GPUCompanion.repeat[0] != 0; }

void Texture_SetBlending(bool flag) {
    Graphics_FlushBatch();
    Graphics_SetStageBlending(flag);
}

void Graphics_SetStageBlending(bool flag) {
    if (g_GraphicsDevice) g_GraphicsDevice->SetStageBlending(flag);
}

namespace {
// Global object row 20: the state record holds its defaults from start-up.
const GlobalObjectRow GPU_STATE_ROW[] = {{20, "GPU state record", GPUState_Reset, nullptr}};
const GlobalObjectRegistrar s_GpuStateRow(GPU_STATE_ROW, 1);
}  // namespace
