// The font resource: a glyph table sorted by code, each glyph a rectangle of
// the font's image (a texture-page item of the data file, the built-in debug
// image, or the glyph-cache texture of a font read from a font file) with its
// pen advance, or a frame of a sprite for fonts made from sprites.
//
// Glyph records of data-file fonts are used in place inside the data file;
// the built-in font and sprite fonts keep theirs in one block behind the
// pointer array; fonts from a font file allocate one record per glyph and
// render it into a cache cell the first time it is needed.
#pragma once

#include <cstdint>

#include "resources/FontGlyphCache.h"

struct TPageEntry;
class DataReader;

#pragma pack(push, 1)
struct FontGlyph {  // 16 bytes; kerning pairs may follow in the data file
    uint16_t code;
    int16_t x, y;
    int16_t w;  // sprite fonts: the frame drawn for the glyph
    int16_t h;
    int16_t shift;
    int16_t offset;
    uint16_t pairCount;
};
#pragma pack(pop)
static_assert(sizeof(FontGlyph) == 16, "glyph records are 16 bytes in the data file");

// The code every missing character falls back to when the font has it.
constexpr uint16_t FONT_MISSING_GLYPH = 9647;

class CFontTS {
public:
    CFontTS();
    virtual ~CFontTS();

    // The built-in debug font over `table` (4 bytes x, y, w, h per code from
    // `first`), drawn from `texture` (the 256 x 128 built-in image).
    static CFontTS* CFontTSDefault(const uint8_t* table, int first, int last, int texture);
    // A font from a FreeType-readable file (save area first, then the game's
    // files); a font that fails to load has no glyphs and measures 0.
    static CFontTS* CFontTSFromFile(const char* fileName, int size, bool bold, bool italic, int first, int last);
    // A font whose glyphs are the frames of a sprite, one per character of
    // the UTF-8 map; empty when the sprite does not exist.
    static CFontTS* CFontTSFromSprite(int sprite, const char* map, bool proportional, int separation);

    // Fills the font from the FONT record at `record` of the file image.
    // Raises DataFileError for a record that points outside the file.
    bool LoadFromChunk(const DataReader& r, uint32_t record);
    void Clear();

    FontGlyph* GetGlyph(int code);
    int32_t GetGlyphAdvance(int code);
    int32_t LineWidth(const uint16_t* text);

    // The own texture from the alpha map (fonts with a name that are no
    // sprite fonts); FreeTexture releases it.
    void InitTexture();
    void FreeTexture();
    // The page item when the font has one, else the texture index.
    intptr_t GetTexture() const;

    // One line of text (0-terminated UTF-16); colours are script colours
    // 0x00BBGGRR, angles degrees.
    void DrawLine(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void DrawLineTransformed(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha);
    void DrawLineColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha);
    void DrawLineTransformedColour(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    const char* GetName() const { return name; }
    int32_t GetSize() const { return size; }
    bool GetBold() const { return bold != 0; }
    bool GetItalic() const { return italic != 0; }
    int32_t GetFirst() const { return first; }
    int32_t GetLast() const { return last; }
    int32_t GetMaxHeight() const { return maxHeight; }

    char* name = nullptr;
    int32_t size = 12;
    uint8_t bold = 0, italic = 0;
    int32_t charset = 0;
    int32_t antialias = 0;
    int32_t first = 32, last = 128;
    int32_t sprite = -1;
    int32_t bitmapWidth = 0, bitmapHeight = 0;
    int32_t maxHeight = 0;
    struct {
        int32_t length;
        uint8_t* bytes;
    } alphaMap = {0, nullptr};
    int32_t texture = -1;
    TPageEntry* entry = nullptr;
    int32_t glyphCount = 0;
    FontGlyph** glyphs = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    float texelInset = 0.0f;
    uint8_t* fileData = nullptr;
    int32_t fileSize = 0;
    FontGlyphCache cache;
    FontGlyphCell** cellOfGlyph = nullptr;

private:
    bool LoadFreeType();
    int GlyphIndex(int code) const;
    // The own entry of the built-in font (22 bytes).
    TPageEntry* ownEntry = nullptr;
};
