#include "assets/InterfaceArt.h"

#include <cmath>
#include <map>
#include <string>

namespace {
using Draw = AssetImage (*)(const SpriteRow&, int32_t);

// A 3 x 3 nine-slice tile of 6 x 6 (frame = column + 3 x row): fill, with
// the border along the edges the tile's place gives and the outer corner
// pixel left clear.
AssetImage NineSlice(int32_t frame, int32_t width, int32_t height, uint32_t fill, uint32_t border) {
    AssetImage img(width, height, 0);
    const int column = frame % 3, row = frame / 3;
    img.Fill(0, 0, 6, 6, fill);
    if (column == 0) img.Fill(0, 0, 1, 6, border);
    if (column == 2) img.Fill(5, 0, 1, 6, border);
    if (row == 0) img.Fill(0, 0, 6, 1, border);
    if (row == 2) img.Fill(0, 5, 6, 1, border);
    if (column != 1 && row != 1) img.At(column == 0 ? 0 : 5, row == 0 ? 0 : 5) = 0;
    return img;
}

AssetImage Tooltip(const SpriteRow& s, int32_t frame) {
    return NineSlice(frame, s.width, s.height, Rgba(26, 24, 38, 235), Rgba(176, 164, 214));
}

// Frames 0-8 the bubble's tiles; frame 9 the tail: a bottom edge with a
// point reaching 3 pixels below it, to the lower left.
AssetImage SpeechBox(const SpriteRow& s, int32_t frame) {
    const uint32_t fill = Rgba(34, 32, 44, 240), border = Rgba(214, 208, 190);
    if (frame < 9) return NineSlice(frame, s.width, s.height, fill, border);
    AssetImage img = NineSlice(7, s.width, s.height, fill, border);
    for (int k = 0; k < 3; ++k) {
        img.Fill(1, 5 + k, 4 - k, 1, fill);
        img.At(1, 5 + k) = border;
        img.At(4 - k, 5 + k) = border;
    }
    img.Fill(1, 5, 4, 1, fill);
    img.At(1, 8) = border;
    return img;
}

// The announcement box: its left end, a 6-pixel middle piece, its right end.
AssetImage Announcement(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, Rgba(18, 18, 26, 215));
    const uint32_t edge = Rgba(196, 170, 104);
    img.Fill(0, 0, s.width, 1, edge);
    img.Fill(0, s.height - 1, s.width, 1, edge);
    if (frame == 0) img.Fill(0, 0, 2, s.height, edge);
    if (frame == 2) img.Fill(s.width - 2, 0, 2, s.height, edge);
    return img;
}

const uint32_t KIND_COLOURS[3] = {Rgba(80, 150, 255), Rgba(90, 226, 96), Rgba(255, 166, 48)};

// An orb of experience: blue, green or orange, with a highlight.
AssetImage Orb(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const uint32_t c = KIND_COLOURS[frame % 3];
    const double cx = (s.width - 1) / 2.0, cy = (s.height - 1) / 2.0, r = s.width / 2.0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (std::hypot(x - cx, y - cy) <= r - 0.3) img.At(x, y) = c;
    img.At(int(cx) - 1, int(cy) - 1) = Rgba(255, 255, 255);
    return img;
}

// A bead of an experience row: an empty ring (even frames) or a full bead
// (odd frames) of blue, green or orange; the last frame a white bead.
AssetImage Bead(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const uint32_t c = frame >= 6 ? Rgba(255, 255, 255) : KIND_COLOURS[frame / 2 % 3];
    const bool full = frame % 2 == 1 || frame >= 6;
    for (int y = 1; y < 6 && y < s.height; ++y)
        for (int x = 1; x < 6 && x < s.width; ++x) {
            const bool rim = x == 1 || x == 5 || y == 1 || y == 5;
            const bool corner = (x == 1 || x == 5) && (y == 1 || y == 5);
            if (!corner && (full || rim)) img.At(x, y) = c;
        }
    return img;
}

// The floating bars, 18 x 7 with the origin at the top middle: the frame
// (0 one health track, 1 with an energy track under it, 2 one track for a
// creature living on energy) and the fills, frame f filling f / 20 of 16.
AssetImage StatusFrame(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const int h = frame == 1 ? 7 : 4;
    img.Fill(0, 0, s.width, h, Rgba(12, 12, 16));
    img.Fill(1, 1, s.width - 2, 2, frame == 2 ? Rgba(34, 40, 70) : Rgba(58, 48, 48));
    if (frame == 1) img.Fill(1, 4, s.width - 2, 2, Rgba(34, 40, 70));
    return img;
}

AssetImage Fill(const SpriteRow& s, int32_t frame, int row, int rows, uint32_t colour) {
    AssetImage img(s.width, s.height, 0);
    const int length = int(std::lround(16.0 * frame / 20));
    if (length > 0) img.Fill(1, row, length, rows, colour);
    return img;
}
AssetImage HealthFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 1, 2, Rgba(222, 44, 40));
}
AssetImage AllyFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 1, 2, Rgba(60, 210, 70));
}
AssetImage DeadFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 1, 2, Rgba(156, 110, 186));
}
AssetImage EnergyFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 1, 2, Rgba(70, 130, 250));
}
AssetImage TinyEnergyFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 4, 2, Rgba(70, 130, 250));
}
AssetImage ArmourFill(const SpriteRow& s, int32_t f) {
    return Fill(s, f, 3, 1, Rgba(214, 218, 226));
}

// The pieces of an attack warning, white so that the layer colour tints
// them, centred on the origin and pointing along +x: 0 a piece of an arrow
// head or a dot of a chain, 1 a head's fixed inner piece, 2 the base mark
// across the chain's start, 3 an outline dot.
AssetImage WarningPiece(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const int cx = s.xOrigin, cy = s.yOrigin;
    const uint32_t white = Rgba(255, 255, 255);
    if (frame == 0) img.Fill(cx - 2, cy - 1, 4, 2, white);
    if (frame == 1) img.Fill(cx - 1, cy - 1, 2, 2, Rgba(255, 255, 255, 200));
    if (frame == 2) img.Fill(cx - 1, cy - 3, 2, 6, white);
    if (frame == 3) img.Fill(cx - 1, cy - 1, 2, 2, white);
    return img;
}

// A key cap: frame 0 raised (14 x 16), frame 1 pressed (14 x 14, two pixels
// lower). The E cap carries its letter; the blank one stands for any key.
AssetImage KeyCap(const SpriteRow& s, int32_t frame, bool letter) {
    AssetImage img(s.width, s.height, 0);
    const int top = frame == 1 ? 2 : 0, height = s.height - top;
    img.Fill(1, top, s.width - 2, height, Rgba(40, 40, 46));
    img.Fill(2, top + 1, s.width - 4, height - 4, Rgba(222, 220, 212));
    img.Fill(2, top + height - 3, s.width - 4, 2, Rgba(150, 146, 138));
    if (letter) {
        const int lx = s.width / 2 - 2, ly = top + 3;
        const uint32_t ink = Rgba(30, 30, 36);
        img.Fill(lx, ly, 1, 7, ink);
        for (int r : {0, 3, 6}) img.Fill(lx, ly + r, r == 3 ? 3 : 4, 1, ink);
    }
    return img;
}
AssetImage LetterCap(const SpriteRow& s, int32_t f) {
    return KeyCap(s, f, true);
}
AssetImage BlankCap(const SpriteRow& s, int32_t f) {
    return KeyCap(s, f, false);
}

// The pointer over an item: an arrow with a small gold bag beside its tip.
AssetImage ItemCursor(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x <= y / 2 + 1 && x < 6; ++x)
            img.At(x, y) = (x == 0 || x == y / 2 + 1 || y == 9) ? Rgba(0, 0, 0) : Rgba(255, 255, 255);
    const int bx = frame == 1 ? 8 : 7, by = frame == 1 ? 8 : 9;
    img.Fill(bx, by, 6, 5, Rgba(92, 60, 20));
    img.Fill(bx + 1, by + 1, 4, 3, Rgba(230, 184, 60));
    img.Fill(bx + 2, by - 1, 2, 1, Rgba(92, 60, 20));
    return img;
}

// A small red flame flickering over its frames.
AssetImage CurseFlame(const SpriteRow& s, int32_t frame) {
    AssetImage img(s.width, s.height, 0);
    const double cx = s.xOrigin - 0.5 + 0.5 * std::sin(frame * 1.3), base = s.yOrigin + 3;
    const double height = 6 + 1.5 * std::sin(frame * 0.9);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const double up = base - y;
            if (up < 0 || up > height) continue;
            const double half = 2.5 * std::sqrt(1 - up / height) * (up < 2 ? up / 2 + 0.3 : 1);
            const double d = std::fabs(x - cx);
            if (d > half) continue;
            img.At(x, y) = d < half * 0.45 && up < height * 0.6 ? Rgba(255, 150, 90) : Rgba(210, 30, 40, 230);
        }
    return img;
}

const std::map<std::string, Draw> ART = {
    {"tooltip_spr", Tooltip},
    {"speech_box_spr", SpeechBox},
    {"anouncements_spr", Announcement},
    {"exp_orb_spr", Orb},
    {"exp_spr", Bead},
    {"mini_status_bar_spr", StatusFrame},
    {"mini_health_bar_spr", HealthFill},
    {"mini_ally_bar_spr", AllyFill},
    {"mini_dead_bar_spr", DeadFill},
    {"mini_energy_bar_spr", EnergyFill},
    {"tiny_energy_bar_spr", TinyEnergyFill},
    {"mini_armour_bar_spr", ArmourFill},
    {"attack_warning_indicator_spr", WarningPiece},
    {"letter_spr", LetterCap},
    {"letter_blank_spr", BlankCap},
    {"cursor_item_spr", ItemCursor},
    {"curse_small_flame_spr", CurseFlame},
};
}  // namespace

AssetImage InterfaceArt_Frame(const SpriteRow& s, int32_t frame) {
    auto it = ART.find(s.name);
    if (it == ART.end()) return AssetImage(s.width, s.height, Rgba(255, 0, 255));
    return it->second(s, frame);
}
