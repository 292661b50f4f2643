// The glyph cache of a font read from a font file: one texture divided into
// equal cells, each holding one rendered glyph. Cells form a list, most
// recently taken first; the tail is the next cell to reuse, so a glyph is
// evicted only when every other cell was taken more recently.
#pragma once

#include <cstdint>

struct FT_FaceRec_;
class DeviceTexture;
struct FontGlyph;

struct FontGlyphCell {
    FontGlyphCell* next;
    FontGlyphCell* previous;
    FontGlyph* glyph;  // null: free
    int32_t x, y;
    int32_t lastUse;  // frame number
};

struct FontGlyphCache {
    FontGlyphCell* head = nullptr;
    FontGlyphCell* tail = nullptr;
    DeviceTexture* deviceTexture = nullptr;
    int32_t textureIndex = -1;
    int32_t cellCount = 0;
    FT_FaceRec_* face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t gapX = 2, gapY = 2;

    // Makes the texture (white, alpha 0) and the cells; returns the first.
    FontGlyphCell* Init(int width, int height, FT_FaceRec_* face, int wanted);
    // Renders `glyph` into the least recently taken cell.
    FontGlyphCell* Take(FontGlyph* glyph, int32_t frame, bool antialiased);
    void FreeCells();
};

// Bytes per pixel of a device texture's memory copy by its format code.
int DeviceTexture_BytesPerPixel(const DeviceTexture* texture);

// The font_add_enable_aa switch (on at start) and font_texture_page_size
// (1024 at start).
extern bool g_FontAddAntialias;
extern int32_t g_FontTexturePageSize;
