#include "gfx/Primitives.h"

#include <cmath>
#include <unordered_set>

#include "core/Error.h"
#include "gfx/Colour.h"
#include "gfx/DeviceTexture.h"
#include "gfx/DrawColour.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "vm/Services.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

void FillCircleTable(int n) {
    CircleTable.precision = n;
    for (int i = 0; i <= n; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
        CircleTable.cosTable[i] = std::cos(a);
        CircleTable.sinTable[i] = std::sin(a);
    }
}

struct CircleInit {
    CircleInit() { FillCircleTable(24); }
} s_CircleInit;

uint32_t Current() { return DrawColour.colour; }
uint32_t FromScript(uint32_t c) { return Graphics_ColourToARGBByte(c, static_cast<uint32_t>(DrawColour.alpha)); }
float OffX(float x) { return x + PrimitiveOffset.x; }
float OffY(float y) { return y + PrimitiveOffset.y; }

VertexPosColour* Alloc16(int type, int n) {
    return static_cast<VertexPosColour*>(Graphics_AllocVerts(type, Graphics_WhitePixelDevice, 16, n));
}
VertexPosColourUV* Alloc24(int type, int n) {
    return static_cast<VertexPosColourUV*>(Graphics_AllocVerts(type, Graphics_WhitePixelDevice, 24, n));
}
void Set(VertexPosColour& v, float x, float y, uint32_t c) { v = {x, y, DrawDepth, c}; }
void Set(VertexPosColourUV& v, float x, float y, uint32_t c) { v = {x, y, DrawDepth, c, 0, 0}; }

// NaN, infinities and values beyond the 32-bit range are not whole pixels
// (converting them would be undefined).
bool Whole(float v) {
    return std::isfinite(v) && std::fabs(v) < 2147483648.0f && v == static_cast<float>(static_cast<int32_t>(std::floor(v)));
}

// Page items made at run time (sprites added from files) that a texture
// value has named; the data file's own items are recognised by address.
std::unordered_set<uintptr_t> s_HandedOut;

// The 1001 vertices of the builder, in static storage.
VertexPosColourUV s_BuilderVertices[PRIMITIVE_MAX_VERTICES];

void Append(float x, float y, uint32_t colour, float u, float v, bool mapped) {
    PrimitiveBuilderState& b = PrimitiveBuilder;
    if (b.count >= PRIMITIVE_MAX_VERTICES) return;
    if (mapped && b.pageItem && b.pageWidth > 0 && b.pageHeight > 0) {
        u = static_cast<float>(static_cast<float>(b.pageItem->targetWidth) * u + b.pageItem->sourceX) / b.pageWidth;
        v = static_cast<float>(static_cast<float>(b.pageItem->targetHeight) * v + b.pageItem->sourceY) / b.pageHeight;
    }
    s_BuilderVertices[b.count++] = {x, y, DrawDepth, colour, u, v};
}

}  // namespace

CircleTableState CircleTable;
PrimitiveBuilderState PrimitiveBuilder = {0, -1, nullptr, 0, 0, 0};

void Draw_Clear(uint32_t colour) {
    Graphics_FlushBatch();
    Graphics_Clear(colour, 1.0f, 0, 7);
}

void Draw_ClearAlpha(uint32_t colour, float alpha) { Draw_Clear((colour & 0xFFFFFF) | Graphics_UnitToByte(alpha) << 24); }

void Draw_Point(float x, float y) { Set(*Alloc16(1, 1), OffX(x), OffY(y), Current()); }
void Draw_PointColour(float x, float y, uint32_t colour) { Set(*Alloc16(1, 1), OffX(x), OffY(y), FromScript(colour)); }

void Draw_Line(float x1, float y1, float x2, float y2) {
    VertexPosColour* v = Alloc16(2, 2);
    Set(v[0], OffX(x1), OffY(y1), Current());
    Set(v[1], OffX(x2), OffY(y2), Current());
}

void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) {
    VertexPosColour* v = Alloc16(2, 2);
    Set(v[0], OffX(x1), OffY(y1), FromScript(c1));
    Set(v[1], OffX(x2), OffY(y2), FromScript(c2));
}

namespace {
void WidthLine(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
    float len = std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
    if (len == 0) return;
    float X1 = OffX(x1), Y1 = OffY(y1), X2 = OffX(x2), Y2 = OffY(y2);
    float h = width * 0.5f, t = (Y2 - Y1) * h / len, u = (X2 - X1) * h / len;
    VertexPosColour* v = Alloc16(6, 4);
    Set(v[0], X1 - t, Y1 + u, c1);
    Set(v[1], X2 - t, Y2 + u, c2);
    Set(v[2], X2 + t, Y2 - u, c2);
    Set(v[3], X1 + t, Y1 - u, c1);
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
              bool outline) {
    const float xs[3] = {OffX(x1), OffX(x2), OffX(x3)}, ys[3] = {OffY(y1), OffY(y2), OffY(y3)};
    const uint32_t cs[3] = {c1, c2, c3};
    VertexPosColourUV* v = outline ? Alloc24(3, 4) : Alloc24(4, 3);
    for (int i = 0; i < 3; ++i) Set(v[i], xs[i], ys[i], cs[i]);
    if (outline) Set(v[3], xs[0], ys[0], c1);
}

void ColourRect(float x1, float y1, float x2, float y2, const uint32_t c[4], bool outline) {
    float right = OffX(x2), bottom = OffY(y2), left = x1, top = y1;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (Whole(right)) right += 0.01f;
    if (Whole(bottom)) bottom += 0.01f;
    VertexPosColourUV* v = Alloc24(outline ? 3 : 6, 5);
    Set(v[0], left, top, c[0]);
    Set(v[1], right, top, c[1]);
    Set(v[2], right, bottom, c[2]);
    Set(v[3], left, bottom, c[3]);
    Set(v[4], left, top, c[0]);
}

void SortCorners(float* x1, float* y1, float* x2, float* y2) {
    if (*x1 > *x2) std::swap(*x1, *x2);
    if (*y1 > *y2) std::swap(*y1, *y2);
}
}  // namespace

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
    WidthLine(x1, y1, x2, y2, width, Current(), Current());
}

void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
    WidthLine(x1, y1, x2, y2, width, FromScript(c1), FromScript(c2));
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    Triangle(x1, y1, x2, y2, x3, y3, Current(), Current(), Current(), outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                         uint32_t c3, bool outline) {
    Triangle(x1, y1, x2, y2, x3, y3, FromScript(c1), FromScript(c2), FromScript(c3), outline);
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
    SortCorners(&x1, &y1, &x2, &y2);
    uint32_t c = Current();
    if (outline) {
        float X1 = OffX(x1), Y1 = OffY(y1), X2 = OffX(x2), Y2 = OffY(y2);
        const float xs[5] = {X1, X2, X2, X1, X1}, ys[5] = {Y1, Y1, Y2, Y2, Y1};
        VertexPosColourUV* v = Alloc24(3, 5);
        for (int i = 0; i < 5; ++i) Set(v[i], xs[i], ys[i], c);
        VertexPosColourUV* p = Alloc24(1, 4);
        for (int i = 0; i < 4; ++i) Set(p[i], xs[i], ys[i], c);
        return;
    }
    float X2 = OffX(x2), Y2 = OffY(y2);
    VertexPosColourUV* v = Alloc24(4, 6);
    Set(v[0], x1, y1, c);
    Set(v[1], X2, y1, c);
    Set(v[2], X2, Y2, c);
    Set(v[3], X2, Y2, c);
    Set(v[4], x1, Y2, c);
    Set(v[5], x1, y1, c);
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          bool outline) {
    const uint32_t c[4] = {FromScript(c1), FromScript(c2), FromScript(c3), FromScript(c4)};
    ColourRect(x1, y1, x2, y2, c, outline);
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float cw, float ch, bool outline) {
    SortCorners(&x1, &y1, &x2, &y2);
    if (Whole(x2)) x2 += 0.01f;
    if (Whole(y2)) y2 += 0.01f;
    Draw_RoundRectCore(x1, y1, x2, y2, cw, ch, Current(), Current(), outline);
}

void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t rim,
                          bool outline) {
    SortCorners(&x1, &y1, &x2, &y2);
    if (Whole(x2)) x2 += 0.01f;
    if (Whole(y2)) y2 += 0.01f;
    Draw_RoundRectCore(x1, y1, x2, y2, cw, ch, FromScript(centre), FromScript(rim), outline);
}

void Draw_RoundRectCore(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t rim,
                        bool outline) {
    float X1 = OffX(x1), Y1 = OffY(y1), X2 = OffX(x2), Y2 = OffY(y2);
    float W = std::fabs(X2 - X1), H = std::fabs(Y2 - Y1);
    cw = std::fmin(cw, W);
    ch = std::fmin(ch, H);
    float cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2, hx = W / 2 - cw / 2, hy = H / 2 - ch / 2;
    const int n = CircleTable.precision, q = n / 4;
    VertexPosColourUV* v = Alloc24(outline ? 3 : 6, n + 6);
    Set(v[0], cx, cy, centre);
    const float centres[4][2] = {{cx + hx, cy + hy}, {cx - hx, cy + hy}, {cx - hx, cy - hy}, {cx + hx, cy - hy}};
    int k = 1;
    for (int run = 0; run < 4; ++run)
        for (int i = run * q; i <= (run + 1) * q; ++i)
            Set(v[k++], centres[run][0] + CircleTable.cosTable[i] * cw / 2,
                centres[run][1] + CircleTable.sinTable[i] * ch / 2, rim);
    v[k] = v[1];
    if (outline) v[0] = v[1];
}

void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t rim, bool outline) {
    float X1 = OffX(x1), Y1 = OffY(y1), X2 = OffX(x2), Y2 = OffY(y2);
    float cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2, rx = std::fabs((X1 - X2) / 2), ry = std::fabs((Y1 - Y2) / 2);
    const int n = CircleTable.precision;
    auto rimX = [&](int i) { return cx + CircleTable.cosTable[i] * rx; };
    auto rimY = [&](int i) { return cy + CircleTable.sinTable[i] * ry; };
    if (outline) {
        VertexPosColour* v = Alloc16(3, n + 1);
        for (int i = 0; i <= n; ++i) Set(v[i], rimX(i), rimY(i), rim);
        return;
    }
    VertexPosColour* v = Alloc16(4, 3 * n);
    for (int i = 0; i < n; ++i) {
        Set(v[3 * i], cx, cy, centre);
        Set(v[3 * i + 1], rimX(i), rimY(i), rim);
        Set(v[3 * i + 2], rimX(i + 1), rimY(i + 1), rim);
    }
}

void Draw_Circle(float x, float y, float r, bool outline) {
    Draw_EllipseCore(x - r, y - r, x + r, y + r, Current(), Current(), outline);
}
void Draw_CircleColour(float x, float y, float r, uint32_t centre, uint32_t rim, bool outline) {
    Draw_EllipseCore(x - r, y - r, x + r, y + r, FromScript(centre), FromScript(rim), outline);
}
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    Draw_EllipseCore(x1, y1, x2, y2, Current(), Current(), outline);
}
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t rim, bool outline) {
    Draw_EllipseCore(x1, y1, x2, y2, FromScript(centre), FromScript(rim), outline);
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dy * dy + dx * dx);
    if (len == 0) return;
    size = std::fmin(size, len);
    float a = size * dx / len, b = size * dy / len;
    uint32_t c = Current();
    VertexPosColour* l = Alloc16(2, 2);
    Set(l[0], OffX(x1), OffY(y1), c);
    Set(l[1], OffX(x2), OffY(y2), c);
    VertexPosColourUV* t = Alloc24(4, 3);
    Set(t[0], OffX(x2 - a - b / 3), OffY(y2 - b + a / 3), c);
    Set(t[1], OffX(x2), OffY(y2), c);
    Set(t[2], OffX(x2 - a + b / 3), OffY(y2 - b - a / 3), c);
}

void Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    uint32_t light = up ? 0xFFFFFF : 0x808080, dark = up ? 0x808080 : 0xFFFFFF;
    Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    Draw_Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder) {
    if (showBack) {
        Draw_RectangleColour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    amount = std::fmax(0.0f, std::fmin(100.0f, amount));
    if (amount <= 0) return;
    float f = amount / 100.0f;
    switch (direction) {
        case 1: x1 = x2 - (x2 - x1) * f; break;
        case 2: y2 = y1 + (y2 - y1) * f; break;
        case 3: y1 = y2 - (y2 - y1) * f; break;
        default: x2 = x1 + (x2 - x1) * f; break;
    }
    uint32_t c = amount > 50 ? Graphics_MergeColour(midColour, maxColour, (amount - 50) / 50)
                             : Graphics_MergeColour(minColour, midColour, amount / 50);
    Draw_RectangleColour(x1, y1, x2, y2, c, c, c, c, false);
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

void Draw_SetCirclePrecision(int32_t n) {
    if (n < 4) n = 4;
    if (n > 64) n = 64;
    FillCircleTable((n / 4) * 4);
}

bool Texture_IsPageItemValue(intptr_t value) {
    if (value == -1 || value < g_TextureCount || value <= 16384) return false;
    auto* p = reinterpret_cast<const uint8_t*>(value);
    if (Graphics_IsGameData && Graphics_IsGameData(p) && Graphics_IsGameData(p + sizeof(TPageEntry) - 1)) return true;
    return s_HandedOut.count(static_cast<uintptr_t>(value)) != 0;
}

void Texture_RememberPageItem(const TPageEntry* item) {
    if (item) s_HandedOut.insert(reinterpret_cast<uintptr_t>(item));
}

void Draw_PrimitiveBegin(int32_t kind, intptr_t texture) {
    PrimitiveBuilderState& b = PrimitiveBuilder;
    b.count = 0;
    b.kind = kind;
    b.pageItem = nullptr;
    if (texture >= 0 && texture < INT32_MAX && Texture_Exists(static_cast<int>(texture))) {
        b.texture = static_cast<int32_t>(texture);
    } else if (texture == -1) {
        b.texture = -1;
    } else if (Texture_IsPageItemValue(texture)) {
        auto* item = reinterpret_cast<TPageEntry*>(texture);
        b.pageItem = item;
        b.texture = item->texture;
        DeviceTexture* t = Texture_GetHandle(item->texture);
        b.pageWidth = t ? static_cast<float>(t->width) : 0.0f;
        b.pageHeight = t ? static_cast<float>(t->height) : 0.0f;
    } else {
        b.texture = -1;
        Vm_ReportError("Illegal texture supplied.", true);
    }
}

void Draw_Vertex(float x, float y) { Append(x, y, DrawColour.colour, 0, 0, false); }
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha) {
    Append(x, y, Graphics_ColourToARGBByte(colour, Graphics_UnitToByte(alpha)), 0, 0, false);
}
void Draw_VertexTexture(float x, float y, float u, float v) { Append(x, y, DrawColour.colour, u, v, true); }
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha) {
    Append(x, y, Graphics_ColourToARGBByte(colour, Graphics_UnitToByte(alpha)), u, v, true);
}

void Draw_PrimitiveEnd() {
    const PrimitiveBuilderState& b = PrimitiveBuilder;
    if (b.kind < 1 || b.kind > 6 || Graphics_PrimitiveCount(b.kind, b.count) < 1) return;
    DeviceTexture* t = Texture_Exists(b.texture) ? Texture_GetHandle(b.texture) : nullptr;
    auto* v = static_cast<VertexPosColourUV*>(Graphics_AllocVerts(b.kind, t, 24, b.count));
    for (int i = 0; i < b.count; ++i) v[i] = s_BuilderVertices[i];
}
