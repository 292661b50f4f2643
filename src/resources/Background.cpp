#include "resources/Background.h"

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"
#include "gfx/Colour.h"
#include "gfx/DeviceTexture.h"
#include "gfx/DrawColour.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "runner/DataFile.h"
#include "resources/ResourceFiles.h"

namespace {
constexpr const char* BACKGROUND_FILE = "Files/Background/Background_Class";
constexpr float PI_F = 3.1415927410125732f;

float Radians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * static_cast<double>(PI_F) / 180.0);
}
}  // namespace

CBackground::CBackground() { Clear(); }

CBackground::~CBackground() { Clear(); }

void Background_Delete(CBackground* background) { delete background; }

void CBackground::FreeEntry() {
    if (ownsEntry) Memory_Free(entry);
    ownsEntry = 0;
    entry = nullptr;
}

void CBackground::Clear() {
    delete bitmap;
    bitmap = nullptr;
    width = height = 0;
    transparent = smooth = preload = 0;
    FreeEntry();
    FreeTexture();
    tileWidth = tileHeight = borderX = borderY = columns = 0;
}

bool CBackground::LoadFromChunk(const DataReader& d, uint32_t record, bool version2) {
    Clear();
    d.Need(record, 24, "background record");
    entry = reinterpret_cast<TPageEntry*>(d.File().Record(d.U32(record + 16, "background texture-page item"),
                                                          sizeof(TPageEntry), "background texture-page item"));
    if (entry) {
        width = entry->boundingWidth;
        height = entry->boundingHeight;
    }
    transparent = d.U32(record + 4, "background flags") != 0;
    smooth = d.U32(record + 8, "background flags") != 0;
    preload = d.U32(record + 12, "background flags") != 0;
    if (version2 && d.I32(record + 20, "background tile version") > 1) {
        tileWidth = d.I32(record + 24, "background tile width");
        tileHeight = d.I32(record + 28, "background tile height");
        borderX = d.I32(record + 32, "background border");
        borderY = d.I32(record + 36, "background border");
        columns = d.I32(record + 40, "background columns");
        framesPerTile = d.I32(record + 44, "background frames per tile");
        tileCount = d.I32(record + 48, "background tile count");
        tileFrameTime = d.U64(record + 56, "background tile frame time");
        uint64_t ids = static_cast<uint64_t>(static_cast<uint32_t>(tileCount)) *
                       static_cast<uint32_t>(framesPerTile) * 4ull;
        d.Need(record + 64ull, ids, "background tile ids");
        tileIds = reinterpret_cast<const uint32_t*>(d.Ptr(record + 64));
    }
    return true;
}

void CBackground::FreeTexture() {
    if (texture >= 0) Texture_Free(texture);
    texture = -1;
}

void CBackground::RecreateTexture() {
    FreeTexture();
    texture = bitmap ? Texture_CreateFromBitmap(bitmap) : -1;
    if (preload && texture >= 0) Texture_Preload(texture);
}

TPageEntry* CBackground::MakeEntry() {
    if (entry && !ownsEntry) return entry;
    FreeEntry();
    if (!bitmap) return nullptr;
    entry = static_cast<TPageEntry*>(Memory_Alloc(sizeof(TPageEntry), BACKGROUND_FILE, __LINE__, true));
    auto w = static_cast<int16_t>(bitmap->width), h = static_cast<int16_t>(bitmap->height);
    *entry = {0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(texture)};
    ownsEntry = 1;
    return entry;
}

void CBackground::CreateFromBitmap(TBitmap* image, bool transparent_, bool smooth_, bool preload_, bool keepAlpha) {
    Clear();
    transparent = transparent_;
    smooth = smooth_;
    preload = preload_;
    if (!image) return;
    width = image->GetWidth();
    height = image->GetHeight();
    const int m = Graphics_GetMaxTextureSize();
    if (width > m || height > m) {
        g_DebugConsole->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", m);
        if (width > m) width = m;
        if (height > m) height = m;
        bitmap = CBitmap32::ConstructFilled(width, height, 0xFFFF0000u);
    } else {
        bitmap = CBitmap32::ConstructFromTBitmap(image, transparent_, smooth_, keepAlpha);
    }
    RecreateTexture();
    MakeEntry();
}

bool CBackground::LoadFromFile(const char* name, bool transparent_, bool smooth_, bool preload_, bool keepAlpha) {
    int32_t size = 0;
    uint8_t* bytes = Resource_LoadFile(name, &size);
    FreeTexture();
    if (!bytes) return true;
    if (!LoadFromMemory(bytes, size, transparent_, smooth_, preload_, keepAlpha))
        g_DebugConsole->Output("Failed to decode background data in %s\n", name);
    Memory_Free(bytes);
    return true;
}

bool CBackground::LoadFromMemory(const uint8_t* bytes, int32_t size, bool transparent_, bool smooth_, bool preload_,
                                 bool keepAlpha) {
    FreeTexture();
    int w = 0, h = 0;
    uint32_t* pixels = nullptr;
    bool fromPng = false;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        pixels = JPEG_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
    } else if (size >= 4 && std::memcmp(bytes, "GIF8", 4) == 0) {
        pixels = GIF_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
    } else if (size >= 4 && bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0) {
        pixels = reinterpret_cast<uint32_t*>(Texture_DecodePNG(bytes, static_cast<uint32_t>(size), &w, &h, false));
        fromPng = true;
    }
    if (pixels) {
        BitmapLoader* loader = BitmapLoader::Create(pixels, w, h);
        TBitmap* frame = loader->CreateFrameBitmap(0);
        CreateFromBitmap(frame, transparent_, smooth_, preload_, keepAlpha);
        delete frame;
        delete loader;
    }
    const bool decoded = pixels != nullptr;
    if (fromPng)
        Texture_FreeDecodedPNG();
    else
        Memory_Free(pixels);
    return decoded;
}

void CBackground::CreateColour(int w, int h, uint32_t colour, bool preload_) {
    Clear();
    preload = preload_;
    bitmap = CBitmap32::ConstructFilled(w, h, colour);
    width = bitmap->width;
    height = bitmap->height;
    RecreateTexture();
    MakeEntry();
}

void CBackground::CreateGradient(int w, int h, uint32_t colour1, uint32_t colour2, int kind, bool preload_) {
    Clear();
    preload = preload_;
    bitmap = CBitmap32::ConstructGradient(w, h, colour1, colour2, kind);
    width = bitmap->width;
    height = bitmap->height;
    RecreateTexture();
    MakeEntry();
}

void CBackground::Assign(const CBackground* other) {
    if (!other || other == this) return;
    Clear();
    width = other->width;
    height = other->height;
    transparent = other->transparent;
    smooth = other->smooth;
    preload = other->preload;
    bool shared = other->entry && !other->ownsEntry;
    if (shared) entry = other->entry;
    if (other->bitmap) bitmap = CBitmap32::ConstructCopy(other->bitmap);
    RecreateTexture();
    if (!shared) MakeEntry();
}

bool CBackground::MakeBitmapFromPage() {
    if (bitmap || !entry) return false;
    // A page item stored larger than its image, or empty, cannot be read
    // back at a whole-number factor.
    if (entry->sourceWidth <= 0 || entry->sourceHeight <= 0 || entry->targetWidth < entry->sourceWidth) return false;
    uint8_t* rows = DeviceTexture_GetPixels(Texture_GetHandle(entry->texture), entry->sourceX, entry->sourceY,
                                            entry->sourceWidth, entry->sourceHeight);
    if (!rows) return false;
    const int e = entry->targetWidth / entry->sourceWidth;
    CBitmap32* b = CBitmap32::ConstructFilled(entry->boundingWidth / e, entry->boundingHeight / e, 0);
    std::memset(b->pixels, 0, static_cast<size_t>(b->width) * b->height * 4);
    const int ox = entry->targetX / e, oy = entry->targetY / e;
    for (int y = 0; y < entry->sourceHeight; ++y)
        for (int x = 0; x < entry->sourceWidth; ++x) {
            int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= b->width || ty >= b->height) continue;
            std::memcpy(&b->pixels[static_cast<size_t>(ty) * b->width + tx],
                        rows + (static_cast<size_t>(y) * entry->sourceWidth + x) * 4, 4);
        }
    Memory_Free(rows);
    bitmap = b;
    FreeEntry();
    RecreateTexture();
    TPageEntry* made = MakeEntry();
    made->targetWidth = static_cast<int16_t>(made->targetWidth * e);
    made->targetHeight = static_cast<int16_t>(made->targetHeight * e);
    made->boundingWidth = made->targetWidth;
    made->boundingHeight = made->targetHeight;
    return true;
}

void CBackground::SetAlphaFromBackground(const CBackground* other) {
    if (!bitmap || !other || !other->bitmap) {
        g_DebugConsole->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    bitmap->SetAlphaFromBitmap(other->bitmap);
    RecreateTexture();
    MakeEntry();
}

intptr_t CBackground::GetTexture() const { return entry ? reinterpret_cast<intptr_t>(entry) : texture; }

void CBackground::Draw(float x, float y) {
    if (entry)
        Texture_DrawPageItem(entry, x, y);
    else
        Texture_Draw(texture, x, y);
}

void CBackground::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    if (entry)
        Texture_DrawPageItemTransformed(entry, 0, 0, x, y, xscale, yscale, Radians(angle), colour, alpha);
    else
        Texture_DrawTransformed(texture, 0, 0, x, y, xscale, yscale, Radians(angle), colour, alpha);
}

void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    const float sx = w / static_cast<float>(width), sy = h / static_cast<float>(height);
    if (entry)
        Texture_DrawPageItemTransformed(entry, 0, 0, x, y, sx, sy, 0, colour, alpha);
    else
        Texture_DrawTransformed(texture, 0, 0, x, y, sx, sy, 0, colour, alpha);
}

void CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                           uint32_t colour, float alpha) {
    if (entry)
        Texture_DrawPageItemPart(entry, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
    else
        Texture_DrawPart(texture, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
}

void CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                              float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    if (entry)
        Texture_DrawPageItemGeneral(entry, left, top, w, h, x, y, xscale, yscale, Radians(angle), c1, c2, c3, c4,
                                    alpha);
    else
        Texture_DrawGeneral(texture, left, top, w, h, x, y, xscale, yscale, Radians(angle), c1, c2, c3, c4, alpha);
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool tileX, bool tileY, float left,
                            float top, float w, float h, uint32_t colour, float alpha) {
    if (entry)
        Texture_DrawPageItemTiled(entry, 0, 0, x, y, xscale, yscale, tileX, tileY, colour, alpha);
    else
        Texture_DrawTiled(texture, 0, 0, x, y, xscale, yscale, tileX, tileY, left, top, w, h, colour, alpha);
}
