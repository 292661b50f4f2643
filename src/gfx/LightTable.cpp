#include "gfx/LightTable.h"

LightRecord g_LightTable[LIGHT_COUNT] = {};
uint32_t g_LightAmbientColour = 0xFFFFFFFFu;
