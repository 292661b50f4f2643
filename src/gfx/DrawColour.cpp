#include "gfx/DrawColour.h"

#include <cstdlib>

#include "gfx/GPUState.h"

DrawColourState DrawColour = {0xFF000000u, 255, 0xFF000000u};

namespace {
void NoText(int32_t) {}
}  // namespace

TextStateHooks g_TextStateHooks = {NoText, NoText, NoText};

void Draw_SetColour(int32_t colour) {
    uint32_t c = static_cast<uint32_t>(colour);
    DrawColour.colour = static_cast<uint32_t>(DrawColour.alpha) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void Draw_SetAlpha(float alpha) {
    if (alpha > 1.0f) alpha = 1.0f;
    if (!(alpha >= 0.0f)) alpha = 0.0f;
    DrawColour.alpha = static_cast<int32_t>(alpha * 255.0f);
    DrawColour.colour = (DrawColour.colour & 0xFFFFFF) | static_cast<uint32_t>(DrawColour.alpha) << 24;
}

uint32_t Draw_GetColour() {
    uint32_t c = DrawColour.colour;
    return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}

float Draw_GetAlpha() { return static_cast<float>(DrawColour.alpha) / 255.0f; }

void Draw_SetBlendMode(int32_t mode) { Graphics_SetBlendMode(mode); }

void Draw_RestoreDefaultColour() { DrawColour.colour = DrawColour.defaultColour; }

void Draw_SetDefaultColourFromText(const char* text) {
    uint32_t v = static_cast<uint32_t>(std::strtoul(text ? text : "0", nullptr, 0));
    DrawColour.colour = v;
    DrawColour.defaultColour = v;
}

void Draw_SetFont(int32_t font) { g_TextStateHooks.setFont(font); }
void Draw_SetHAlign(int32_t align) { g_TextStateHooks.setHAlign(align); }
void Draw_SetVAlign(int32_t align) { g_TextStateHooks.setVAlign(align); }
