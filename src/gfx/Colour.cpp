#include "gfx/Colour.h"

#include <cmath>

uint32_t Graphics_ColourToARGBByte(uint32_t colour, uint32_t alphaByte) {
    return (alphaByte << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t Graphics_ColourToARGB(uint32_t colour, float alpha) {
    int a = static_cast<int>(alpha * 255.0f);
    if (alpha * 255.0f >= 256.0f || a > 255) a = 255;
    if (a < 0 || !(alpha == alpha)) a = 0;
    return Graphics_ColourToARGBByte(colour, static_cast<uint32_t>(a));
}

uint32_t Graphics_ColourWithAlphaByte(uint32_t colour, uint32_t alphaByte) {
    return (alphaByte << 24) | (colour & 0xFFFFFF);
}

uint32_t Graphics_UnitToByte(float value) {
    if (value > 1.0f) return 255;
    if (value < 0.0f || !(value == value)) return 0;
    return static_cast<uint32_t>(static_cast<double>(value) * 255.0);
}

uint32_t Colour_SwapRB(uint32_t c) { return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

int32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

int32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b) { return (r & 255) | (g & 255) << 8 | (b & 255) << 16; }

void Colour_SetBytes(ColourBytes* c, uint8_t a, uint8_t b, uint8_t d) {
    c->b[0] = a;
    c->b[1] = b;
    c->b[2] = d;
}

void Colour_SetBytesBGR(ColourBytes* c, uint8_t a, uint8_t b, uint8_t d) {
    c->b[2] = a;
    c->b[1] = b;
    c->b[0] = d;
}

uint32_t Colour_BytesToWord(const ColourBytes* c) { return c->b[0] * 65536u + c->b[1] * 256u + c->b[2]; }

namespace {
uint8_t ByteOf(float f) {
    int v = static_cast<int>(f * 255.0f + 0.5f);
    if (v > 254) v = 255;
    if (v < 0) v = 0;
    return static_cast<uint8_t>(v);
}
}  // namespace

ColourBytes Colour_RGBToHSV(const ColourBytes& bgr) {
    float b = bgr.b[0] / 255.0f, g = bgr.b[1] / 255.0f, r = bgr.b[2] / 255.0f;
    float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float h = 0, s = 0, v = mx;
    if (mx != 0.0f) {
        s = (mx - mn) / mx;
        if (s != 0.0f) {
            float d = mx - mn;
            if (r == mx) h = (g - b) * 60.0f / d;
            else if (g == mx) h = (b - r) * 60.0f / d + 120.0f;
            else h = (r - g) * 60.0f / d + 240.0f;
            if (h < 0.0f) h += 360.0f;
        }
    }
    ColourBytes out;
    Colour_SetBytes(&out, ByteOf(h / 360.0f), ByteOf(s), ByteOf(v));
    return out;
}

ColourBytes Colour_HSVToRGB(const ColourBytes& hsv) {
    float s = hsv.b[1] / 255.0f, v = hsv.b[2] / 255.0f;
    float r, g, b;
    if (s == 0.0f) {
        r = g = b = v;
    } else {
        float h = hsv.b[0] * 360.0f / 255.0f;
        if (h == 360.0f) h = 0.0f;
        h /= 60.0f;
        int i = static_cast<int>(h);
        float f = h - static_cast<float>(i);
        float p = (1.0f - s) * v, q = (1.0f - s * f) * v, t = (1.0f - s * (1.0f - f)) * v;
        switch (i) {
            case 0: r = v, g = t, b = p; break;
            case 1: r = q, g = v, b = p; break;
            case 2: r = p, g = v, b = t; break;
            case 3: r = p, g = q, b = v; break;
            case 4: r = t, g = p, b = v; break;
            default: r = v, g = p, b = q; break;
        }
    }
    ColourBytes out;
    Colour_SetBytes(&out, ByteOf(b), ByteOf(g), ByteOf(r));
    return out;
}

ColourBytes Colour_ToHSV(uint32_t colour) {
    ColourBytes bgr;
    Colour_SetBytes(&bgr, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
    return Colour_RGBToHSV(bgr);
}

uint32_t Colour_FromHSV(const ColourBytes& hsv) {
    ColourBytes bgr = Colour_HSVToRGB(hsv);
    return Colour_BytesToWord(&bgr);
}

uint32_t Colour_Merge(uint32_t c1, uint32_t c2, float amount) {
    float rest = 1.0f - amount;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double v = static_cast<double>((c1 >> shift) & 255) * rest + static_cast<double>((c2 >> shift) & 255) * amount;
        long r = std::lrint(v);  // the default rounding mode: halves to even
        out |= (static_cast<uint32_t>(r) & 255u) << shift;
    }
    return out;
}

uint32_t Graphics_MergeColour(uint32_t a, uint32_t b, float amount) { return Colour_Merge(a, b, amount); }
