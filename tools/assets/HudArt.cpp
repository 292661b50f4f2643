#include "assets/HudArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
uint32_t Colour(int r, int g, int b, double a = 255) { return Rgba(Byte(r), Byte(g), Byte(b), Byte(a)); }

void Box(AssetImage& img, int x, int y, int w, int h, uint32_t fill, uint32_t edge) {
    img.Fill(x, y, w, h, fill);
    img.Fill(x, y, w, 1, edge);
    img.Fill(x, y + h - 1, w, 1, edge);
    img.Fill(x, y, 1, h, edge);
    img.Fill(x + w - 1, y, 1, h, edge);
}

// A slate panel with a dark rim and a lit top edge.
void Slate(AssetImage& img, int x, int y, int w, int h) {
    Box(img, x, y, w, h, Colour(58, 60, 78), Colour(24, 24, 34));
    img.Fill(x + 1, y + 1, w - 2, 1, Colour(104, 108, 132));
    img.Fill(x + 1, y + 1, 1, h - 2, Colour(80, 84, 104));
}

// The side panel (210 x 360): frame 0 its upper part with the attribute box,
// frame 1 the bar column (124 x 132) with the four bar troughs and the
// counters' box, frame 2 the inventory part below the upper one; the other
// frames are plain panels for the windows that use them.
AssetImage SidePanel(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    if (s.width < 210 || s.height < 360) return img;
    if (frame == 0) {
        Slate(img, 0, 0, 210, 125);
        Box(img, 126, 2, 82, 131 - 10, Colour(40, 42, 56), Colour(24, 24, 34));
        for (int r = 0; r < 8; ++r) img.Fill(128, 3 + 16 * r + 14, 78, 1, Colour(52, 54, 70));
    } else if (frame == 1) {
        Slate(img, 0, 0, 124, 132);
        for (int k = 0; k < 4; ++k) Box(img, 2, 2 + 16 * k, 120, 14, Colour(22, 22, 28), Colour(90, 92, 112));
        Box(img, 4, 68, 116, 60, Colour(46, 48, 64), Colour(28, 28, 38));
    } else if (frame == 2) {
        Slate(img, 0, 0, 210, 235);
        Box(img, 4, 6, 202, 225, Colour(46, 48, 64), Colour(28, 28, 38));
    } else {
        Slate(img, 0, 0, s.width, s.height);
    }
    return img;
}

// The panel's tab (24 x 47): a tongue sticking out of the panel's left edge
// with a chevron; frames in threes (idle, hovered, pressed): 0-2 the
// inventory key is Tab (a bar beside the chevron), 3-5 the same with
// attribute points waiting (green), 6-8 and 9-11 for any other key.
AssetImage Tab(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    if (s.width < 12 || s.height < 24) return img;
    const int state = frame % 3, group = frame / 3;
    const bool points = group == 1 || group == 3, tabKey = group < 2;
    const int lift = state == 1 ? 30 : state == 2 ? -20 : 0;
    const uint32_t fill = points ? Colour(60 + lift, 120 + lift, 40 + lift) : Colour(58 + lift, 60 + lift, 78 + lift);
    const int w = s.width, h = s.height;
    Box(img, 0, 0, w, h, fill, Colour(24, 24, 34));
    img.At(0, 0) = img.At(0, h - 1) = 0;
    const uint32_t mark = points ? Colour(200, 255, 140) : Colour(210, 214, 230);
    const int cx = w / 2 + (state == 2 ? 1 : 0), cy = h / 2 + (state == 2 ? 1 : 0);
    for (int k = 0; k < 5; ++k) {
        img.Fill(cx - 2 + k, cy - 4 + k, 2, 1, mark);
        img.Fill(cx - 2 + k, cy + 4 - k, 2, 1, mark);
    }
    if (tabKey) img.Fill(cx + 5, cy - 5, 1, 11, mark);
    return img;
}

// The frost over a paused view (640 x 360): pale ice, thick at the edges
// and thin in the middle, with crystals growing in from the edges; frame 3,
// the frost of stopped time, is bluer and covers the middle more.
AssetImage Frost(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const int w = s.width, h = s.height;
    const bool still = frame == 3;
    const double middle = still ? 70 : 36, edge = still ? 200 : 170;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double e = std::min({x, w - 1 - x, y, h - 1 - y}) / (h * 0.3);
            const double t = std::pow(std::clamp(1 - e, 0.0, 1.0), 2);
            img.At(x, y) = still ? Colour(170, 205, 255, middle + (edge - middle) * t)
                                 : Colour(215, 236, 255, middle + (edge - middle) * t);
        }
    // Crystals: branching strokes from points on the edges, the same on every build.
    uint32_t seed = 0x9E3779B9u + uint32_t(frame);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const uint32_t ice = Colour(245, 252, 255, 230);
    for (int c = 0; c < 48; ++c) {
        double x = 0, y = 0, dir = 0;
        switch (c % 4) {
            case 0: x = next() % w, y = 0, dir = M_PI / 2; break;
            case 1: x = next() % w, y = h - 1, dir = -M_PI / 2; break;
            case 2: x = 0, y = next() % h, dir = 0; break;
            default: x = w - 1, y = next() % h, dir = M_PI; break;
        }
        dir += (int(next() % 61) - 30) * M_PI / 180;
        const int length = 20 + next() % 50;
        for (int k = 0; k < length; ++k) {
            x += std::cos(dir), y += std::sin(dir);
            if (x < 0 || y < 0 || x >= w || y >= h) break;
            img.At(int(x), int(y)) = ice;
            if (k % 9 == 8) {  // a side twig
                const double side = dir + (k % 18 == 8 ? 0.8 : -0.8);
                for (int t = 1; t < 6; ++t) {
                    const int tx = int(x + t * std::cos(side)), ty = int(y + t * std::sin(side));
                    if (tx >= 0 && ty >= 0 && tx < w && ty < h) img.At(tx, ty) = ice;
                }
            }
        }
    }
    return img;
}

// The low-health vignette: twice the view's size (it is drawn at half
// scale), clear in the middle and deep red toward the edges.
AssetImage Vignette(const SpriteRow& s, int32_t) {
    AssetImage img(s.width, s.height, 0);
    const int w = s.width, h = s.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double e = std::min({x, w - 1 - x, y, h - 1 - y}) / (h * 0.35);
            const double t = std::pow(std::clamp(1 - e, 0.0, 1.0), 2);
            img.At(x, y) = Colour(150, 0, 8, 235 * t);
        }
    return img;
}

// A shaft of warm light falling from above, soft at its sides and fading in
// from its top.
AssetImage Ray(const SpriteRow& s, int32_t) {
    AssetImage img(s.width, s.height, 0);
    const int w = s.width, h = s.height;
    const double cx = (w - 1) / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double across = std::pow(std::max(0.0, 1 - std::fabs(x - cx) / (cx + 0.5)), 1.5);
            const double down = std::min(1.0, y / (h * 0.4)) * std::min(1.0, (h - 1 - y) / (h * 0.08));
            img.At(x, y) = Colour(255, 244, 200, 170 * across * down);
        }
    return img;
}

// The loading map's room tiles (13 x 13), white so the map's tint shows:
// 0 a room alone, 1 four ways, 2 and 3 three ways, 4 and 5 straight
// through, 6 a corner, 7 and 8 dead ends; 9, 10 and 11 a lone way out
// toward directions 0, 1 and 3.
AssetImage RoomRune(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    if (s.width != 13 || s.height != 13) return img;
    const uint32_t white = Colour(255, 255, 255), rim = Colour(160, 160, 160);
    auto right = [&] { img.Fill(9, 5, 4, 3, white); };
    auto left = [&] { img.Fill(0, 5, 4, 3, white); };
    auto up = [&] { img.Fill(5, 0, 3, 4, white); };
    auto down = [&] { img.Fill(5, 9, 3, 4, white); };
    if (frame >= 9) {
        if (frame == 9) right();
        if (frame == 10) up();
        if (frame == 11) down();
        return img;
    }
    Box(img, 3, 3, 7, 7, white, rim);
    switch (frame) {
        case 1: right(), left(), up(), down(); break;
        case 2: right(), left(), down(); break;
        case 3: up(), down(), right(); break;
        case 4: right(), left(); break;
        case 5: up(), down(); break;
        case 6: right(), down(); break;
        case 7: right(); break;
        case 8: down(); break;
        default: break;
    }
    return img;
}
}  // namespace

bool HudArt_Has(const std::string& look) {
    return look == "hud" || look == "tab" || look == "frost" || look == "vignette" || look == "ray" || look == "runes";
}

AssetImage HudArt_Frame(const SpriteRow& s, int32_t frame) {
    if (s.look == "hud") return SidePanel(s, frame);
    if (s.look == "tab") return Tab(s, frame);
    if (s.look == "frost") return Frost(s, frame);
    if (s.look == "vignette") return Vignette(s, frame);
    if (s.look == "ray") return Ray(s, frame);
    return RoomRune(s, frame);
}
