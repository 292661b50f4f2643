#include "resources/Sprite.h"

#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "gfx/Bitmap.h"
#include "gfx/CBitmap32.h"
#include "gfx/TextureRegistry.h"
#include "runner/DataFile.h"
#include "resources/Skeleton.h"
#include "resources/VectorSprite.h"

namespace {
constexpr const char* SPRITE_FILE = "Files/Sprite/Sprite_Class";

int32_t CornerDistance(int64_t a, int64_t b) {
    float fa = static_cast<float>(a) * static_cast<float>(a);
    float fb = static_cast<float>(b) * static_cast<float>(b);
    float sum = static_cast<float>(static_cast<double>(fa) + static_cast<double>(fb));
    float root = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    // Sizes read from a damaged file can put the corner past the i32 range.
    double up = std::ceil(static_cast<double>(root));
    return up >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(up);
}
}  // namespace

int32_t Sprite_BoundRadius(int width, int height, int xOrigin, int yOrigin) {
    int32_t r = 0;
    for (int64_t a : {int64_t{xOrigin}, int64_t{width} - xOrigin})
        for (int64_t b : {int64_t{yOrigin}, int64_t{height} - yOrigin}) {
            int32_t d = CornerDistance(a, b);
            if (d > r) r = d;
        }
    return r;
}

float Sprite_WrapPositive(float value, float period) {
    if (period <= 0) return value;
    float q = value / period;
    return (q - std::floor(q)) * period;
}

CSprite::CSprite() { Clear(); }

CSprite::~CSprite() { Clear(); }

void CSprite::FreeEntries() {
    if (ownsEntries && entries)
        for (int32_t i = 0; i < entryArrayCount; ++i) Memory_Free(entries[i]);
    Memory_Free(entries);
    entries = nullptr;
    entryArrayCount = 0;
    ownsEntries = 0;
}

void CSprite::FreeBitmaps() {
    for (int32_t i = 0; i < bitmapCount; ++i) delete bitmaps[i];
    Memory_Free(bitmaps);
    bitmaps = nullptr;
    bitmapCount = 0;
}

void CSprite::Clear() {
    FreeVectorData();
    delete skeleton;
    skeleton = nullptr;
    FreeEntries();
    FreeBitmaps();
    FreeTextures();
    Memory_Free(textures);
    textures = nullptr;
    textureCount = 0;
    FreeMasks();
    // Packed masks describe the frames as loaded; once the frames go they
    // would be expanded with the wrong size.
    dataMasks = nullptr;
    dataMaskCount = 0;
    name = nullptr;
    index = 0;
    kind = SPRITE_BITMAP;
    bboxMode = 0;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    frameCount = 0;
    width = height = 1;
    xOrigin = yOrigin = 0;
    precise = 1;
    transparent = 1;
    smooth = 0;
    preload = 1;
}

bool CSprite::LoadFromData(const DataReader& d, uint32_t entry, bool version2) {
    Clear();
    d.Need(entry, 60, "sprite entry");
    width = d.I32(entry + 4, "sprite width");
    height = d.I32(entry + 8, "sprite height");
    bboxLeft = d.I32(entry + 12, "sprite bbox");
    bboxRight = d.I32(entry + 16, "sprite bbox");
    bboxBottom = d.I32(entry + 20, "sprite bbox");
    bboxTop = d.I32(entry + 24, "sprite bbox");
    transparent = d.U32(entry + 28, "sprite flags") != 0;
    smooth = d.U32(entry + 32, "sprite flags") != 0;
    preload = d.U32(entry + 36, "sprite flags") != 0;
    bboxMode = d.I32(entry + 40, "sprite bbox mode");
    uint32_t collision = d.U32(entry + 44, "sprite collision kind");
    precise = collision == 1;
    rotatedBoxCheck = collision == 2;
    xOrigin = d.I32(entry + 48, "sprite origin");
    yOrigin = d.I32(entry + 52, "sprite origin");
    frameCount = d.I32(entry + 56, "sprite frame count");
    uint32_t at = entry + 60;
    if (frameCount == -1) {
        frameCount = 0;
        kind = d.I32(entry + 64, "sprite kind");
        if (version2) {
            playbackSpeed = d.F32(entry + 68, "sprite playback speed");
            playbackSpeedType = d.I32(entry + 72, "sprite playback speed type");
            at = entry + 76;
        } else {
            at = entry + 68;
        }
    }
    if (frameCount < 0) throw DataFileError("SPRT: negative frame count");
    auto readEntries = [&](uint32_t count) {
        d.Need(at, count * 4ull, "sprite frame list");
        entries = static_cast<TPageEntry**>(Memory_Alloc(uint64_t(count) * 8 + 8, SPRITE_FILE, __LINE__, true));
        entryArrayCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
            entries[i] = reinterpret_cast<TPageEntry*>(
                d.File().Record(d.U32(at + 4 * i, "sprite frame"), sizeof(TPageEntry), "sprite frame"));
        at += count * 4;
    };
    if (kind == SPRITE_BITMAP) {
        if (version2 && frameCount == 0) {
            frameCount = d.I32(at, "sprite frame count");
            at += 4;
            if (frameCount < 0) throw DataFileError("SPRT: negative frame count");
        }
        readEntries(static_cast<uint32_t>(frameCount));
        int32_t maskTotal = d.I32(at, "sprite mask count");
        at += 4;
        if (maskTotal >= 1) {
            // Checked in long double: the product of three file words can pass
            // 2^64 and wrap.
            const long double rowBytes = width > 0 ? (static_cast<long double>(width) + 7) / 8 : 0;
            const long double bytes = static_cast<long double>(maskTotal) * (height > 0 ? height : 0) * rowBytes;
            if (bytes > static_cast<long double>(d.end)) d.Fail(at, "sprite masks larger than the chunk");
            d.Need(at, static_cast<uint64_t>(bytes), "sprite masks");
            dataMasks = d.Ptr(at);
            dataMaskCount = maskTotal;
            maskPerFrame = maskTotal == frameCount;
        }
        boundRadius = Sprite_BoundRadius(width, height, xOrigin, yOrigin);
    } else if (kind == SPRITE_VECTOR) {
        uint32_t version = d.U32(at, "vector sprite version");
        at += 4;
        if (version >= 8) {
            uint32_t n = d.U32(at, "vector sprite items");
            at += 4;
            readEntries(n);
        }
        LoadVectorData(d, at, true, xOrigin, yOrigin);
    } else if (kind == SPRITE_SKELETON) {
        // Lengths of the skeleton text, the atlas text and the page image,
        // the page's size, then the three in one block.
        uint32_t lengths[3];
        for (int i = 0; i < 3; ++i) lengths[i] = d.U32(at + 4 + 4 * i, "skeleton sprite lengths");
        const int32_t pageWidth = d.I32(at + 16, "skeleton page size"), pageHeight = d.I32(at + 20, "skeleton page size");
        const uint64_t block = uint64_t{lengths[0]} + lengths[1] + lengths[2];
        d.Need(at + 24ull, block, "skeleton sprite data");
        skeleton = new CSkeletonSprite();
        skeleton->LoadFromData(d.Ptr(at + 24), lengths[0], lengths[1], lengths[2], pageWidth,
                               pageHeight);
        frameCount = 2147483647;
    }
    return true;
}

int CSprite::WrapFrame(int frame) const {
    int i = frame % frameCount;
    return i < 0 ? i + frameCount : i;
}

SpriteRect* CSprite::GetFrameRect(int frame) const {
    auto* r = static_cast<SpriteRect*>(Memory_Alloc(sizeof(SpriteRect), SPRITE_FILE, __LINE__, true));
    if (frame < 0 || frame >= frameCount) return r;
    if (kind == SPRITE_VECTOR) {
        if (vectorData && frame < static_cast<int>(vectorData->frames.size())) {
            const VectorFrame& f = vectorData->frames[frame];
            *r = {Data_TruncateToInt(f.left), Data_TruncateToInt(f.top), Data_TruncateToInt(f.right),
                  Data_TruncateToInt(f.bottom)};
        }
    } else if (entries) {
        if (frame < entryArrayCount && entries[frame]) {
            const TPageEntry* e = entries[frame];
            *r = {e->targetX, e->targetY, e->targetX + e->sourceWidth, e->targetY + e->sourceHeight};
        }
    } else if (frame < bitmapCount && bitmaps[frame]) {
        OpaqueBounds* b = bitmaps[frame]->GetOpaqueBounds();
        *r = {b->left, b->top, b->right, b->bottom};
        Memory_Free(b);
    }
    return r;
}

TBitmap* CSprite::GetFrameBitmap(int frame) const {
    if (frame < 0 || frame >= frameCount || !bitmaps || kind != SPRITE_BITMAP || frame >= bitmapCount ||
        !bitmaps[frame])
        return nullptr;
    return bitmaps[frame]->CreateTBitmap();
}

intptr_t CSprite::GetTexture(int frame) const {
    if (kind == SPRITE_VECTOR || frameCount <= 0) return -1;
    int i = WrapFrame(frame);
    if (EntriesFromData()) return i < entryArrayCount ? reinterpret_cast<intptr_t>(entries[i]) : -1;
    return textures && i < textureCount ? textures[i] : -1;
}

void CSprite::FreeTextures() {
    for (int32_t i = 0; i < textureCount; ++i)
        if (textures[i] >= 0) {
            Texture_Free(textures[i]);
            textures[i] = -1;
        }
}

void CSprite::InitTextures() {
    FreeTextures();
    if (EntriesFromData()) return;
    Memory_Free(textures);
    textureCount = frameCount > 0 ? frameCount : 0;
    textures = static_cast<int32_t*>(
        Memory_Alloc(textureCount * sizeof(int32_t) + 4, SPRITE_FILE, __LINE__, false));
    for (int32_t i = 0; i < textureCount; ++i) {
        // An empty frame (a strip narrower than its frame count) gets no
        // texture and draws nothing.
        const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
        textures[i] = b && b->valid && b->width > 0 && b->height > 0 ? Texture_CreateFromBitmap(bitmaps[i]) : -1;
        if (preload && textures[i] >= 0) Texture_Preload(textures[i]);
    }
}

void CSprite::CreateTexturePageEntries() {
    if (EntriesFromData()) return;
    FreeEntries();
    entries = static_cast<TPageEntry**>(
        Memory_Alloc(bitmapCount * sizeof(TPageEntry*) + 8, SPRITE_FILE, __LINE__, true));
    entryArrayCount = bitmapCount;
    for (int32_t i = 0; i < bitmapCount; ++i) {
        auto* e = static_cast<TPageEntry*>(Memory_Alloc(sizeof(TPageEntry), SPRITE_FILE, __LINE__, true));
        auto w = static_cast<int16_t>(bitmaps[i] ? bitmaps[i]->width : 0);
        auto h = static_cast<int16_t>(bitmaps[i] ? bitmaps[i]->height : 0);
        *e = {0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(textures && i < textureCount ? textures[i] : -1)};
        entries[i] = e;
    }
    ownsEntries = 1;
    ownedEntryCount = bitmapCount;
}
