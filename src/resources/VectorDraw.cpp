// Drawing vector frames and single shapes, and testing points against a
// shape.
//
// A frame's display list is drawn in order. A placed shape with a clip depth
// is a mask: it is drawn into the stencil buffer only (colour and depth
// writes off), raising the stencil under it by one, and every later shape
// is drawn where the stencil equals the number of active masks. A mask
// stops once a shape deeper than its clip depth comes: it is drawn again
// lowering the stencil. Stencil function, pass operation, reference,
// enable, colour and depth writes are saved before and restored after.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Console.h"
#include "gfx/Colour.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "resources/Sprite.h"
#include "resources/VectorSprite.h"

namespace {
// Render state numbers of the device layer and the values drawn with.
constexpr int RS_ZWRITE = 4, RS_COLOURWRITE = 24, RS_STENCIL_ENABLE = 25, RS_STENCIL_PASS = 28,
              RS_STENCIL_FUNC = 29, RS_STENCIL_REF = 30;
constexpr int32_t FUNC_EQUAL = 3, FUNC_ALWAYS = 8, OP_KEEP = 1, OP_INCREMENT = 4, OP_DECREMENT = 5;
constexpr int SAMPLER_ADDRESS_U = 2, SAMPLER_ADDRESS_V = 3, ADDRESS_WRAP = 1, ADDRESS_CLAMP = 3;
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr int MASK_QUEUE_LIMIT = 256;

struct SavedStates {
    int32_t render[6];
    int32_t address[2];
};
constexpr int SAVED_RENDER[6] = {RS_STENCIL_REF, RS_STENCIL_ENABLE, RS_STENCIL_FUNC, RS_STENCIL_PASS, RS_COLOURWRITE,
                                 RS_ZWRITE};

SavedStates SaveStates() {
    SavedStates s;
    for (int i = 0; i < 6; ++i) s.render[i] = GPUState_GetRenderState(SAVED_RENDER[i]);
    s.address[0] = GPUState_GetSamplerState(0, SAMPLER_ADDRESS_U);
    s.address[1] = GPUState_GetSamplerState(0, SAMPLER_ADDRESS_V);
    return s;
}

void RestoreStates(const SavedStates& s) {
    for (int i = 0; i < 6; ++i) GPUState_SetRenderState(SAVED_RENDER[i], s.render[i]);
    GPUState_SetSamplerState(0, SAMPLER_ADDRESS_U, s.address[0]);
    GPUState_SetSamplerState(0, SAMPLER_ADDRESS_V, s.address[1]);
}

void Address(int mode) {
    GPUState_SetSamplerState(0, SAMPLER_ADDRESS_U, mode);
    GPUState_SetSamplerState(0, SAMPLER_ADDRESS_V, mode);
}

Matrix44 Translate(float x, float y) {
    Matrix44 m;
    Matrix_Identity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

Matrix44 Scale(float x, float y) {
    Matrix44 m;
    Matrix_Identity(&m);
    m.m[0][0] = x;
    m.m[1][1] = y;
    return m;
}

Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 out;
    Matrix_Multiply(&out, &a, &b);
    return out;
}

// The transform of a frame or shape drawn at (x, y): shape units to pixels.
Matrix44 DrawTransform(float xOrigin, float yOrigin, float x, float y, float xscale, float yscale, float angle) {
    Matrix44 rotation;
    Matrix_BuildRotationZ(&rotation, angle);
    return Mul(Mul(Mul(Translate(-xOrigin / VECTOR_UNIT, -yOrigin / VECTOR_UNIT),
                       Scale(VECTOR_UNIT * xscale, VECTOR_UNIT * yscale)),
                   rotation),
               Translate(x, y));
}

const Matrix44& GradientMap() {
    static const Matrix44 m = Mul(Scale(1.0f / 32768, 1.0f / 32768), Translate(0.5f, 0.5f));
    return m;
}

// Colour channels in blue, green, red, alpha order.
struct Channels {
    int32_t c[4];
};
Channels ChannelsOf(uint32_t argb) {
    return {{static_cast<int32_t>(argb & 255), static_cast<int32_t>((argb >> 8) & 255),
             static_cast<int32_t>((argb >> 16) & 255), static_cast<int32_t>(argb >> 24)}};
}

struct ShapeColours {
    Channels inner, outer;  // the drawing colour with its alpha, and at the edges
    const int32_t* mult;
    const int32_t* add;
};

uint32_t Pack(const int32_t (&v)[4]) {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= static_cast<uint32_t>(std::clamp(v[k], 0, 255)) << (8 * k);
    return out;
}

uint32_t SolidColour(const Channels& draw, uint32_t style, const ShapeColours& c) {
    const Channels s = ChannelsOf(style);
    int32_t v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = static_cast<int32_t>((int64_t{c.mult[k]} * ((draw.c[k] * s.c[k]) / 256)) >> 8) + c.add[k];
    return Pack(v);
}

uint32_t TexturedColour(const Channels& draw, const ShapeColours& c) {
    int32_t v[4];
    for (int k = 0; k < 4; ++k) v[k] = static_cast<int32_t>((int64_t{c.mult[k]} * draw.c[k]) / 256) + c.add[k];
    return Pack(v);
}

struct Point {
    float x, y;
};

Point Apply(const Matrix44& m, float x, float y) {
    return {m.m[0][0] * x + m.m[1][0] * y + m.m[3][0], m.m[0][1] * x + m.m[1][1] * y + m.m[3][1]};
}

// One list of triangles (and edge strips) of a part, mapped, coloured and
// queued; textured when `texture` is given, with `uv` mapping a vertex's
// local position to texture coordinates.
struct Surface {
    const std::vector<float>* vertices;
    const std::vector<uint16_t>* triangles;
    const std::vector<uint16_t>* edges;
    const std::vector<float>* offsets;
};

int QueueSurface(const Surface& s, const Matrix44& m, float aaScale, bool aa, uint32_t inner, uint32_t outer,
                 DeviceTexture* texture, const Matrix44* uv) {
    const size_t nv = s.vertices->size() / 2;
    const int maxVerts = Graphics_GetMaxBatchVerts();
    const int stride = texture ? 24 : 16;
    DeviceTexture* tex = texture ? texture : Graphics_WhitePixelDevice;
    const float z = DrawDepth;
    auto position = [&](size_t k, bool outside) {
        float lx = (*s.vertices)[2 * k], ly = (*s.vertices)[2 * k + 1];
        if (outside) {
            lx += (*s.offsets)[2 * k] * aaScale;
            ly += (*s.offsets)[2 * k + 1] * aaScale;
        }
        return Point{lx, ly};
    };
    auto write = [&](uint8_t* at, size_t k, bool outside) {
        const Point local = position(k, outside);
        const Point p = Apply(m, local.x, local.y);
        const uint32_t colour = outside ? outer : inner;
        if (texture) {
            const Point t = Apply(*uv, local.x, local.y);
            auto* v = reinterpret_cast<VertexPosColourUV*>(at);
            *v = {p.x, p.y, z, colour, t.x, t.y};
        } else {
            auto* v = reinterpret_cast<VertexPosColour*>(at);
            *v = {p.x, p.y, z, colour};
        }
    };
    int queued = 0;
    const size_t triangles = s.triangles->size() / 3;
    const size_t perBatch = static_cast<size_t>(maxVerts / 3);
    for (size_t first = 0; first < triangles; first += perBatch) {
        const size_t n = std::min(perBatch, triangles - first);
        auto* out = static_cast<uint8_t*>(Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, tex, stride, static_cast<int>(n * 3)));
        if (!out) break;
        for (size_t t = 0; t < n * 3; ++t) write(out + t * stride, (*s.triangles)[first * 3 + t], false);
        queued += static_cast<int>(n);
    }
    if (!aa || !s.edges || s.offsets->size() / 2 < nv) return queued;
    const size_t edges = s.edges->size() / 2;
    const size_t edgesPerBatch = static_cast<size_t>(maxVerts / 6);
    for (size_t first = 0; first < edges; first += edgesPerBatch) {
        const size_t n = std::min(edgesPerBatch, edges - first);
        auto* out = static_cast<uint8_t*>(Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, tex, stride, static_cast<int>(n * 6)));
        if (!out) break;
        for (size_t e = 0; e < n; ++e) {
            const size_t a = (*s.edges)[2 * (first + e)], b = (*s.edges)[2 * (first + e) + 1];
            uint8_t* v = out + e * 6 * stride;
            write(v, a, false);
            write(v + stride, b, false);
            write(v + 2 * stride, a, true);
            write(v + 3 * stride, a, true);
            write(v + 4 * stride, b, false);
            write(v + 5 * stride, b, true);
        }
        queued += static_cast<int>(2 * n);
    }
    return queued;
}

// The texture of a page entry of the sprite and its size, or null.
DeviceTexture* PageOf(const CSprite* sprite, int32_t entryIndex, const TPageEntry** entry, float* pageW, float* pageH) {
    if (entryIndex < 0 || !sprite->entries || entryIndex >= sprite->EntryCount()) return nullptr;
    const TPageEntry* e = sprite->entries[entryIndex];
    if (!e) return nullptr;
    TextureEntry* t = Texture_GetEntry(e->texture);
    DeviceTexture* device = Texture_GetHandle(e->texture);
    if (!t || !device || t->width <= 0 || t->height <= 0) return nullptr;
    *entry = e;
    *pageW = t->width;
    *pageH = t->height;
    return device;
}

int DrawShape(CSprite* sprite, VectorData* data, const VectorItem& shape, const Matrix44& m, float aaScale, bool aa,
              const ShapeColours& colours) {
    int queued = 0;
    for (VectorSubshape& sub : const_cast<VectorItem&>(shape).subshapes) {
        for (const VectorPart& part : sub.parts) {
            if (part.fillStyle >= 0 && !part.fillTriangles.empty()) {
                VectorFillStyle& style = sub.fills[part.fillStyle];
                const bool partAA = aa && !part.aaOffsets.empty();
                if (part.fillVertices.size() / 2 > static_cast<size_t>(VECTOR_PART_VERTEX_LIMIT)) {
                    g_DebugConsole->Output("SWF subshape has too many verts!!\n");
                } else if (partAA && part.aaOffsets.size() / 2 > static_cast<size_t>(VECTOR_PART_VERTEX_LIMIT)) {
                    g_DebugConsole->Output("SWF subshape has too many aa verts!!\n");
                } else {
                    const Surface surface{&part.fillVertices, &part.fillTriangles, &part.aaEdges, &part.aaOffsets};
                    if (style.type == 1) {
                        queued += QueueSurface(surface, m, aaScale, partAA,
                                               SolidColour(colours.inner, style.colour, colours),
                                               SolidColour(colours.outer, style.colour, colours), nullptr, nullptr);
                    } else if (style.type == 2) {
                        const TPageEntry* entry = nullptr;
                        float pw = 0, ph = 0;
                        DeviceTexture* texture = nullptr;
                        Matrix44 uv = Mul(style.matrix, GradientMap());
                        if (style.pageEntry >= 0) {
                            texture = PageOf(sprite, style.pageEntry, &entry, &pw, &ph);
                            if (!texture) break;  // the rest of the subshape is skipped
                            uv = Mul(Mul(uv, Scale((entry->sourceWidth - 1) / pw, (entry->sourceHeight - 1) / ph)),
                                     Translate(entry->sourceX / pw, entry->sourceY / ph));
                        } else {
                            if (style.texture < 0) Vector_BuildGradientTexture(&style);
                            texture = Texture_GetHandle(style.texture);
                        }
                        if (texture) {
                            Address(ADDRESS_CLAMP);
                            queued += QueueSurface(surface, m, aaScale, partAA, TexturedColour(colours.inner, colours),
                                                   TexturedColour(colours.outer, colours), texture, &uv);
                        }
                    } else if (style.type == 3 && style.bitmapItem >= 0 &&
                               style.bitmapItem < static_cast<int32_t>(data->items.size())) {
                        const VectorItem& bitmap = data->items[style.bitmapItem];
                        DeviceTexture* texture = nullptr;
                        Matrix44 uv = style.matrix;
                        if (bitmap.pageEntry >= 0) {
                            const TPageEntry* entry = nullptr;
                            float pw = 0, ph = 0;
                            texture = PageOf(sprite, bitmap.pageEntry, &entry, &pw, &ph);
                            if (!texture) break;
                            const float sx = entry->boundingWidth ? float(entry->sourceWidth) / entry->boundingWidth : 1;
                            const float sy =
                                entry->boundingHeight ? float(entry->sourceHeight) / entry->boundingHeight : 1;
                            uv = Mul(Mul(uv, Translate(entry->sourceX / sx, entry->sourceY / sy)),
                                     Scale(sx / pw, sy / ph));
                        } else if (TextureEntry* t = Texture_GetEntry(bitmap.texture); t && t->width > 0) {
                            texture = Texture_GetHandle(bitmap.texture);
                            uv = Mul(uv, Scale(1.0f / t->width, 1.0f / t->height));
                        }
                        if (texture) {
                            Address(style.bitmapKind == 0 || style.bitmapKind == 2 ? ADDRESS_WRAP : ADDRESS_CLAMP);
                            queued += QueueSurface(surface, m, aaScale, partAA, TexturedColour(colours.inner, colours),
                                                   TexturedColour(colours.outer, colours), texture, &uv);
                        }
                    }
                }
            }
            if (part.lineStyle >= 0 && !part.lineTriangles.empty()) {
                const uint32_t line = sub.lines[part.lineStyle];
                std::vector<float> cut;
                const std::vector<float>* vertices = &part.lineVertices;
                if (vertices->size() / 2 > static_cast<size_t>(VECTOR_PART_VERTEX_LIMIT)) {
                    cut.assign(vertices->begin(), vertices->begin() + 2 * VECTOR_PART_VERTEX_LIMIT);
                    vertices = &cut;
                }
                const Surface surface{vertices, &part.lineTriangles, &part.lineAAEdges, &part.lineAAOffsets};
                queued += QueueSurface(surface, m, aaScale, aa && !part.lineAAOffsets.empty(),
                                       SolidColour(colours.inner, line, colours),
                                       SolidColour(colours.outer, line, colours), nullptr, nullptr);
            }
        }
    }
    return queued;
}

// The anti-aliasing scale of a shape: the level over half the longer of its
// two unit axes in pixels.
float AntialiasScale(const Matrix44& shapeTransform) {
    Matrix44 world, view, projection;
    Matrix_Get(MATRIX_WORLD, &world);
    Matrix_Get(MATRIX_VIEW, &view);
    Matrix_Get(MATRIX_PROJECTION, &projection);
    const Matrix44 all = Mul(Mul(Mul(shapeTransform, world), view), projection);
    auto clip = [&](float x, float y) {
        const float w = all.m[0][3] * x + all.m[1][3] * y + all.m[3][3];
        const float d = w != 0 ? w : 1;
        return Point{(all.m[0][0] * x + all.m[1][0] * y + all.m[3][0]) / d * Graphics_Viewport.width,
                     (all.m[0][1] * x + all.m[1][1] * y + all.m[3][1]) / d * Graphics_Viewport.height};
    };
    const Point o = clip(0, 0), ax = clip(1, 0), ay = clip(0, 1);
    const float lx = std::hypot(ax.x - o.x, ax.y - o.y), ly = std::hypot(ay.x - o.x, ay.y - o.y);
    const float l = std::max(lx, ly) / 2;
    return l == 0 ? g_VectorAntialiasLevel : g_VectorAntialiasLevel / l;
}

int DrawObject(CSprite* sprite, VectorData* data, const VectorObject& o, const Matrix44& transform,
               const ShapeColours& base, bool aa) {
    if (!o.draws || o.item < 0 || o.item >= static_cast<int32_t>(data->items.size())) return 0;
    const VectorItem& shape = data->items[o.item];
    if (shape.type != 1) return 0;
    const Matrix44 m = Mul(o.matrix, transform);
    const float aaScale = aa ? AntialiasScale(m) : 0.0f;
    ShapeColours colours = base;
    colours.mult = o.mult;
    colours.add = o.add;
    return DrawShape(sprite, data, shape, m, aaScale, aa, colours);
}

// The masks in force while a display list is drawn.
struct MaskEntry {
    CSprite* sprite;
    VectorObject object;
    Matrix44 transform;
    ShapeColours colours;
};

class MaskStack {
public:
    std::vector<MaskEntry> active;
    SavedStates saved;

    // Removes the masks whose clip depth lies below `depth` (all of them for
    // INT32_MAX): each is drawn again lowering the stencil.
    void RemoveBelow(int32_t depth) {
        while (!active.empty() && active.back().object.clipDepth < depth) {
            const MaskEntry m = active.back();
            active.pop_back();
            WriteStencil(FUNC_ALWAYS, OP_DECREMENT);
            DrawObject(m.sprite, m.sprite->vectorData, m.object, m.transform, m.colours, false);
            Graphics_FlushBatch();
            Test();
        }
    }
    void Push(const MaskEntry& m) {
        GPUState_SetRenderState(RS_STENCIL_ENABLE, 1);
        WriteStencil(FUNC_ALWAYS, OP_INCREMENT);
        DrawObject(m.sprite, m.sprite->vectorData, m.object, m.transform, m.colours, false);
        Graphics_FlushBatch();
        active.push_back(m);
        Test();
    }
    // Drawing with the masks: only where every active mask covers.
    void Test() {
        GPUState_SetRenderState(RS_STENCIL_REF, static_cast<int32_t>(active.size()));
        GPUState_SetRenderState(RS_STENCIL_FUNC, FUNC_EQUAL);
        GPUState_SetRenderState(RS_STENCIL_PASS, OP_KEEP);
        GPUState_SetRenderState(RS_COLOURWRITE, saved.render[4]);
        GPUState_SetRenderState(RS_ZWRITE, saved.render[5]);
        if (active.empty()) GPUState_SetRenderState(RS_STENCIL_ENABLE, 0);
    }

private:
    void WriteStencil(int32_t func, int32_t op) {
        Graphics_FlushBatch();
        GPUState_SetRenderState(RS_STENCIL_FUNC, func);
        GPUState_SetRenderState(RS_STENCIL_PASS, op);
        GPUState_SetRenderState(RS_COLOURWRITE, 0);
        GPUState_SetRenderState(RS_ZWRITE, 0);
    }
};

// Draws one display-list object with the masks: expired masks go first; a
// mask is pushed; anything else is drawn where the stencil allows.
void DrawWithMasks(MaskStack& masks, const MaskEntry& entry) {
    masks.RemoveBelow(entry.object.depth);
    if (masks.active.empty()) GPUState_SetRenderState(RS_STENCIL_ENABLE, 0);
    if (entry.object.clipDepth > 0) {
        if (masks.active.size() < MASK_QUEUE_LIMIT) masks.Push(entry);
        return;
    }
    if (!masks.active.empty()) Graphics_FlushBatch();
    DrawObject(entry.sprite, entry.sprite->vectorData, entry.object, entry.transform, entry.colours,
               g_VectorAntialias);
    if (!masks.active.empty()) Graphics_FlushBatch();
}

ShapeColours Colours(uint32_t colour, float alpha, uint32_t edge) {
    static const int32_t ONE[4] = {256, 256, 256, 256}, ZERO[4] = {0, 0, 0, 0};
    return {ChannelsOf(Graphics_ColourToARGB(colour, alpha)), ChannelsOf(edge), ONE, ZERO};
}

// draw_shape's masks persist from one call to the next until shape id -2.
MaskStack s_ShapeMasks;
bool s_ShapeBatch = false;
}  // namespace

void CSprite::DrawVector(int frame, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha) {
    VectorData* data = vectorData;
    if (!data || data->items.empty() || data->frames.empty()) return;
    MaskStack masks;
    masks.saved = SaveStates();
    int f = frame % static_cast<int>(data->frames.size());
    if (f < 0) f += static_cast<int>(data->frames.size());
    const Matrix44 transform = DrawTransform(xo, yo, x, y, xscale, yscale, angle);
    const ShapeColours colours = Colours(colour, alpha, Graphics_ColourToARGB(colour, 0));
    for (const VectorObject& o : data->frames[f].objects) DrawWithMasks(masks, {this, o, transform, colours});
    masks.RemoveBelow(INT32_MAX);
    Graphics_FlushBatch();
    RestoreStates(masks.saved);
}

void CSprite::DrawShape(int32_t shapeId, int32_t depth, int32_t clipDepth, float x, float y, float xscale,
                        float yscale, float angle, uint32_t colour, uint32_t edgeColour, float alpha) {
    if (shapeId == -1) {
        s_ShapeMasks.saved = SaveStates();
        s_ShapeBatch = true;
        return;
    }
    if (shapeId == -2) {
        s_ShapeMasks.RemoveBelow(INT32_MAX);
        Graphics_FlushBatch();
        if (s_ShapeBatch) RestoreStates(s_ShapeMasks.saved);
        s_ShapeBatch = false;
        return;
    }
    if (!vectorData) return;
    if (!s_ShapeBatch) s_ShapeMasks.saved = SaveStates();
    const VectorItem* item = Sprite_FindVectorItem(vectorData, shapeId);
    if (!item || item->type != 1) return;
    VectorObject o;
    o.draws = true;
    o.item = static_cast<int32_t>(item - vectorData->items.data());
    o.depth = depth;
    o.clipDepth = clipDepth;
    Matrix_Identity(&o.matrix);
    const ShapeColours colours =
        Colours(colour, alpha, Graphics_ColourToARGB(edgeColour, 0));
    DrawWithMasks(s_ShapeMasks, {this, o, DrawTransform(0, 0, x, y, xscale, yscale, angle), colours});
}

bool CSprite::CollideShape(int32_t shapeId, float x, float y, float angle, float xscale, float yscale, float px,
                           float py) {
    const VectorItem* item = Sprite_FindVectorItem(vectorData, shapeId);
    if (!item || item->type != 1 || item->subshapes.empty()) return false;
    const Matrix44 m = DrawTransform(0, 0, x, y, xscale, yscale, angle);
    for (const VectorSubshape& sub : item->subshapes)
        for (const VectorPart& part : sub.parts) {
            if (part.fillStyle < 0 || part.fillTriangles.empty()) continue;
            const size_t limit = std::min<size_t>(part.fillVertices.size() / 2, VECTOR_PART_VERTEX_LIMIT);
            for (size_t t = 0; t + 2 < part.fillTriangles.size(); t += 3) {
                const uint16_t ia = part.fillTriangles[t], ib = part.fillTriangles[t + 1], ic = part.fillTriangles[t + 2];
                if (ia >= limit || ib >= limit || ic >= limit) continue;
                const Point a = Apply(m, part.fillVertices[2 * ia], part.fillVertices[2 * ia + 1]);
                const Point b = Apply(m, part.fillVertices[2 * ib], part.fillVertices[2 * ib + 1]);
                const Point c = Apply(m, part.fillVertices[2 * ic], part.fillVertices[2 * ic + 1]);
                const float e0x = b.x - a.x, e0y = b.y - a.y, e1x = c.x - a.x, e1y = c.y - a.y;
                const float qx = px - a.x, qy = py - a.y;
                const float d00 = e0x * e0x + e0y * e0y, d01 = e0x * e1x + e0y * e1y, d11 = e1x * e1x + e1y * e1y;
                const float dp0 = qx * e0x + qy * e0y, dp1 = qx * e1x + qy * e1y;
                const float d = d00 * d11 - d01 * d01;
                if (d == 0) continue;
                const float s = (dp0 * d11 - dp1 * d01) / d, u = (d00 * dp1 - dp0 * d01) / d;
                if (s >= 0 && u >= 0 && s + u < 1) return true;
            }
        }
    return false;
}

void CSprite::DrawShapeText(const char* text) {
    // Each character is looked up in the shape font's set; the set has no
    // shapes to draw, so nothing is drawn.
    static const char SET[] = " %,./0123456789=?ACDEGILMNOPQRSTUVY";
    for (const char* p = text ? text : ""; *p; ++p) (void)std::strchr(SET, *p);
}
