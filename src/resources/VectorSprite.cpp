// Reading vector data: items (shapes and bitmaps), the frame table and the
// masks, then the sprite's geometry; and the gradient fills' textures.
//
// Every count is checked against the bytes its list needs before anything
// is made for it, so damaged data ends in one DataFileError and never in a
// large allocation. Triangle and edge indices that name no vertex are
// dropped here, so drawing never reads outside a part's vertices.
#include "resources/VectorSprite.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/Memory.h"
#include "gfx/ImageDecode.h"
#include "gfx/TextureRegistry.h"
#include "resources/ResourceFiles.h"
#include "resources/Sprite.h"
#include "runner/DataFile.h"

bool g_VectorAntialias = false;
float g_VectorAntialiasLevel = 1.0f;

namespace {

// A cursor over the vector data.
class Cursor {
public:
    Cursor(const DataReader& r, uint32_t at) : r(r), at(at) {}
    uint32_t U32(const char* what) {
        const uint32_t v = r.U32(at, what);
        at += 4;
        return v;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    float F32(const char* what) {
        const float v = r.F32(at, what);
        at += 4;
        return v;
    }
    // A count of lists of `bytes` each that must still fit.
    uint32_t Count(uint32_t bytes, const char* what) {
        const uint32_t n = U32(what);
        r.Need(at, static_cast<uint64_t>(n) * bytes, what);
        return n;
    }
    void Skip(uint64_t n, const char* what) {
        r.Need(at, n, what);
        at += static_cast<uint32_t>(n);
    }
    const uint8_t* Bytes(uint32_t n, const char* what) {
        r.Need(at, n, what);
        const uint8_t* p = r.Ptr(at);
        at += n;
        return p;
    }
    void Align() { at = (at + 3u) & ~3u; }

    const DataReader& r;
    uint32_t at;
};

// A file colour (bytes red, green, blue, alpha) as 0xAARRGGBB.
uint32_t Argb(uint32_t rgba) {
    return (rgba & 0xFF000000u) | (rgba & 0xFF) << 16 | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
}

// The 2D map u = a·x + b·y + c, v = d·x + e·y + f as a row-vector matrix.
Matrix44 Map2D(float a, float b, float c, float d, float e, float f) {
    Matrix44 m{};
    m.m[0][0] = a;
    m.m[1][0] = b;
    m.m[3][0] = c;
    m.m[0][1] = d;
    m.m[1][1] = e;
    m.m[3][1] = f;
    m.m[2][2] = 1;
    m.m[3][3] = 1;
    return m;
}

Matrix44 ReadMap(Cursor& c) {
    float w[6];
    for (float& v : w) v = c.F32("vector fill matrix");
    c.Skip(12, "vector fill matrix");
    return Map2D(w[0], w[1], w[2], w[3], w[4], w[5]);
}

VectorFillStyle ReadFill(Cursor& c, int32_t version, const std::vector<VectorItem>& earlier) {
    VectorFillStyle f;
    f.type = c.I32("vector fill type");
    if (f.type == 1) {
        f.colour = Argb(c.U32("vector fill colour"));
    } else if (f.type == 2) {
        f.gradientKind = c.I32("vector gradient kind");
        if (version >= 8) f.pageEntry = c.I32("vector gradient page entry");
        f.matrix = ReadMap(c);
        const uint32_t stops = c.Count(8, "vector gradient stops");
        f.stops.resize(stops);
        for (VectorGradientStop& s : f.stops) {
            s.ratio = c.I32("vector gradient stop");
            s.colour = Argb(c.U32("vector gradient stop"));
        }
    } else if (f.type == 3) {
        f.bitmapKind = c.I32("vector bitmap fill kind");
        f.bitmapId = c.I32("vector bitmap fill id");
        f.matrix = ReadMap(c);
        for (size_t i = 0; i < earlier.size(); ++i)
            if (earlier[i].type == 2 && earlier[i].id == f.bitmapId) {
                f.bitmapItem = static_cast<int32_t>(i);
                break;
            }
    } else {
        f = VectorFillStyle{};
        f.type = 0;
    }
    return f;
}

void ReadFloats(Cursor& c, uint32_t pairs, std::vector<float>* out) {
    out->resize(2ull * pairs);
    for (float& v : *out) v = c.F32("vector part vertex");
}

// Index lists: `per` values a record, each in a full word, records with an
// index outside `limit` dropped.
void ReadIndices(Cursor& c, uint32_t records, int per, uint32_t limit, std::vector<uint16_t>* out) {
    out->reserve(static_cast<size_t>(records) * per);
    for (uint32_t i = 0; i < records; ++i) {
        uint16_t v[3];
        bool ok = true;
        for (int k = 0; k < per; ++k) {
            const uint32_t w = c.U32("vector part index");
            v[k] = static_cast<uint16_t>(w);
            ok = ok && v[k] < limit;
        }
        if (ok) out->insert(out->end(), v, v + per);
    }
}

VectorPart ReadPart(Cursor& c, int32_t version, int32_t fills, int32_t lines) {
    VectorPart p;
    c.U32("vector part");
    p.fillStyle = c.I32("vector part fill style");
    p.lineStyle = c.I32("vector part line style");
    if (p.fillStyle >= fills) p.fillStyle = -1;
    if (p.lineStyle >= lines) p.lineStyle = -1;
    uint32_t n[9] = {};
    for (int i = 0; i < 5; ++i) n[i] = c.U32("vector part counts");
    if (version >= 5) n[5] = c.U32("vector part counts"), n[6] = c.U32("vector part counts");
    if (version >= 6) n[7] = c.U32("vector part counts"), n[8] = c.U32("vector part counts");
    // Words each list takes: vertices and offsets 2, pairs 2, triangles 3,
    // edges 2.
    static constexpr uint32_t WORDS[9] = {2, 2, 3, 2, 3, 2, 2, 2, 2};
    uint64_t total = 0;
    for (int i = 0; i < 9; ++i) total += static_cast<uint64_t>(n[i]) * WORDS[i] * 4;
    c.r.Need(c.at, total, "vector part lists");
    ReadFloats(c, n[0], &p.fillVertices);
    c.Skip(n[1] * 8ull, "vector part pairs");
    ReadIndices(c, n[2], 3, n[0], &p.fillTriangles);
    ReadFloats(c, n[3], &p.lineVertices);
    ReadIndices(c, n[4], 3, n[3], &p.lineTriangles);
    ReadIndices(c, n[5], 2, std::min(n[0], n[6]), &p.aaEdges);
    ReadFloats(c, n[6], &p.aaOffsets);
    ReadIndices(c, n[7], 2, std::min(n[3], n[8]), &p.lineAAEdges);
    ReadFloats(c, n[8], &p.lineAAOffsets);
    return p;
}

// Bitmap data of format versions below 8, decoded into a texture.
void DecodeBitmap(VectorItem& item, int32_t encoding, const uint8_t* blob, uint32_t blobLength, const uint8_t* d1,
                  uint32_t n1, const uint8_t* d2, uint32_t n2, const uint8_t* d3, uint32_t n3) {
    int w = 0, h = 0;
    uint32_t* pixels = nullptr;
    bool png = false;
    const uint64_t area = static_cast<uint64_t>(item.width > 0 ? item.width : 0) * (item.height > 0 ? item.height : 0);
    const bool sized = area > 0 && area <= IMAGE_MAX_PIXELS;
    switch (encoding) {
        case 0: {
            std::vector<uint8_t> joined(blob, blob + blobLength);
            joined.insert(joined.end(), d1, d1 + n1);
            pixels = JPEG_Decode(joined.data(), static_cast<uint32_t>(joined.size()), &w, &h);
            break;
        }
        case 1:
            pixels = JPEG_Decode(d1, n1, &w, &h);
            break;
        case 2: {
            pixels = JPEG_Decode(d1, n1, &w, &h);
            if (!pixels) break;
            std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
            uLongf length = static_cast<uLongf>(alpha.size());
            if (uncompress(alpha.data(), &length, d2, n2) == Z_OK)
                for (uLongf i = 0; i < length; ++i) pixels[i] = (pixels[i] & 0xFFFFFF) | uint32_t{alpha[i]} << 24;
            break;
        }
        case 3:
            pixels = reinterpret_cast<uint32_t*>(Texture_DecodePNG(d1, n1, &w, &h, false));
            png = pixels != nullptr;
            break;
        case 4:
            pixels = GIF_Decode(d1, n1, &w, &h);
            break;
        case 5:
        case 8: {
            if (!sized) break;
            w = item.width;
            h = item.height;
            const uint64_t row = (static_cast<uint64_t>(w) + 3) & ~3ull;
            if (row * h > n1) break;
            pixels = static_cast<uint32_t*>(MEMORY_ALLOC(static_cast<uint32_t>(area * 4), true));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t index = d1[row * y + x];
                    if (4ull * index + 4 <= n3) {
                        uint32_t rgba;
                        std::memcpy(&rgba, d3 + 4 * index, 4);
                        pixels[static_cast<size_t>(y) * w + x] = Argb(rgba);
                    }
                }
            break;
        }
        case 6:
        case 7:
        case 9:
            if (!sized || area * 4 > n1) break;
            w = item.width;
            h = item.height;
            pixels = static_cast<uint32_t*>(MEMORY_ALLOC(static_cast<uint32_t>(area * 4), false));
            for (uint64_t i = 0; i < area; ++i) {
                uint32_t rgba;
                std::memcpy(&rgba, d1 + 4 * i, 4);
                pixels[i] = Argb(rgba);
            }
            break;
        default:
            break;
    }
    if (pixels && w > 0 && h > 0)
        item.texture = Texture_CreateFromData(w, h, reinterpret_cast<uint8_t*>(pixels), static_cast<uint32_t>(w) * h * 4);
    if (png)
        Texture_FreeDecodedPNG();
    else
        Memory_Free(pixels);
}

VectorItem ReadItem(Cursor& c, int32_t version, const std::vector<VectorItem>& earlier, const uint8_t* blob,
                    uint32_t blobLength) {
    VectorItem item;
    item.type = c.I32("vector item type");
    item.id = c.I32("vector item id");
    if (item.type == 1) {
        c.Skip(16, "vector shape");
        const uint32_t subshapes = c.Count(12, "vector subshapes");
        item.subshapes.resize(subshapes);
        for (VectorSubshape& s : item.subshapes) {
            const uint32_t fills = c.Count(4, "vector fill styles");
            const uint32_t lines = c.Count(4, "vector line styles");
            const uint32_t parts = c.Count(4, "vector parts");
            s.fills.reserve(fills);
            for (uint32_t i = 0; i < fills; ++i) s.fills.push_back(ReadFill(c, version, earlier));
            s.lines.reserve(lines);
            for (uint32_t i = 0; i < lines; ++i) s.lines.push_back(Argb(c.U32("vector line style")));
            s.parts.reserve(parts);
            for (uint32_t i = 0; i < parts; ++i)
                s.parts.push_back(ReadPart(c, version, static_cast<int32_t>(fills), static_cast<int32_t>(lines)));
        }
    } else if (item.type == 2) {
        const int32_t encoding = c.I32("vector bitmap encoding");
        item.width = c.I32("vector bitmap width");
        item.height = c.I32("vector bitmap height");
        if (version >= 8) {
            item.pageEntry = c.I32("vector bitmap page entry");
        } else {
            const uint32_t n1 = c.U32("vector bitmap data"), n2 = c.U32("vector bitmap data"),
                           n3 = c.U32("vector bitmap data");
            const uint64_t total = uint64_t{n1} + n2 + n3;
            c.r.Need(c.at, total, "vector bitmap data");
            const uint8_t* d1 = c.Bytes(n1, "vector bitmap data");
            const uint8_t* d2 = c.Bytes(n2, "vector bitmap data");
            const uint8_t* d3 = c.Bytes(n3, "vector bitmap data");
            c.Align();
            DecodeBitmap(item, encoding, blob, blobLength, d1, n1, d2, n2, d3, n3);
        }
    }
    return item;
}

VectorObject ReadObject(Cursor& c) {
    VectorObject o;
    o.draws = c.U32("vector object") != 0;
    o.item = c.I32("vector object item");
    o.depth = c.I32("vector object depth");
    o.clipDepth = c.I32("vector object clip depth");
    int32_t mult[4], add[4];
    for (int32_t& v : mult) v = c.I32("vector object colour");
    for (int32_t& v : add) v = c.I32("vector object colour");
    // The file gives red, green, blue, alpha; drawing takes blue first.
    const int order[4] = {2, 1, 0, 3};
    for (int k = 0; k < 4; ++k) {
        o.mult[k] = mult[order[k]];
        o.add[k] = add[order[k]];
    }
    c.Skip(16, "vector object bounds");
    float w[6];
    for (float& v : w) v = c.F32("vector object placement");
    // x' = a·x + c·y + e, y' = b·x + d·y + f, stored a, c, e, b, d, f.
    o.matrix = Map2D(w[0], w[1], w[2], w[3], w[4], w[5]);
    c.Skip(12, "vector object");
    return o;
}

// The box and bound radius of the sprite from the frame table.
void SetGeometry(CSprite* s, const VectorData& d, bool fromDataFile, int xOrigin, int yOrigin) {
    auto whole = [](float v) { return Data_TruncateToInt(v); };
    if (!fromDataFile) {
        s->bboxMode = 0;
        s->preload = 1;
    }
    if (!fromDataFile || s->precise) {
        s->bboxLeft = whole(d.left);
        s->bboxTop = whole(d.top);
        s->bboxRight = whole(d.right);
        s->bboxBottom = whole(d.bottom);
        s->xOrigin = xOrigin;
        s->yOrigin = yOrigin;
    }
    s->frameCount = static_cast<int32_t>(d.frames.size());
    s->transparent = 1;
    float radius = 0;
    for (int32_t x : {s->bboxLeft, s->bboxRight})
        for (int32_t y : {s->bboxTop, s->bboxBottom}) {
            const float dx = static_cast<float>(x) - s->xOrigin, dy = static_cast<float>(y) - s->yOrigin;
            radius = std::max(radius, std::sqrt(dx * dx + dy * dy));
        }
    s->boundRadius = whole(radius);
}
}  // namespace

VectorData::~VectorData() {
    for (VectorItem& item : items) {
        if (item.texture >= 0) Texture_Free(item.texture);
        for (VectorSubshape& s : item.subshapes)
            for (VectorFillStyle& f : s.fills)
                if (f.texture >= 0) Texture_Free(f.texture);
    }
}

VectorData* VectorData_Parse(const DataReader& data, uint32_t at, CSprite* sprite, bool fromDataFile, int xOrigin,
                             int yOrigin) {
    auto d = std::make_unique<VectorData>();
    Cursor c(data, at);
    const uint32_t w = c.U32("vector data");
    uint32_t blobLength = w;
    if (w & 0x80000000u) {
        blobLength = w & 0x7FFFFFFF;
        d->version = c.I32("vector data version");
    }
    const uint8_t* blob = c.Bytes(blobLength, "vector data blob");
    c.Align();
    const uint32_t items = c.Count(8, "vector items");
    d->items.reserve(items);
    for (uint32_t i = 0; i < items; ++i) d->items.push_back(ReadItem(c, d->version, d->items, blob, blobLength));

    c.U32("vector frame table");
    const uint32_t frames = c.Count(20, "vector frames");
    d->left = c.F32("vector bounds") * VECTOR_UNIT;
    d->right = c.F32("vector bounds") * VECTOR_UNIT;
    d->top = c.F32("vector bounds") * VECTOR_UNIT;
    d->bottom = c.F32("vector bounds") * VECTOR_UNIT;
    d->maskCount = c.I32("vector mask count");
    d->width = c.I32("vector width");
    d->height = c.I32("vector height");
    d->frames.resize(frames);
    for (VectorFrame& f : d->frames) {
        const uint32_t objects = c.Count(100, "vector frame objects");
        f.left = c.F32("vector frame bounds") * VECTOR_UNIT;
        f.right = c.F32("vector frame bounds") * VECTOR_UNIT;
        f.top = c.F32("vector frame bounds") * VECTOR_UNIT;
        f.bottom = c.F32("vector frame bounds") * VECTOR_UNIT;
        f.objects.reserve(objects);
        for (uint32_t i = 0; i < objects; ++i) f.objects.push_back(ReadObject(c));
    }

    std::vector<const uint8_t*> runs;
    std::vector<int32_t> lengths;
    if (d->maskCount > 0) {
        c.r.Need(c.at, static_cast<uint64_t>(d->maskCount) * 4, "vector masks");
        // Run lengths expand to one byte a pixel of every mask: refuse sizes
        // no sprite needs before anything is expanded.
        const uint64_t area = static_cast<uint64_t>(std::max(d->width, 0)) * static_cast<uint64_t>(std::max(d->height, 0));
        if (area * static_cast<uint64_t>(d->maskCount) > VECTOR_MASK_BYTES_LIMIT)
            throw DataFileError("vector sprite: " + std::to_string(d->maskCount) + " masks of " +
                                std::to_string(d->width) + " x " + std::to_string(d->height) + " are too large");
        for (int32_t m = 0; m < d->maskCount; ++m) {
            const uint32_t n = c.U32("vector mask");
            runs.push_back(c.Bytes(n, "vector mask"));
            lengths.push_back(static_cast<int32_t>(std::min<uint32_t>(n, INT32_MAX)));
            c.Align();
        }
        sprite->width = d->width;
        sprite->height = d->height;
        if (!fromDataFile) sprite->precise = 1;
    } else {
        sprite->width = Data_TruncateToInt(d->right);
        sprite->height = Data_TruncateToInt(d->bottom);
        if (!fromDataFile) sprite->precise = 0;
    }
    SetGeometry(sprite, *d, fromDataFile, xOrigin, yOrigin);
    if (!runs.empty()) sprite->LoadRunLengthMasks(runs.data(), lengths.data(), static_cast<int>(runs.size()));
    return d.release();
}

// ------------------------------------------------------------ gradients
uint32_t Sprite_GradientColour(const VectorFillStyle& g, int32_t position) {
    if (g.stops.empty()) return 0;
    const int32_t p = std::clamp(position, 0, 255);
    if (p < g.stops[0].ratio) return g.stops[0].colour;
    for (size_t i = 1; i < g.stops.size(); ++i) {
        const VectorGradientStop &a = g.stops[i - 1], &b = g.stops[i];
        if (b.ratio < p) continue;
        // In 64 bits: stops read from a file may lie in any order.
        const int64_t span = int64_t{b.ratio} - a.ratio;
        const int64_t d = span == 0 ? 0 : ((p - int64_t{a.ratio}) * 256) / span;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int64_t c0 = (a.colour >> shift) & 255, c1 = (b.colour >> shift) & 255;
            const int64_t v = ((c0 * (256 - d)) >> 8) + ((c1 * d) >> 8);
            out |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << shift;
        }
        return out;
    }
    return g.stops.back().colour;
}

void Vector_BuildGradientTexture(VectorFillStyle* g) {
    if (g->gradientKind == 0) {
        uint32_t row[256];
        for (int i = 0; i < 256; ++i) row[i] = Sprite_GradientColour(*g, i);
        g->texture = Texture_CreateFromData(256, 1, reinterpret_cast<uint8_t*>(row), sizeof row);
    } else if (g->gradientKind == 1) {
        std::vector<uint32_t> pixels(64 * 64);
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j) {
                const float r = std::sqrt(static_cast<float>((j - 31) * (j - 31) + (i - 31) * (i - 31)));
                pixels[i * 64 + j] = Sprite_GradientColour(*g, static_cast<int32_t>(r / 31 * 255));
            }
        g->texture = Texture_CreateFromData(64, 64, reinterpret_cast<uint8_t*>(pixels.data()), 64 * 64 * 4);
    }
}

const VectorItem* Sprite_FindVectorItem(const VectorData* data, int32_t id) {
    if (!data) return nullptr;
    for (const VectorItem& item : data->items)
        if (item.id == id) return &item;
    return nullptr;
}

// ------------------------------------------------------------ the sprite
bool CSprite::LoadVectorData(const DataReader& data, uint32_t at, bool fromDataFile, int xo, int yo) {
    FreeVectorData();
    try {
        vectorData = VectorData_Parse(data, at, this, fromDataFile, xo, yo);
    } catch (const DataFileError&) {
        if (fromDataFile) throw;
        return false;
    }
    vectorLoaded = fromDataFile;
    return true;
}

bool CSprite::LoadVectorBytes(const uint8_t* bytes, uint32_t size, int xo, int yo) {
    if (!bytes) return false;
    const DataImage image{const_cast<uint8_t*>(bytes), size};
    return LoadVectorData(DataReader(image, "vector sprite file"), 0, false, xo, yo);
}

bool CSprite::LoadVectorFile(const char* fileName, int xo, int yo) {
    int32_t size = 0;
    uint8_t* bytes = Resource_LoadFile(fileName, &size);
    if (!bytes) return false;
    Clear();
    const bool ok = size > 0 && LoadVectorBytes(bytes, static_cast<uint32_t>(size), xo, yo);
    Memory_Free(bytes);
    if (!ok) return false;
    kind = SPRITE_VECTOR;
    return true;
}

void CSprite::FreeVectorData() {
    delete vectorData;
    vectorData = nullptr;
}

void CSprite::DrawVectorTiled(int frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                              float left, float top, float width, float height, uint32_t colour, float alpha) {
    if (xscale == 0 || yscale == 0) return;
    const float tw = std::fabs(xscale) * static_cast<float>(this->width);
    const float th = std::fabs(yscale) * static_cast<float>(this->height);
    const float ox = static_cast<float>(xOrigin) * xscale + (xscale < 0 ? tw : 0);
    const float oy = static_cast<float>(yOrigin) * yscale + (yscale < 0 ? th : 0);
    // An axis that is not tiled keeps its position.
    const float rx = tileX ? left : 0, ry = tileY ? top : 0;
    float fx = x - rx - ox, fy = y - ry - oy;
    if (tileX) {
        fx = Sprite_WrapPositive(fx, tw);
        if (fx > 0) fx -= tw;
    }
    if (tileY) {
        fy = Sprite_WrapPositive(fy, th);
        if (fy > 0) fy -= th;
    }
    // At most a screenful of tiles: a scale near 0 must not draw for ever.
    constexpr double TILE_LIMIT = 65536;
    const double columns = tileX && tw > 0 ? std::ceil(width / tw) + 1 : 1;
    const double rows = tileY && th > 0 ? std::ceil(height / th) + 1 : 1;
    if (!(columns * rows <= TILE_LIMIT)) return;
    for (int i = 0; i < static_cast<int>(rows); ++i)
        for (int j = 0; j < static_cast<int>(columns); ++j)
            DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin), ox + rx + fx + j * tw,
                       oy + ry + fy + i * th, xscale, yscale, 0, colour, alpha);
}
