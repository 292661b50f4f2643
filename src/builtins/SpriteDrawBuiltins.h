// The sprite, background and text drawing built-ins, and the direct forms
// that compiled code calls without the built-in table.
#pragma once

#include <cstdint>

class CInstance;

// Registers the drawing built-ins; the graphics family's registrar runs it.
void SpriteDrawBuiltins_Register();

void Draw_Self(CInstance* self);
void Draw_Sprite(CInstance* self, int32_t sprite, int32_t subimage, float x, float y);
void Draw_SpriteExt(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
void Draw_SpritePart(CInstance* self, int32_t sprite, int32_t subimage, float left, float top, float w, float h,
                     float x, float y);
