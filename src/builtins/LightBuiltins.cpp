// The light and fog built-ins: eight directional or point lights, the
// ambient colour and the lighting switch, each definition kept in the light
// table (which the shaders' standard uniforms and draw_light_get read) and
// sent to the device's fixed-function lights at once. First-generation
// projects reach them as d3d_light_*, d3d_set_lighting and d3d_set_fog,
// version-2 projects as draw_light_* and draw_set_lighting.
#include <cmath>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/NumberCast.h"
#include "gfx/GPUState.h"
#include "gfx/LightTable.h"
#include "gfx/Lights.h"
#include "vm/Services.h"

namespace {

constexpr const char* INDEX_MESSAGE = "Light index out of range - must be between 0 and 7 (inclusive)";

bool LightIndex(const RValue* args, int32_t argc, int32_t* index) {
    *index = ArgInt(args, argc, 0);
    if (*index >= 0 && *index < LIGHT_COUNT) return true;
    Vm_ReportError(INDEX_MESSAGE, false);
    return false;
}

// The colour floats of a script colour 0x00BBGGRR, alpha 1.
void SetColour(LightRecord& l, uint32_t colour) {
    l.colour[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    l.colour[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    l.colour[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    l.colour[3] = 1.0f;
}

GFX_BUILTIN(F_LightDefineAmbient) {
    g_LightAmbientColour = static_cast<uint32_t>(ArgInt(args, argc, 0));
    Light_SetAmbient(g_LightAmbientColour);
}

GFX_BUILTIN(F_LightDefineDirection) {
    int32_t index;
    if (!LightIndex(args, argc, &index)) return;
    const float dx = ArgFloat(args, argc, 1), dy = ArgFloat(args, argc, 2), dz = ArgFloat(args, argc, 3);
    const float f = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
    const float nx = dx * f, ny = dy * f, nz = dz * f;
    const uint32_t colour = static_cast<uint32_t>(ArgInt(args, argc, 4)) | 0xFF000000u;
    LightRecord& l = g_LightTable[index];
    l.kind = 0;
    l.direction[0] = -nx;
    l.direction[1] = -ny;
    l.direction[2] = -nz;
    l.direction[3] = 1.0f;
    for (float& p : l.positionRange) p = 0;
    SetColour(l, colour);
    Light_SetDirectional(index, nx, ny, nz, colour);
}

GFX_BUILTIN(F_LightDefinePoint) {
    int32_t index;
    if (!LightIndex(args, argc, &index)) return;
    LightRecord& l = g_LightTable[index];
    for (int i = 0; i < 4; ++i) l.positionRange[i] = ArgFloat(args, argc, 1 + i);
    for (float& d : l.direction) d = 0;
    l.kind = 1;
    const uint32_t colour = static_cast<uint32_t>(ArgInt(args, argc, 5));
    SetColour(l, colour);
    Light_SetPoint(index, l.positionRange[0], l.positionRange[1], l.positionRange[2], l.positionRange[3],
                   colour & 0xFFFFFF);
}

GFX_BUILTIN(F_LightEnable) {
    int32_t index;
    if (!LightIndex(args, argc, &index)) return;
    const bool on = ArgBool(args, argc, 1);
    g_LightTable[index].enabled = on ? 1.0f : 0.0f;
    Light_Enable(index, on);
}

GFX_BUILTIN(F_SetLighting) { Graphics_SetLighting(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_GetLighting) { Result_Real(result, GPUState_GetRenderState(21) != 0 ? 1 : 0); }
GFX_BUILTIN(F_LightGetAmbient) { Result_Real(result, g_LightAmbientColour); }

GFX_BUILTIN(F_LightGet) {
    if (argc != 1) {
        Vm_ReportError("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = ArgInt(args, argc, 0);
    if (index < 0 || index >= LIGHT_COUNT) {
        Vm_ReportError("draw_light_get() - light index out of range", false);
        return;
    }
    const LightRecord& l = g_LightTable[index];
    const float* four = l.kind == 1 ? l.positionRange : l.direction;
    auto byte = [](float f) { return static_cast<uint32_t>(static_cast<int32_t>(f * 255.0f)) & 0xFF; };
    const uint32_t colour = 0xFF000000u | byte(l.colour[2]) << 16 | byte(l.colour[1]) << 8 | byte(l.colour[0]);
    const double v[7] = {l.enabled, static_cast<double>(l.kind), four[0], four[1], four[2], four[3],
                         static_cast<double>(colour)};
    Value_MakeRealArray(result, 7, v);
}

GFX_BUILTIN(F_D3DSetFog) {
    const bool enable = ArgBool(args, argc, 0);
    const uint32_t colour = static_cast<uint32_t>(Number_TruncToInt32(std::nearbyint(ArgReal(args, argc, 1))));
    Graphics_SetFog(enable, colour, static_cast<int16_t>(ArgInt(args, argc, 2)),
                    static_cast<int16_t>(ArgInt(args, argc, 3)));
}

const GfxBuiltin kFirstGeneration[] = {
    {"d3d_set_fog", F_D3DSetFog, 4, 1},
    {"d3d_set_lighting", F_SetLighting, 1, 1},
    {"d3d_light_define_ambient", F_LightDefineAmbient, 1, 1},
    {"d3d_light_define_direction", F_LightDefineDirection, 5, 1},
    {"d3d_light_define_point", F_LightDefinePoint, 6, 1},
    {"d3d_light_enable", F_LightEnable, 2, 1},
};

const GfxBuiltin kVersion2[] = {
    {"draw_light_define_ambient", F_LightDefineAmbient, 1, 1},
    {"draw_light_define_direction", F_LightDefineDirection, 5, 1},
    {"draw_light_define_point", F_LightDefinePoint, 6, 1},
    {"draw_light_enable", F_LightEnable, 2, 1},
    {"draw_set_lighting", F_SetLighting, 1, 1},
    {"draw_light_get_ambient", F_LightGetAmbient, 0, 1},
    {"draw_light_get", F_LightGet, 1, 1},
    {"draw_get_lighting", F_GetLighting, 0, 1},
};

}  // namespace

void LightBuiltins_RegisterFirstGeneration() { Gfx_AddBuiltins(kFirstGeneration); }
void LightBuiltins_RegisterVersion2() { Gfx_AddBuiltins(kVersion2); }
