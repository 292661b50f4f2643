#include "gfx/Prim3D.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "gfx/Colour.h"
#include "gfx/DeviceTexture.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/GraphicsRecorder.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"

GraphicsRecorder* g_ActiveRecorder = nullptr;

namespace {

// Vertices a submission of each kind holds: whole triangles for a list.
constexpr int32_t kLimits[7] = {0, 1000, 1000, 1000, 999, 1000, 1000};
constexpr double PI_FLOAT = 3.1415927410125732;

struct Staging {
    VertexPosNormalColourUV vertices[PRIM3D_MAX_VERTICES];
    int32_t count = 0;
    int32_t kind = 0;
    int32_t limit = 0;
    int32_t texture = -1;
    const TPageEntry* item = nullptr;
    float pageWidth = 0, pageHeight = 0;
};
Staging s_Staging;

// Submits what is staged and seeds the array so that a strip or fan goes
// on exactly as if it had not been split.
void Continue() {
    Staging& s = s_Staging;
    Prim3D_Submit();
    VertexPosNormalColourUV* v = s.vertices;
    const int32_t n = s.count;
    switch (s.kind) {
        case 3:
            v[0] = v[n - 1];
            s.count = 1;
            break;
        case 6:
            v[1] = v[n - 1];
            s.count = 2;
            break;
        case 5: {
            const VertexPosNormalColourUV a = v[n - 2], b = v[n - 1];
            if (n % 2) {
                v[0] = v[1] = a;
                v[2] = b;
                s.count = 3;
            } else {
                v[0] = a;
                v[1] = b;
                s.count = 2;
            }
            break;
        }
        default: s.count = 0; break;
    }
}

// A script (u, v) over the whole image onto the item's page.
void MapUV(float* u, float* v) {
    const Staging& s = s_Staging;
    if (!s.item || s.pageWidth == 0 || s.pageHeight == 0) return;
    const float tu = static_cast<float>(static_cast<double>(s.item->targetWidth) * *u);
    const float tv = static_cast<float>(static_cast<double>(s.item->targetHeight) * *v);
    *u = static_cast<float>(static_cast<float>(tu + static_cast<double>(s.item->sourceX)) / s.pageWidth);
    *v = static_cast<float>(static_cast<float>(tv + static_cast<double>(s.item->sourceY)) / s.pageHeight);
}

void Append(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v, bool map) {
    Staging& s = s_Staging;
    if (s.limit <= 0) return;
    if (s.count >= s.limit) Continue();
    if (map) MapUV(&u, &v);
    s.vertices[s.count++] = {x, y, z, nx, ny, nz, colour, u, v};
}

// The vertices a primitive of `n` staged ones can draw whole.
int32_t Drawable(int32_t kind, int32_t n) {
    switch (kind) {
        case 2: return n - n % 2;
        case 4: return n - n % 3;
        default: return n;
    }
}

struct Angle {
    float c, s;
};
Angle AngleAt(int32_t j, int32_t steps) {
    const float theta = static_cast<float>(static_cast<long double>(j) * 2 * 3.1415927L / steps);
    return {std::cos(theta), std::sin(theta)};
}
int32_t Steps(int32_t steps) { return steps < 3 ? 3 : steps > 128 ? 128 : steps; }

// Every shape draws between two flushes with texture repeat on, so its
// repeat setting covers its own vertices only.
template <typename Build>
void Shape(intptr_t texture, Build build) {
    Graphics_FlushBatch();
    const bool repeat = Texture_GetRepeat();
    Texture_SetRepeat(true);
    build(texture);
    Graphics_FlushBatch();
    Texture_SetRepeat(repeat);
}

void V(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Append(x, y, z, nx, ny, nz, Prim3D_DrawColour(), u, v, true);
}

// The flat end of a cylinder or cone: a fan round (cx, cy) at height z
// facing up (nz 1, the rim walked forwards) or down (nz -1, backwards), so
// that both ends are wound alike seen from outside.
void Cap(intptr_t tex, float cx, float cy, float rx, float ry, float z, float nz, float v, int32_t s) {
    Prim3D_Begin(6, tex);
    V(cx, cy, z, 0, 0, nz, 0, v);
    for (int32_t k = 0; k <= s; ++k) {
        const Angle a = AngleAt(nz > 0 ? k : s - k, s);
        V(cx + a.c * rx, cy + a.s * ry, z, 0, 0, nz, 0, v);
    }
    Prim3D_Submit();
}

}  // namespace

uint32_t Prim3D_DrawColour() { return DrawColour.colour & 0xFFFFFFFEu; }

uint32_t Prim3D_Colour(uint32_t colour, float alpha) {
    return Graphics_ColourToARGBByte(colour | 1, Graphics_UnitToByte(alpha));
}

int32_t Prim3D_Count() { return s_Staging.count; }

void Prim3D_Begin(int32_t kind, intptr_t texture) {
    Staging& s = s_Staging;
    s.count = 0;
    s.kind = kind;
    s.limit = kind >= 0 && kind <= 6 ? kLimits[kind] : 0;
    s.item = nullptr;
    s.texture = -1;
    if (texture >= 0 && texture < INT32_MAX && Texture_Exists(static_cast<int>(texture))) {
        s.texture = static_cast<int32_t>(texture);
    } else if (texture != -1 && Texture_IsPageItemValue(texture)) {
        s.item = reinterpret_cast<const TPageEntry*>(texture);
        s.texture = s.item->texture;
        const DeviceTexture* t = Texture_GetHandle(s.item->texture);
        s.pageWidth = t ? static_cast<float>(t->width) : 0.0f;
        s.pageHeight = t ? static_cast<float>(t->height) : 0.0f;
    }
}

void Prim3D_Vertex(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v,
                   bool mapUV) {
    Append(x, y, z, nx, ny, nz, colour, u, v, mapUV);
}

void Prim3D_Submit() {
    const Staging& s = s_Staging;
    if (s.kind < 1 || s.kind > 6) return;
    const int32_t n = Drawable(s.kind, s.count);
    if (g_ActiveRecorder) {
        GraphicsRecorder_Record(g_ActiveRecorder, s.kind, n, s.vertices);
        return;
    }
    if (Graphics_PrimitiveCount(s.kind, n) < 1) return;
    DeviceTexture* t = Texture_Exists(s.texture) ? Texture_GetHandle(s.texture) : nullptr;
    void* out = Graphics_AllocVerts(s.kind, t, sizeof(VertexPosNormalColourUV), n);
    if (out) std::memcpy(out, s.vertices, static_cast<size_t>(n) * sizeof(VertexPosNormalColourUV));
}

void Prim3D_Block(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r) {
    Shape(texture, [&](intptr_t tex) {
        Prim3D_Begin(4, tex);
        struct Face {
            float n[3];
            float p[4][3];
        };
        const Face faces[6] = {
            {{0, 0, -1}, {{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y1, z1}}},
            {{0, 0, 1}, {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}}},
            {{0, 1, 0}, {{x1, y2, z1}, {x1, y2, z2}, {x2, y2, z2}, {x2, y2, z1}}},
            {{1, 0, 0}, {{x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}, {x2, y1, z1}}},
            {{0, -1, 0}, {{x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2}, {x1, y1, z1}}},
            {{-1, 0, 0}, {{x1, y1, z1}, {x1, y1, z2}, {x1, y2, z2}, {x1, y2, z1}}},
        };
        // Every face but z = z2 gives P1 (0, vrepeat) and P3 (hrepeat, 0);
        // that one, wound the other way, the reverse.
        for (int f = 0; f < 6; ++f) {
            const Face& face = faces[f];
            const bool reversed = f == 1;
            const float uv[4][2] = {{0, 0}, {reversed ? h : 0, reversed ? 0 : r}, {h, r}, {reversed ? 0 : h, reversed ? r : 0}};
            for (int k : {0, 1, 2, 2, 3, 0})
                V(face.p[k][0], face.p[k][1], face.p[k][2], face.n[0], face.n[1], face.n[2], uv[k][0], uv[k][1]);
        }
        Prim3D_Submit();
    });
}

void Prim3D_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r,
                     bool closed, int32_t steps) {
    const int32_t s = Steps(steps);
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f, rx = (x2 - x1) * 0.5f, ry = (y2 - y1) * 0.5f;
    Shape(texture, [&](intptr_t tex) {
        if (closed) Cap(tex, cx, cy, rx, ry, z1, 1, r, s);
        Prim3D_Begin(5, tex);
        for (int32_t j = 0; j <= s; ++j) {
            const Angle a = AngleAt(j, s);
            const float u = static_cast<float>(j) * h / static_cast<float>(s);
            V(cx + a.c * rx, cy + a.s * ry, z1, a.c, a.s, 0, u, r);
            V(cx + a.c * rx, cy + a.s * ry, z2, a.c, a.s, 0, u, 0);
        }
        Prim3D_Submit();
        if (closed) Cap(tex, cx, cy, rx, ry, z2, -1, 0, s);
    });
}

void Prim3D_Cone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r,
                 bool closed, int32_t steps) {
    const int32_t s = Steps(steps);
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f, rx = (x2 - x1) * 0.5f, ry = (y2 - y1) * 0.5f;
    Shape(texture, [&](intptr_t tex) {
        Prim3D_Begin(5, tex);
        for (int32_t j = 0; j <= s; ++j) {
            const Angle a = AngleAt(j, s);
            const float u = static_cast<float>(j) * h / static_cast<float>(s);
            V(cx, cy, z2, 0, 0, 1, u, r);
            V(cx + a.c * rx, cy + a.s * ry, z1, a.c, a.s, 0, u, 0);
        }
        Prim3D_Submit();
        if (closed) Cap(tex, cx, cy, rx, ry, z1, -1, 0, s);
    });
}

void Prim3D_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r,
                      int32_t steps) {
    const int32_t s = Steps(steps), rings = (s + 1) / 2;
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f, cz = (z1 + z2) * 0.5f;
    const float rx = (x2 - x1) * 0.5f, ry = (y2 - y1) * 0.5f, rz = (z2 - z1) * 0.5f;
    Shape(texture, [&](intptr_t tex) {
        for (int32_t i = 0; i < rings; ++i) {
            const float phi0 = static_cast<float>(i * PI_FLOAT / rings);
            const float phi1 = static_cast<float>((i + 1) * PI_FLOAT / rings);
            const float s0 = std::sin(phi0), c0 = std::cos(phi0), s1 = std::sin(phi1), c1 = std::cos(phi1);
            const float v0 = static_cast<float>(i) * r / static_cast<float>(rings);
            const float v1 = static_cast<float>(i + 1) * r / static_cast<float>(rings);
            Prim3D_Begin(5, tex);
            for (int32_t j = 0; j <= s; ++j) {
                const Angle a = AngleAt(j, s);
                const float u = static_cast<float>(j) * h / static_cast<float>(s);
                V(cx + a.c * s0 * rx, cy + a.s * s0 * ry, cz + c0 * rz, a.c * s0, a.s * s0, c0, u, v0);
                V(cx + a.c * s1 * rx, cy + a.s * s1 * ry, cz + c1 * rz, a.c * s1, a.s * s1, c1, u, v1);
            }
            Prim3D_Submit();
        }
    });
}

void Prim3D_Wall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r) {
    const float length = std::sqrt(static_cast<float>((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1)));
    Shape(texture, [&](intptr_t tex) {
        if (length == 0) return;
        const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
        Prim3D_Begin(6, tex);
        V(x1, y1, z1, nx, ny, 0, 0, 0);
        V(x2, y2, z1, nx, ny, 0, h, 0);
        V(x2, y2, z2, nx, ny, 0, h, r);
        V(x1, y1, z2, nx, ny, 0, 0, r);
        Prim3D_Submit();
    });
}

void Prim3D_Floor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float r) {
    const float length = std::sqrt(static_cast<float>((z2 - z1) * (z2 - z1) + (x2 - x1) * (x2 - x1)));
    Shape(texture, [&](intptr_t tex) {
        if (length == 0) return;
        const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
        Prim3D_Begin(6, tex);
        V(x1, y1, z1, nx, 0, nz, 0, 0);
        V(x1, y2, z1, nx, 0, nz, 0, r);
        V(x2, y2, z2, nx, 0, nz, h, r);
        V(x2, y1, z2, nx, 0, nz, h, 0);
        Prim3D_Submit();
    });
}
