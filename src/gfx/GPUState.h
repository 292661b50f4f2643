// Requested render and sampler states.
//
// Drawing code never sets device states itself: it requests values here. The
// record keeps what was last sent to the device beside what is requested and
// marks every requested value that differs as dirty; the vertex batch tests
// one word (anyDirty) to know whether it may keep appending, and its flush
// sends the dirty states in one pass. A state changed and changed back before
// a flush therefore costs nothing. A 32-entry stack saves and restores the
// requested values for gpu_push_state / gpu_pop_state.
#pragma once

#include <cstdint>

constexpr int GPU_RENDER_STATES = 36;
constexpr int GPU_SAMPLER_STAGES = 8;
constexpr int GPU_SAMPLER_STATES = 10;
constexpr int GPU_STACK_DEPTH = 32;

struct GPUStateEntry {
    int32_t render[GPU_RENDER_STATES];
    int32_t sampler[GPU_SAMPLER_STAGES * GPU_SAMPLER_STATES];
};

struct GPUState {
    uint64_t renderDirty;
    uint64_t samplerDirty[2];  // bit stage * 10 + state
    int32_t deviceRender[GPU_RENDER_STATES];
    int32_t deviceSampler[GPU_SAMPLER_STAGES][GPU_SAMPLER_STATES];
    int32_t render[GPU_RENDER_STATES];
    int32_t sampler[GPU_SAMPLER_STAGES][GPU_SAMPLER_STATES];
    uint64_t anyDirty;
    GPUStateEntry stack[GPU_STACK_DEPTH];
    int32_t stackDepth;
};

extern GPUState g_GPUState;

// Companion flags beside the record.
struct GPUCompanion {
    uint8_t interpolation[GPU_SAMPLER_STAGES];
    uint8_t repeat[GPU_SAMPLER_STAGES];
    bool fogEnable;
    uint32_t fogColour;  // 0xAARRGGBB
    float fogStart, fogEnd;
    bool hiddenSurface;
    bool perspective;
};
extern GPUCompanion g_GPUCompanion;

// Set by d3d_start / d3d_end (the 3D mode flag).
extern uint8_t Graphics_3DMode;

void GPUState_Reset();
void GPUState_SetRenderState(int id, int32_t value);
void GPUState_SetSamplerState(int stage, int state, int32_t value);
int32_t GPUState_GetRenderState(int id);
int32_t GPUState_GetSamplerState(int stage, int state);
void GPUState_Push();
void GPUState_Pop();
void GPUState_ApplyDirty();
void GPUState_ApplyAll();
void GPUState_SendRenderState(int id, int32_t value);
void GPUState_SendSamplerState(int stage, int state, int32_t value);
// Requested render states 1..35 as 35 little-endian words (140 bytes).
void GPUState_WriteDebug(uint8_t* buffer);
void Graphics_EnableNormalize();

int32_t D3D_TranslateBlend(int32_t v);
int32_t D3D_TranslateCull(int32_t v);
int32_t D3D_TranslateFill(int32_t v);
int32_t D3D_TranslateShade(int32_t v);
int32_t D3D_TranslateFogMode(int32_t v);
int32_t D3D_TranslateCompare(int32_t v);
int32_t D3D_TranslateStencilOp(int32_t v);

// The state operations behind the drawing built-ins.
void Graphics_SetBlendModeExt(int32_t src, int32_t dest);
void Graphics_SetBlendMode(int32_t mode);
void Graphics_SetColourWriteEnable(bool r, bool g, bool b, bool a);
void Graphics_SetAlphaTest(bool flag);
bool Graphics_GetAlphaTest();
void Graphics_SetAlphaTestRef(int32_t v);
int32_t Graphics_GetAlphaTestRef();
void Graphics_SetCulling(bool flag);
void Graphics_SetHidden(bool flag);
void Graphics_SetLighting(bool flag);
void Graphics_SetShading(bool flag);
void Graphics_SetZWriteEnable(bool flag);
void Graphics_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end);
void Graphics_UpdateFogRange();
void Texture_SetInterpolation(bool flag);
void Texture_SetInterpolationExt(int stage, bool flag);
void Texture_SetRepeat(bool flag);
void Texture_SetRepeatExt(int stage, bool flag);
bool Texture_GetInterpolation();
bool Texture_GetRepeat();
void Texture_SetBlending(bool flag);
void Graphics_SetStageBlending(bool flag);
