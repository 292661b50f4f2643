// The tile sheets, laid out where the world's drawing looks for each piece.
//
// Walls: 64 x 64, a 4 x 4 grid of 16 x 16 pieces; the piece at column
// right + 2 up, row left + 2 down (each 1 when the neighbour on that side
// is a wall that joins) shows the wall's edges on the sides that do not
// join: an outline and highlight on top and at the ends, and the wall's
// front face below when nothing joins underneath. Frames 0 and 1 are two
// variants drawn in turn along a row; frame 2 also holds, at (0, 0), the
// 19 x 16 piece laid over the seams where a wall joins up, left and
// up-left, which is plain top surface. A pipe sheet instead draws a pipe
// from the cell's middle out to each side that joins.
//
// Floors: frames 0 to 15 by join mask (up 1, down 2, right 4, left 8; a
// side joins where the neighbour's floor is this one or higher): the
// material fills the cell and gives way, behind a rim, to the lower
// material on the sides that do not join. Frames 16 to 19 are the inner
// corners (up-right, up-left, down-left, down-right): for the layered
// floors a full tile with that corner notched, used instead of frame 15;
// for the edged floors only the notch's rim, drawn over frame 15.
//
// Ledges: frames 0 to 7 are the top of a ledge by its left (1), right (2)
// and lower (4) neighbours being the same ledge, frames 8 and 9 a ledge
// running on below (8 its bottom cell, 9 between), frame 10 the face.
#include <algorithm>
#include <cmath>

#include "spritemaps/Formulas.h"
#include "spritemaps/TilePattern.h"

namespace {
constexpr Rgba CLEAR{0, 0, 0, 0};

void Put(SpriteSource& s, int frame, int x, int y, const Rgba& c) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height) Formula_Put(s, frame, x, y, c.data());
}

Rgba Colour(const FormulaParams& params, const char* key, const Rgba& fallback) {
    Rgba c = fallback;
    params.Colour(key, c.data());
    return c;
}

void RequireSize(const SpriteSource& s, int w, int h, const char* what) {
    if (s.width != w || s.height != h)
        Formula_Fail(s, std::string(what) + " are " + std::to_string(w) + " x " + std::to_string(h));
}

// One wall piece with its edges, into (ox, oy) of the frame.
void WallPiece(SpriteSource& s, int frame, int ox, int oy, bool right, bool up, bool left, bool down,
               const TilePattern& face, const TilePattern& top, const Rgba& edge, int variant) {
    constexpr int FACE = 6;  // rows of front face below an unjoined bottom
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba c = top.At(ox + x, oy + y, variant);
            if (!down && y >= 16 - FACE) c = face.At(x, y, variant);
            if (!down && y == 16 - FACE) c = TilePattern_Shade(top.light, 1.1);  // the top's front rim
            if (!up && y == 1) c = top.light;
            if (!left && x == 1 && y > 0) c = TilePattern_Shade(c, 1.15);
            if (!right && x == 14 && y > 0) c = TilePattern_Shade(c, 0.8);
            if ((!up && y == 0) || (!left && x == 0) || (!right && x == 15) || (!down && y == 15)) c = edge;
            Put(s, frame, ox + x, oy + y, c);
        }
}

// One pipe piece: a pipe eight pixels thick from the middle to each joined
// side, a collar in the middle; clear elsewhere.
void PipePiece(SpriteSource& s, int frame, int ox, int oy, bool right, bool up, bool left, bool down,
               const TilePattern& pipe, const Rgba& edge, bool shadowOnly) {
    const bool any = right || up || left || down;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool across = y >= 4 && y <= 11, along = x >= 4 && x <= 11;
            bool in = across && along;
            if (across && ((right && x > 11) || (left && x < 4) || (!any && (x < 4 || x > 11)))) in = true;
            if (along && ((down && y > 11) || (up && y < 4))) in = true;
            if (!in) continue;
            Rgba c;
            if (shadowOnly) {
                c = Rgba{edge[0], edge[1], edge[2], 110};
            } else {
                const bool vertical = along && !across;
                const int d = vertical ? x - 4 : y - 4;  // 0 at the lit side, 7 at the shaded side
                c = d == 0 || d == 7 ? edge : d == 1 ? pipe.light : d >= 5 ? pipe.dark : pipe.base;
                if (across && along && (x == 4 || x == 11 || y == 4 || y == 11)) c = pipe.light;  // collar
                if (across && along && x > 4 && x < 11 && y > 4 && y < 11 && pipe.hasAccent) c = pipe.accent;
            }
            Put(s, frame, ox + x, oy + y, c);
        }
}
}  // namespace

void Formula_WallSheet(const FormulaParams& params, int frameCount, SpriteSource& s) {
    RequireSize(s, 64, 64, "wall sheets");
    if (frameCount < 3)
        Formula_Fail(s, "wall sheets have at least 3 frames (two variants and the corner piece)");
    std::string style = "block";
    params.Word("style", style);
    if (style != "block" && style != "pipe" && style != "pipe-shadow")
        params.Fail(params.Find("style"), "\"style\" is block, pipe or pipe-shadow");
    const TilePattern face = TilePattern_Read(params, s);
    TilePattern top = face;
    top.kind = "smooth";
    if (params.Colour("top", top.base.data())) {
        top.light = TilePattern_Shade(top.base, 1.2);
        top.dark = TilePattern_Shade(top.base, 0.8);
    } else {
        top.base = TilePattern_Shade(face.base, 0.75);
        top.light = TilePattern_Shade(face.base, 0.95);
        top.dark = TilePattern_Shade(face.base, 0.6);
    }
    std::string topPattern;
    if (params.Word("top-pattern", topPattern)) top.kind = topPattern;
    const Rgba edge = Colour(params, "edge", TilePattern_Shade(face.dark, 0.55));
    for (int f = 0; f < frameCount; ++f) {
        const int variant = f % 2;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                const bool right = c & 1, up = c >> 1, left = r & 1, down = r >> 1;
                if (style == "block")
                    WallPiece(s, f, c * 16, r * 16, right, up, left, down, face, top, edge, variant);
                else
                    PipePiece(s, f, c * 16, r * 16, right, up, left, down, face, edge,
                              style == "pipe-shadow");
            }
        if (f == 2 && style == "block")
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 19; ++x) Put(s, f, x, y, top.At(x, y, 0));
    }
}

namespace {
// How far the lower material reaches into a cell from an unjoined side, at
// position `along` of that side: two pixels, ragged by a pixel for rough
// materials.
int Reach(const TilePattern& p, uint32_t side, int along, bool ragged) {
    return 2 + (ragged && Formula_Noise(p.seed ^ side, along, 0) > 0.55 ? 1 : 0);
}

// Whether (x, y) of a floor cell with join mask `mask` is the material's
// (1), its rim (2) or the lower material's (0).
int FloorCell(const TilePattern& p, int mask, int x, int y, bool ragged) {
    const bool up = mask & 1, down = mask & 2, right = mask & 4, left = mask & 8;
    // Distances inside the material from each unjoined edge (negative: outside).
    int inside = 99;
    if (!up) inside = std::min(inside, y - Reach(p, 1, x, ragged));
    if (!down) inside = std::min(inside, 15 - y - Reach(p, 2, x, ragged));
    if (!right) inside = std::min(inside, 15 - x - Reach(p, 3, y, ragged));
    if (!left) inside = std::min(inside, x - Reach(p, 4, y, ragged));
    // Round the outer corners.
    const int cx = !left ? 2 : !right ? 13 : -1, cy = !up ? 2 : !down ? 13 : -1;
    if (cx >= 0 && cy >= 0 && ((x < 4 && !left) || (x > 11 && !right)) &&
        ((y < 4 && !up) || (y > 11 && !down))) {
        const double d = std::hypot(x - (cx == 2 ? 4.5 : 10.5), y - (cy == 2 ? 4.5 : 10.5));
        inside = std::min(inside, static_cast<int>(std::floor(2.6 - d)) + 1);
    }
    return inside < 0 ? 0 : inside == 0 ? 2 : 1;
}

// The notch of an inner corner: (cx, cy) the corner's pixel.
int NotchCell(int x, int y, int cx, int cy) {
    const double d = std::hypot(x - cx, y - cy);
    return d < 2.5 ? 0 : d < 3.5 ? 2 : 1;
}
}  // namespace

void Formula_FloorSheet(const FormulaParams& params, int frameCount, SpriteSource& s) {
    RequireSize(s, 16, 16, "floor sheets");
    if (frameCount != 20) Formula_Fail(s, "floor sheets have 20 frames: 16 join masks and 4 inner corners");
    std::string kind = "layer";
    params.Word("kind", kind);
    if (kind != "layer" && kind != "edged") params.Fail(params.Find("kind"), "\"kind\" is layer or edged");
    const TilePattern p = TilePattern_Read(params, s);
    const Rgba rim = Colour(params, "rim", p.dark);
    const bool ragged = p.kind == "rough" || p.kind == "rock";
    for (int mask = 0; mask < 16; ++mask)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int cell = FloorCell(p, mask, x, y, ragged);
                Put(s, mask, x, y, cell == 0 ? CLEAR : cell == 2 ? rim : p.At(x, y, 0));
            }
    static const int CORNER[4][2] = {
        {15, 0}, {0, 0}, {0, 15}, {15, 15}};  // up-right, up-left, down-left, down-right
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int cell = NotchCell(x, y, CORNER[k][0], CORNER[k][1]);
                Rgba c = cell == 0 ? CLEAR : cell == 2 ? rim : p.At(x, y, 0);
                if (kind == "edged" && cell != 2) c = CLEAR;  // drawn over the full tile: only the rim
                Put(s, 16 + k, x, y, c);
            }
}

void Formula_LedgeSheet(const FormulaParams& params, int frameCount, SpriteSource& s) {
    RequireSize(s, 16, 16, "ledge sheets");
    if (frameCount != 11) Formula_Fail(s, "ledge sheets have 11 frames");
    const TilePattern face = TilePattern_Read(params, s);
    const Rgba lip = Colour(params, "lip", face.light);
    const Rgba edge = Colour(params, "edge", TilePattern_Shade(face.dark, 0.55));
    // The face: strata of the material, a shadow at its foot.
    auto faceAt = [&](int x, int y) { return y == 15 ? edge : face.At(x, y * 2, 1); };
    for (int f = 0; f < 8; ++f) {
        const bool left = f & 1, right = f & 2, down = f & 4;
        for (int y = 9; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if ((!left && x < 2 && y - 9 < 2 - x) || (!right && x > 13 && y - 9 < x - 13)) continue;
                Rgba c = y == 9 ? edge : y == 10 ? lip : faceAt(x, y);
                if (down && y > 11) c = face.At(x, y, 0);  // the ledge runs on below: no foot here
                if ((!left && x == 0) || (!right && x == 15)) c = edge;
                Put(s, f, x, y, c);
            }
    }
    for (int f = 8; f < 10; ++f)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool side = x < 3 || x > 12;
                if (!side && !(f == 8 && y > 9)) continue;
                Rgba c = side ? ((x == 0 || x == 15)   ? edge
                                 : (x == 2 || x == 13) ? lip
                                                       : faceAt(x, y))
                              : faceAt(x, y);
                if (f == 8 && y == 10 && !side) c = lip;
                Put(s, f, x, y, c);
            }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) Put(s, 10, x, y, y == 0 ? lip : faceAt(x, y));
}

void Formula_TileVariants(const FormulaParams& params, int frameCount, SpriteSource& s) {
    const TilePattern p = TilePattern_Read(params, s);
    for (int f = 0; f < frameCount; ++f)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                Rgba c = p.At(x, y, f);
                // Each variant gets its own stain or crack.
                const double n = Formula_Noise(p.seed + static_cast<uint32_t>(f), x / 3, y / 3);
                if (f > 0 && n > 0.93 && c[3]) c = TilePattern_Shade(c, 0.8);
                Put(s, f, x, y, c);
            }
}
