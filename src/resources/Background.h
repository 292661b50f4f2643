// The background resource: one image drawn whole, scaled, in part, rotated,
// stretched or tiled, and in version-2 projects a tile set. Its image is a
// texture-page item of the data file, or a bitmap made at run time that owns
// a texture and a page item covering it whole.
#pragma once

#include <cstdint>

class CBitmap32;
class TBitmap;
struct TPageEntry;
class DataReader;

class CBackground {
public:
    CBackground();
    ~CBackground();

    void Clear();
    // The BGND record at `record`; raises DataFileError for offsets outside
    // the file.
    bool LoadFromChunk(const DataReader& r, uint32_t record, bool version2);
    void CreateFromBitmap(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha);
    bool LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // The image file's bytes (JPEG, GIF or PNG); false when none decodes them.
    bool LoadFromMemory(const uint8_t* bytes, int32_t size, bool transparent, bool smooth, bool preload,
                        bool keepAlpha);
    void CreateColour(int w, int h, uint32_t colour, bool preload);
    void CreateGradient(int w, int h, uint32_t colour1, uint32_t colour2, int kind, bool preload);
    void Assign(const CBackground* other);
    bool MakeBitmapFromPage();
    void SetAlphaFromBackground(const CBackground* other);
    void RecreateTexture();
    TPageEntry* MakeEntry();
    void FreeTexture();

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    bool GetTransparent() const { return transparent != 0; }
    bool GetSmooth() const { return smooth != 0; }
    bool GetPreload() const { return preload != 0; }
    intptr_t GetTexture() const;

    // Colours 0x00BBGGRR, angles degrees.
    void Draw(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left, float top,
                   float width, float height, uint32_t colour, float alpha);

    int32_t width = 0, height = 0;
    uint8_t transparent = 0, smooth = 0, preload = 0;
    int32_t texture = -1;
    CBitmap32* bitmap = nullptr;
    TPageEntry* entry = nullptr;
    uint8_t ownsEntry = 0;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t borderX = 0, borderY = 0;
    int32_t columns = 0;
    int32_t framesPerTile = 0;
    int32_t tileCount = 0;
    uint64_t tileFrameTime = 0;
    const uint32_t* tileIds = nullptr;

private:
    void FreeEntry();
};

void Background_Delete(CBackground* background);
