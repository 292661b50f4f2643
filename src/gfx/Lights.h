// The device's fixed-function lights: the ambient colour, directional and
// point lights and their switches. The light table the scripts and shaders
// read is kept by the light built-ins (gfx/LightTable.h); these only tell
// the device. The material is white throughout: the lit colour is the
// ambient colour plus the vertex colour times the lights' diffuse sum.
#pragma once

#include <cstdint>

// Script colour 0x00BBGGRR.
void Light_SetAmbient(uint32_t colour);
// A unit direction, pointing from the light into the scene.
void Light_SetDirectional(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Light_Enable(int32_t index, bool on);
