// UpdateFloor: paints one 1280 x 1280 floor surface (80 x 80 cells) from the
// floor codes, once per (re)creation of the surface.
//
// Materials are layers ordered by code: on each cell the layers 4 .. its own
// code (at most 20) are drawn from the lowest up, each only where the
// material occurs in the 3 x 3 neighbourhood. A neighbour joins a layer when
// its code is at least the layer's (carpet: when it is carpet), so a
// transition is drawn on the cell of the higher code, as that layer's edge
// frame over the lower layer. Liquid cells (0-3) stay transparent for the
// liquids drawn beneath; 7 and 8 are single tiles with a random frame; 23
// and 24 are ledge faces; 21 and 22 are ledges drawn over the layers.
#include <algorithm>
#include <cmath>

#include "game/GameCode.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::CELL;
using WorldGrid::Equals;
constexpr double WHITE = 16777215;
constexpr int32_t BLOCK = WorldGrid::FLOOR_SURFACE_SIZE;
constexpr int32_t HIGHEST_LAYER = 20;

constexpr int32_t FLOOR_CODES = 25;
// Codes 0-3 (liquids) and 10 have no sprite: their entries hold 0.
int32_t FloorSprites(int32_t code) {
    switch (code) {
        case 4: return GameSprite::waterworks_grate_spr;
        case 5: return GameSprite::dirt_rough_spr;
        case 6: return GameSprite::dirt_smooth_spr;
        case 7: return GameSprite::sewer_tiles_spr;
        case 8: return GameSprite::metal_plates_spr;
        case 9: return GameSprite::putrid_rough_spr;
        case 11: return GameSprite::cavern_rough_spr;
        case 12: return GameSprite::cavern_smooth_spr;
        case 13: return GameSprite::stone_rough_spr;
        case 14: return GameSprite::stone_smooth_spr;
        case 15: return GameSprite::pipe_floor_spr;
        case 16: return GameSprite::dirt_edged_spr;
        case 17: return GameSprite::stone_edged_spr;
        case 18: return GameSprite::forge_edged_spr;
        case 19: return GameSprite::carpet_floor_spr;
        case 20: return GameSprite::waterworks_floor_spr;
        case 21: case 23: return GameSprite::stone_ledge_spr;
        case 22: case 24: return GameSprite::forge_ledge_spr;
        default: return 0;
    }
}

bool SelfOnly(double code) { return Equals(code, 19); }

struct Painter {
    CInstance* self;
    CInstance* other;
    double sprite[FLOOR_CODES];

    // draw_sprite: the current draw alpha.
    void Piece(int32_t code, double frame, double px, double py) {
        CallBuiltin(self, other, Fn::draw_sprite, sprite[code], frame, px, py);
    }
    // draw_sprite_ext: white, opaque.
    void Solid(int32_t code, double frame, double px, double py) {
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite[code], frame, px, py, 1, 1, 0, WHITE, 1);
    }
};

int32_t Index(double code) { return std::clamp(static_cast<int32_t>(std::trunc(code)), 0, FLOOR_CODES - 1); }

// One cell; n[i + 1][j + 1] is the code of the neighbour (x + i, y + j).
void PaintCell(Painter& p, const double n[3][3], double px, double py) {
    const double c = n[1][1];
    if (Equals(c, 7) || Equals(c, 8)) {
        p.Piece(Index(c), Math_IRandom(3), px, py);
        return;
    }
    if (c >= 23 - g_MathEpsilon) {
        p.Piece(Index(c), 10, px, py);
        return;
    }
    const double up = n[1][0], down = n[1][2], left = n[0][1], right = n[2][1];
    const double upLeft = n[0][0], downLeft = n[0][2], upRight = n[2][0], downRight = n[2][2];
    const double top = std::min(c, double(HIGHEST_LAYER));
    for (double k = Equals(c, 4) ? c : 4; k <= top + g_MathEpsilon; k += 1) {
        bool present = false;
        for (int32_t i = 0; i < 3 && !present; ++i)
            for (int32_t j = 0; j < 3 && !present; ++j) present = Equals(n[i][j], k);
        if (!present) continue;
        const bool selfOnly = SelfOnly(k);
        if (!Equals(c, k) && selfOnly) continue;
        const auto joins = [&](double code) { return selfOnly ? Equals(code, k) : code >= k - g_MathEpsilon; };
        const int32_t ju = joins(up), jd = joins(down), jr = joins(right), jl = joins(left);
        int32_t mask = ju + 2 * jd + 4 * jr + 8 * jl;
        const auto lower = [&](double code) { return code < k - g_MathEpsilon; };
        if (mask == 15 && k < 16) {
            if (lower(upLeft)) mask = 17;
            if (lower(downLeft)) mask = 18;
            if (lower(upRight)) mask = 16;
            if (lower(downRight)) mask = 19;
        }
        const int32_t layer = Index(k);
        p.Solid(layer, mask, px, py);
        if (k >= 16) {
            if (ju && jl && lower(upLeft)) p.Solid(layer, 17, px, py);
            if (jd && jl && lower(downLeft)) p.Solid(layer, 18, px, py);
            if (ju && jr && lower(upRight)) p.Solid(layer, 16, px, py);
            if (jd && jr && lower(downRight)) p.Solid(layer, 19, px, py);
        }
    }
    if (c >= 21 - g_MathEpsilon) {
        if (up > 3 && !SelfOnly(up)) p.Solid(Index(up), 0, px, py);
        const int32_t below = Equals(down, c) ? 1 : 0;
        if (!Equals(up, c)) {
            const int32_t l = Equals(left, c) ? 1 : 0, r = Equals(right, c) ? 1 : 0;
            p.Piece(Index(c), l + 2 * r + 4 * below, px, py);
        } else {
            p.Piece(Index(c), 8 + below, px, py);
        }
    }
}
}  // namespace

// (column, row, surface): the caller has made sure the surface exists.
RValue* tsl_Script_UpdateFloor(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_UpdateFloor", 1);
    ScriptResult_Begin(result);
    const double a = Value_ToReal(args[0]), b = Value_ToReal(args[1]);
    const int32_t startX = static_cast<int32_t>(std::floor(std::max(a * BLOCK / CELL, 1.0)));
    const int32_t startY = static_cast<int32_t>(std::floor(std::max(b * BLOCK / CELL, 1.0)));
    const int32_t endX = static_cast<int32_t>(std::floor(std::min((a * BLOCK + BLOCK) / CELL, GlobalReal(WorldWidth) - 1)));
    const int32_t endY = static_cast<int32_t>(std::floor(std::min((b * BLOCK + BLOCK) / CELL, GlobalReal(WorldHeight) - 1)));
    WorldGrid::StoreWindow(self, {startX, startY, endX, endY});

    trace.SetLine(2);
    Painter painter{self, other, {}};
    for (int32_t code = 0; code < FLOOR_CODES; ++code) {
        if (FloorSprites(code) != 0) SetElement(Slot(self, FloorSprite), 0, code, FloorSprites(code));
        painter.sprite[code] = FloorSprites(code);
    }

    trace.SetLine(3);
    CallBuiltin(self, other, Fn::surface_set_target, *args[2]);
    CallBuiltin(self, other, Fn::draw_clear_alpha, 0, 0);
    trace.SetLine(4);
    for (int32_t x = startX; x < endX; ++x)
        for (int32_t y = startY; y < endY; ++y) {
            double n[3][3];
            for (int32_t i = 0; i < 3; ++i)
                for (int32_t j = 0; j < 3; ++j) n[i][j] = WorldGrid::At(Floor_Data, x + i - 1, y + j - 1);
            PaintCell(painter, n, x * CELL - a * BLOCK, y * CELL - b * BLOCK);
        }
    trace.SetLine(5);
    CallBuiltin(self, other, Fn::surface_reset_target);
    return result;
}
