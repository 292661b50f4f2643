// The eight lights, the ambient colour and the lighting switch as the
// shaders' standard uniforms read them. Lights start with every field 0,
// the ambient colour white; the lighting switch is the lighting render state.
#pragma once

#include <cstdint>

constexpr int LIGHT_COUNT = 8;

struct LightRecord {
    float enabled;            // 1.0 or 0.0
    int32_t kind;             // 0 directional, 1 point
    float direction[4];       // towards the light, w 1 (directional lights)
    float positionRange[4];   // x, y, z, range (point lights)
    float colour[4];          // r, g, b, a in 0..1
};

extern LightRecord g_LightTable[LIGHT_COUNT];
// Script colour 0x00BBGGRR (top byte the alpha), initially 0xFFFFFFFF.
extern uint32_t g_LightAmbientColour;
