// Sprites made and changed at run time: frames from image files (a
// horizontal strip), from the screen or a surface, copies, appended frames
// and alpha taken from another sprite. Every path ends with the frames'
// textures, page items, bounding box and masks rebuilt in that order.
#include <cctype>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"
#include "gfx/DeviceTexture.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "files/FileLocations.h"
#include "resources/ResourceFiles.h"
#include "resources/Skeleton.h"
#include "resources/Sprite.h"
#include "vm/Services.h"

namespace {
// Whether `name` ends in `suffix`, letter case aside.
bool EndsWithNoCase(const char* name, const char* suffix) {
    const size_t n = name ? std::strlen(name) : 0, k = std::strlen(suffix);
    if (n <= k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(name[n - k + i])) != suffix[i]) return false;
    return true;
}

constexpr const char* SPRITE_FILE = "Files/Sprite/Sprite_Class";

CBitmap32** NewBitmapArray(int32_t n) {
    return static_cast<CBitmap32**>(
        Memory_Alloc(static_cast<uint32_t>((n > 0 ? n : 1) * sizeof(CBitmap32*)), SPRITE_FILE, __LINE__, true));
}

CBitmap32* BlankBitmap(int w, int h) {
    CBitmap32* b = CBitmap32::ConstructFilled(w, h, 0);
    std::memset(b->pixels, 0, static_cast<size_t>(b->width) * b->height * 4);
    return b;
}
}  // namespace

void CSprite::FinishFrames() {
    InitTextures();
    CreateTexturePageEntries();
    ComputeBoundingBox();
    BuildMasks();
}

bool CSprite::LoadFromFile(const char* fileName, int frames, bool precise_, bool removeBack, bool smooth_, int xo,
                           int yo, bool alphaFromFile) {
    // A ".zvs" file holds vector data; skeleton files (".json") are tried
    // as skeletons first and, when that fails, as images.
    if (EndsWithNoCase(fileName, ".zvs")) return LoadVectorFile(fileName, xo, yo);
    if (EndsWithNoCase(fileName, ".json")) {
        auto* loaded = new CSkeletonSprite();
        if (loaded->LoadFromFile(fileName)) {
            Clear();
            skeleton = loaded;
            frameCount = 2147483647;
            kind = SPRITE_SKELETON;
            return true;
        }
        delete loaded;
    }
    int32_t size = 0;
    uint8_t* bytes = Resource_LoadFile(fileName, &size);
    if (!bytes) return false;
    const bool ok = LoadFromMemory(bytes, size, frames, precise_, removeBack, smooth_, xo, yo, alphaFromFile);
    Memory_Free(bytes);
    return ok;
}

bool CSprite::LoadFromMemory(const uint8_t* bytes, int32_t size, int frames, bool precise_, bool removeBack,
                             bool smooth_, int xo, int yo, bool alphaFromFile) {
    bool ok = false;
    int w = 0, h = 0;
    uint32_t* pixels = nullptr;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        pixels = JPEG_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
    else if (size >= 4 && std::memcmp(bytes, "GIF8", 4) == 0)
        pixels = GIF_Decode(bytes, static_cast<uint32_t>(size), &w, &h);
    if (pixels) {
        ok = CreateFromPixels(pixels, w, h, frames, precise_, removeBack, smooth_, xo, yo, alphaFromFile);
        Memory_Free(pixels);
    } else {
        uint8_t* png = Texture_DecodePNG(bytes, static_cast<uint32_t>(size), &w, &h, false);
        if (png) ok = CreateFromPixels(reinterpret_cast<uint32_t*>(png), w, h, frames, precise_, removeBack, smooth_,
                                       xo, yo, alphaFromFile);
        Texture_FreeDecodedPNG();
    }
    return ok;
}

bool CSprite::CreateFromPixels(const uint32_t* pixels, int w, int h, int frames, bool precise_, bool removeBack,
                               bool smooth_, int xo, int yo, bool alphaFromFile) {
    BitmapLoader* loader = BitmapLoader::Create(pixels, w, h);
    LoadStrip(loader, removeBack, smooth_, frames, alphaFromFile);
    delete loader;
    xOrigin = xo;
    yOrigin = yo;
    precise = precise_;
    bboxMode = 0;
    preload = 1;
    FinishFrames();
    return true;
}

void CSprite::LoadStrip(IBitmapLoader* loader, bool removeBack, bool smooth_, int frames, bool alphaFromFile) {
    Clear();
    transparent = removeBack;
    smooth = smooth_;
    TBitmap* image = loader ? loader->CreateFrameBitmap(0) : nullptr;
    if (!image) {
        g_DebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    frameCount = frames < 1 ? 1 : frames;
    width = image->GetWidth() / frameCount;
    height = image->GetHeight();
    CBitmap32* whole = CBitmap32::ConstructFromTBitmap(image, removeBack, smooth_, alphaFromFile);
    delete image;
    bitmaps = NewBitmapArray(frameCount);
    for (int32_t i = 0; i < frameCount; ++i) bitmaps[i] = CBitmap32::ConstructPart(whole, i * width, 0, width, height);
    bitmapCount = frameCount;
    delete whole;
}

void CSprite::CreateFromBitmap(TBitmap* bitmap, bool precise_, bool removeBack, bool smooth_, bool preload_, int xo,
                               int yo, bool alphaFromFile) {
    const char* keptName = name;
    int32_t keptIndex = index;
    Clear();
    name = keptName;
    index = keptIndex;
    if (!bitmap) return;
    frameCount = 1;
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    transparent = removeBack;
    smooth = smooth_;
    preload = preload_;
    precise = precise_;
    xOrigin = xo;
    yOrigin = yo;
    bboxMode = 0;
    bitmaps = NewBitmapArray(1);
    bitmaps[0] = CBitmap32::ConstructFromTBitmap(bitmap, removeBack, smooth_, alphaFromFile);
    bitmapCount = 1;
    FinishFrames();
}

void CSprite::AddFrameFromBitmap(TBitmap* bitmap, bool removeBack, bool smooth_, bool alphaFromFile) {
    if (!bitmap) return;
    if (frameCount <= 0) {
        frameCount = 0;
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
    }
    // Frames still on the data file's pages are read back first so that
    // they survive as bitmaps; frames that cannot be read stay empty.
    if (EntriesFromData() && bitmapCount < frameCount) ReadBackFrames();
    CBitmap32** grown = NewBitmapArray(frameCount + 1);
    for (int32_t i = 0; i < frameCount; ++i)
        grown[i] = i < bitmapCount && bitmaps[i] ? bitmaps[i] : BlankBitmap(width, height);
    for (int32_t i = frameCount; i < bitmapCount; ++i) delete bitmaps[i];
    Memory_Free(bitmaps);
    bitmaps = grown;
    CBitmap32* frame = CBitmap32::ConstructFromTBitmap(bitmap, removeBack, smooth_, alphaFromFile);
    frame->Resize(width, height);
    bitmaps[frameCount] = frame;
    ++frameCount;
    bitmapCount = frameCount;
    FreeEntries();
    FinishFrames();
}

void CSprite::Assign(const CSprite* source) {
    if (!source || source->kind != SPRITE_BITMAP) return;
    Clear();
    width = source->width;
    height = source->height;
    bboxLeft = source->bboxLeft;
    bboxTop = source->bboxTop;
    bboxRight = source->bboxRight;
    bboxBottom = source->bboxBottom;
    transparent = source->transparent;
    smooth = source->smooth;
    preload = source->preload;
    bboxMode = source->bboxMode;
    precise = source->precise;
    xOrigin = source->xOrigin;
    yOrigin = source->yOrigin;
    frameCount = source->frameCount;
    boundRadius = source->boundRadius;
    if (source->EntriesFromData()) {
        entryArrayCount = source->entryArrayCount;
        entries = static_cast<TPageEntry**>(Memory_Alloc(
            entryArrayCount * sizeof(TPageEntry*) + 8, SPRITE_FILE, __LINE__, true));
        std::memcpy(entries, source->entries, static_cast<size_t>(entryArrayCount) * sizeof(TPageEntry*));
    }
    if (source->bitmapCount > 0) {
        bitmaps = NewBitmapArray(source->bitmapCount);
        for (int32_t i = 0; i < source->bitmapCount; ++i) bitmaps[i] = CBitmap32::ConstructCopy(source->bitmaps[i]);
        bitmapCount = source->bitmapCount;
    }
    InitTextures();
    if (!source->entries || source->ownsEntries) CreateTexturePageEntries();
    BuildMasks();
}

bool CSprite::OwnFramesFromPages() {
    if (!EntriesFromData() || !ReadBackFrames()) return false;
    std::vector<TPageEntry> kept;
    for (int32_t i = 0; i < entryArrayCount; ++i) kept.push_back(entries[i] ? *entries[i] : TPageEntry{});
    FreeEntries();  // the data file's entries are dropped, not freed
    InitTextures();
    CreateTexturePageEntries();
    for (int32_t i = 0; i < entryArrayCount && i < static_cast<int32_t>(kept.size()); ++i) {
        int scale = kept[i].sourceWidth > 0 ? kept[i].targetWidth / kept[i].sourceWidth : 1;
        if (scale < 1) scale = 1;
        TPageEntry* e = entries[i];
        e->targetWidth = static_cast<int16_t>(e->targetWidth * scale);
        e->targetHeight = static_cast<int16_t>(e->targetHeight * scale);
        e->boundingWidth = e->targetWidth;
        e->boundingHeight = e->targetHeight;
    }
    BuildMasks();
    return true;
}

bool CSprite::ReadBackFrames() {
    if (kind != SPRITE_BITMAP || !entries) return false;
    if (!bitmaps || bitmapCount < frameCount) {
        CBitmap32** grown = NewBitmapArray(frameCount);
        for (int32_t i = 0; i < bitmapCount; ++i) grown[i] = bitmaps[i];
        Memory_Free(bitmaps);
        bitmaps = grown;
    }
    for (int32_t i = 0; i < frameCount; ++i) {
        const TPageEntry* e = i < entryArrayCount ? entries[i] : nullptr;
        if (!e || e->sourceWidth <= 0 || e->sourceHeight <= 0 || e->targetWidth < e->sourceWidth) return false;
        uint8_t* rows = DeviceTexture_GetPixels(Texture_GetHandle(e->texture), e->sourceX, e->sourceY,
                                                e->sourceWidth, e->sourceHeight);
        if (!rows) return false;
        const int scale = e->targetWidth / e->sourceWidth;
        const int w = e->boundingWidth / scale, h = e->boundingHeight / scale;
        CBitmap32* b = BlankBitmap(w, h);
        const int ox = e->targetX / scale, oy = e->targetY / scale;
        for (int y = 0; y < e->sourceHeight; ++y)
            for (int x = 0; x < e->sourceWidth; ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= b->width || ty >= b->height) continue;
                std::memcpy(&b->pixels[static_cast<size_t>(ty) * b->width + tx],
                            rows + (static_cast<size_t>(y) * e->sourceWidth + x) * 4, 4);
            }
        Memory_Free(rows);
        if (i < bitmapCount) delete bitmaps[i];
        bitmaps[i] = b;
        if (bitmapCount < i + 1) bitmapCount = i + 1;
    }
    return true;
}

void CSprite::Merge(const CSprite* source) {
    if (!source) return;
    if (frameCount <= 0) {
        width = source->width;
        height = source->height;
    }
    if (!bitmaps) {
        Vm_ReportError("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (!source->bitmaps) {
        Vm_ReportError("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    const int32_t total = bitmapCount + source->bitmapCount;
    CBitmap32** grown = NewBitmapArray(total);
    for (int32_t i = 0; i < bitmapCount; ++i) grown[i] = bitmaps[i];
    for (int32_t i = 0; i < source->bitmapCount; ++i) {
        CBitmap32* b = CBitmap32::ConstructCopy(source->bitmaps[i]);
        b->Resize(width, height);
        grown[bitmapCount + i] = b;
    }
    Memory_Free(bitmaps);
    bitmaps = grown;
    frameCount += source->frameCount;
    bitmapCount = total;
    FinishFrames();
}

void CSprite::SetAlphaFromSprite(const CSprite* source) {
    if (!source || source->frameCount <= 0) return;
    if (EntriesFromData()) {
        Vm_ReportError("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (source->EntriesFromData()) {
        Vm_ReportError("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    for (int32_t i = 0; i < bitmapCount; ++i) {
        int32_t s = i % source->frameCount;
        if (bitmaps[i] && s < source->bitmapCount && source->bitmaps[s]) bitmaps[i]->SetAlphaFromBitmap(source->bitmaps[s]);
    }
    InitTextures();
    CreateTexturePageEntries();
}
