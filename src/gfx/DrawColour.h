// The draw colour and alpha every untextured shape, primitive vertex and
// text line takes, with the colour built-ins' cores.
#pragma once

#include <cstdint>

struct DrawColourState {
    uint32_t colour;         // 0xAARRGGBB; the top byte always equals alpha
    int32_t alpha;           // 0..255
    uint32_t defaultColour;  // from the options chunk's "@@DrawColour"
};
extern DrawColourState DrawColour;

void Draw_SetColour(int32_t colour);
void Draw_SetAlpha(float alpha);
uint32_t Draw_GetColour();
float Draw_GetAlpha();
void Draw_SetBlendMode(int32_t mode);
// Restores the default colour word (a version-2 project's game restart).
void Draw_RestoreDefaultColour();
// The options chunk's "@@DrawColour" constant, any C base notation.
void Draw_SetDefaultColourFromText(const char* text);

// The text state lives with the fonts; the forwards go through these.
struct TextStateHooks {
    void (*setFont)(int32_t font);
    void (*setHAlign)(int32_t align);
    void (*setVAlign)(int32_t align);
};
extern TextStateHooks g_TextStateHooks;
void Draw_SetFont(int32_t font);
void Draw_SetHAlign(int32_t align);
void Draw_SetVAlign(int32_t align);
