// The sprite resource: an animated image of frames with an origin, a
// bounding box, optional per-pixel collision masks and a playback speed.
//
// Frames of data-file sprites are texture-page items inside the data file
// and are drawn straight from their pages. Sprites made or changed at run
// time own a 32-bit bitmap per frame, a texture registered from each, and
// page items covering each texture whole; whenever their bitmaps change
// they rebuild textures, items, bounding box and masks in that order.
#pragma once

#include <cstdint>

class CBitmap32;
class TBitmap;
class IBitmapLoader;
struct TPageEntry;
class DataReader;
struct VectorData;
class CSkeletonSprite;

struct SpriteMask {
    int32_t size;
    uint8_t* bytes;  // width x height bytes, 1 solid
};

struct SpriteRect {
    int32_t left, top, right, bottom;
};

enum SpriteKind : int32_t {
    SPRITE_BITMAP = 0,
    SPRITE_VECTOR = 1,
    SPRITE_SKELETON = 2,
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();

    void Clear();
    // The SPRT entry at `entry` of the file image. Raises DataFileError for
    // offsets and counts outside the file.
    bool LoadFromData(const DataReader& r, uint32_t entry, bool version2);

    // A new record (caller frees with Memory_Free); all zero outside the frames.
    SpriteRect* GetFrameRect(int frame) const;
    // A copy of the frame's bitmap, or null.
    TBitmap* GetFrameBitmap(int frame) const;
    // Frame index into 0..frameCount-1, -1 being the last frame.
    int WrapFrame(int frame) const;

    // The frame's page item as a handle, or its texture index; -1 for none.
    intptr_t GetTexture(int frame) const;
    void InitTextures();
    void FreeTextures();
    void CreateTexturePageEntries();
    // Whether the frames are page items of the data file (not owned).
    bool EntriesFromData() const { return entries && !ownsEntries; }

    // Drawing: colours 0x00BBGGRR, angles degrees.
    void Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawSimple(int frame, float x, float y);
    void DrawStretched(int frame, float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(int frame, float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(int frame, float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawPos(int frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawTiled(int frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left,
                   float top, float width, float height, uint32_t colour, float alpha);

    // Vector sprites (kind 1): the data of a SPRT entry or of a whole
    // ".zvs" file, its frames, single shapes and the point test.
    // Data read from a data file raises DataFileError when damaged; bytes
    // of a file fail the load instead.
    bool LoadVectorData(const DataReader& data, uint32_t at, bool fromDataFile, int xo, int yo);
    bool LoadVectorBytes(const uint8_t* bytes, uint32_t size, int xo, int yo);
    bool LoadVectorFile(const char* fileName, int xo, int yo);
    void FreeVectorData();
    void DrawVector(int frame, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha);
    void DrawVectorTiled(int frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left,
                         float top, float width, float height, uint32_t colour, float alpha);
    // draw_shape: shape id -1 and -2 begin and end a run of shapes whose
    // masks carry from one call to the next.
    void DrawShape(int32_t shapeId, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                   float angle, uint32_t colour, uint32_t edgeColour, float alpha);
    bool CollideShape(int32_t shapeId, float x, float y, float angle, float xscale, float yscale, float px, float py);
    void DrawShapeText(const char* text);
    int32_t EntryCount() const { return entryArrayCount; }

    // Bounding box and masks.
    void ComputeBoundingBox();
    void SetBBoxMode(int mode);
    void SetBBox(const SpriteRect& r);
    void SetPrecise(uint8_t flag);
    void BuildMasks();
    void UnpackMasks();
    void FreeMasks();
    static void BuildShapeMask(const SpriteMask* source, SpriteMask* target, const CBitmap32* frame, int width,
                               int height, const SpriteRect& box, int kind, int tolerance);
    void SetCollisionMask(bool separate, int bboxMode, const SpriteRect& r, int kind, int tolerance);
    void LoadRunLengthMasks(const uint8_t* const* masks, const int32_t* lengths, int count);
    bool MaskCollidePoint(int frame, int x, int y, float xscale, float yscale, float angle, int px, int py);
    bool MaskCollideRect(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale, float angle,
                         const SpriteRect& r);
    bool MaskCollideEllipse(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale, float angle,
                            const SpriteRect& r);
    bool MaskCollideLine(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale, float angle,
                         int x1, int y1, int x2, int y2);
    bool MaskCollideMask(int frame, const SpriteRect& box, int x, int y, float xscale, float yscale, float angle,
                         CSprite* other, int otherFrame, const SpriteRect& otherBox, int ox, int oy, float oxscale,
                         float oyscale, float oangle);

    // Creation and editing at run time.
    // The image file's bytes (JPEG, GIF or PNG) as frames of this sprite.
    bool LoadFromMemory(const uint8_t* bytes, int32_t size, int frames, bool precise, bool removeBack, bool smooth,
                        int xo, int yo, bool alphaFromFile);
    bool LoadFromFile(const char* fileName, int frames, bool precise, bool removeBack, bool smooth, int xo, int yo,
                      bool alphaFromFile);
    bool CreateFromPixels(const uint32_t* pixels, int width, int height, int frames, bool precise, bool removeBack,
                          bool smooth, int xo, int yo, bool alphaFromFile);
    void LoadStrip(IBitmapLoader* loader, bool removeBack, bool smooth, int frames, bool alphaFromFile);
    void CreateFromBitmap(TBitmap* bitmap, bool precise, bool removeBack, bool smooth, bool preload, int xo, int yo,
                          bool alphaFromFile);
    void AddFrameFromBitmap(TBitmap* bitmap, bool removeBack, bool smooth, bool alphaFromFile);
    void Assign(const CSprite* source);
    bool ReadBackFrames();
    // For a sprite drawing the data file's page items: reads its frames back
    // and makes them its own (textures, entries, masks), each entry scaled
    // like the item it replaces so that frames packed smaller on their page
    // keep drawing at full size. False (nothing changed but the frames read
    // so far) when the pages cannot be read.
    bool OwnFramesFromPages();
    void Merge(const CSprite* source);
    void SetAlphaFromSprite(const CSprite* source);

    int32_t bboxMode = 0;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t boundRadius = 0;
    uint8_t precise = 1;
    uint8_t rotatedBoxCheck = 0;
    uint8_t hasMasks = 0;
    uint8_t transparent = 1;
    uint8_t smooth = 0;
    uint8_t preload = 1;
    uint8_t maskPerFrame = 1;
    uint8_t ownsEntries = 0;
    int32_t ownedEntryCount = 0;
    int32_t maskCount = 0;
    SpriteMask* masks = nullptr;
    int32_t bitmapCount = 0;
    CBitmap32** bitmaps = nullptr;
    int32_t textureCount = 0;
    int32_t* textures = nullptr;
    TPageEntry** entries = nullptr;
    const char* name = nullptr;
    int32_t index = 0;
    int32_t dataMaskCount = 0;
    const uint8_t* dataMasks = nullptr;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    int32_t kind = SPRITE_BITMAP;
    uint8_t vectorLoaded = 0;  // the vector data came from the data file
    VectorData* vectorData = nullptr;
    CSkeletonSprite* skeleton = nullptr;  // kind 2

private:
    void FinishFrames();
    void FreeEntries();
    void FreeBitmaps();
    // The array of entry pointers is the sprite's own (also when the items
    // it points at live in the data file); copies get their own array.
    int32_t entryArrayCount = 0;
};

// Set while an orthographic projection chosen by the game is in force
// (d3d_set_projection_ortho; the other projection built-ins clear it):
// sprites are then never culled.
extern bool g_ProjectionSetByGame;

// The bound radius of a frame of this size around this origin.
int32_t Sprite_BoundRadius(int width, int height, int xOrigin, int yOrigin);
// value - floor(value / period) * period in single precision; value when
// period <= 0.
float Sprite_WrapPositive(float value, float period);
