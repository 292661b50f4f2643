// Textured quads: whole textures and texture-page items drawn plain,
// transformed, in part, with four colours and tiled, as vertices of the
// batch (six a quad, a triangle list; the tiled whole-texture draw uses
// four-vertex fans).
#pragma once

#include <cstdint>

class DeviceTexture;
struct TPageEntry;

// shader_enable_corner_id: vertex colours carry a corner number in the low
// bits of red and blue.
extern bool Shader_CornerIdEnabled;
// The cull rectangle of tiled page-item draws and whether the active camera
// is a 2D one (version-2 projects); installed by the room drawing.
extern bool (*Texture_ActiveCameraIs2D)();

bool Texture_Draw(int texture, float x, float y);
bool Texture_DrawTransformed(int texture, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha);
bool Texture_DrawPart(int texture, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, float angle, uint32_t colour, float alpha);
bool Texture_DrawGeneral(int texture, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha);
bool Texture_DrawTiled(int texture, float xo, float yo, float x, float y, float xscale, float yscale, bool htiled,
                       bool vtiled, float rleft, float rtop, float rwidth, float rheight, uint32_t colour, float alpha);
bool Texture_DrawPageItem(TPageEntry* item, float x, float y);
bool Texture_DrawPageItemPos(TPageEntry* item, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, uint32_t colour, float alpha);
bool Texture_DrawPageItemTransformed(TPageEntry* item, float xo, float yo, float x, float y, float xscale, float yscale,
                                     float angle, uint32_t colour, float alpha);
bool Texture_DrawPageItemPart(TPageEntry* item, float left, float top, float width, float height, float x, float y,
                              float xscale, float yscale, float angle, uint32_t colour, float alpha);
bool Texture_DrawPageItemGeneral(TPageEntry* item, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                 uint32_t c4, float alpha);
bool Texture_DrawPageItemTiled(TPageEntry* item, float xo, float yo, float x, float y, float xscale, float yscale,
                               bool htiled, bool vtiled, uint32_t colour, float alpha);
// Corners top-left, top-right, bottom-right, bottom-left; colours 0xAARRGGBB.
void Texture_QueueQuad(DeviceTexture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4, float u0, float v0, float u1, float v1, uint32_t c1, uint32_t c2, uint32_t c3,
                       uint32_t c4);
