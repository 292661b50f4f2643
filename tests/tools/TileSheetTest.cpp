// Tile sheets put each piece where the world's drawing looks for it: wall
// pieces by the neighbours that join, floor frames by join mask and inner
// corner, ledge frames by their neighbours.
#include <gtest/gtest.h>

#include "spritemaps/SpriteSource.h"

namespace {
constexpr uint32_t EDGE = Rgb(1, 2, 3);

SpriteSource Wall() {
    return SpriteSource_Parse(
        "sprite w\nsize 64 64\ncount 3\nformula wall-sheet\npattern brick\nbase 120 100 80\nedge 1 2 3\n",
        "w.txt");
}

// Whether the piece's pixels on one side carry the outline.
bool Outlined(const SpriteSource& s, int frame, int col, int row, char side) {
    int hits = 0;
    for (int i = 1; i < 15; ++i) {
        const int x = col * 16 + (side == 'l' ? 0 : side == 'r' ? 15 : i);
        const int y = row * 16 + (side == 'u' ? 0 : side == 'd' ? 15 : i);
        hits += s.Colour(frame, x, y) == EDGE;
    }
    return hits == 14;
}
}  // namespace

TEST(TileSheet, WallPiecesShowTheSidesThatDoNotJoin) {
    const SpriteSource s = Wall();
    for (int frame = 0; frame < 2; ++frame)
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                const bool right = col & 1, up = col >> 1, left = row & 1, down = row >> 1;
                EXPECT_EQ(Outlined(s, frame, col, row, 'r'), !right) << col << "," << row;
                EXPECT_EQ(Outlined(s, frame, col, row, 'u'), !up) << col << "," << row;
                EXPECT_EQ(Outlined(s, frame, col, row, 'l'), !left) << col << "," << row;
                EXPECT_EQ(Outlined(s, frame, col, row, 'd'), !down) << col << "," << row;
            }
    // The two variants differ; frame 2's corner piece is plain surface.
    EXPECT_NE(s.frames[0], s.frames[1]);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 19; ++x) EXPECT_NE(s.Colour(2, x, y), EDGE) << x << "," << y;
    // A pipe sheet draws its pipe out to the joined sides only.
    const SpriteSource pipe = SpriteSource_Parse(
        "sprite p\nsize 64 64\ncount 3\nformula wall-sheet\nstyle pipe\npattern smooth\nbase 200 150 70\n",
        "p.txt");
    EXPECT_EQ(pipe.Alpha(0, 3 * 16 + 8, 2 * 16 + 0), 255);   // right and down joined: nothing above
    EXPECT_EQ(pipe.Alpha(0, 1 * 16 + 8, 2 * 16 + 0), 0);     // col 1: up not joined
    EXPECT_EQ(pipe.Alpha(0, 1 * 16 + 15, 2 * 16 + 8), 255);  // right joined
    EXPECT_EQ(pipe.Alpha(0, 1 * 16 + 8, 2 * 16 + 15), 255);  // row 2: down joined
}

TEST(TileSheet, FloorFramesFollowTheJoinMaskAndCorners) {
    const std::string head =
        "sprite f\nsize 16 16\ncount 20\nformula floor-sheet\npattern smooth\nbase 100 100 100\n";
    const SpriteSource layer = SpriteSource_Parse(head, "f.txt");
    const SpriteSource edged = SpriteSource_Parse(head + "kind edged\n", "f.txt");
    for (int mask = 0; mask < 16; ++mask) {
        const bool up = mask & 1, down = mask & 2, right = mask & 4, left = mask & 8;
        // Mid-side pixels: the material where the side joins, the lower
        // material (clear) at the very edge where it does not.
        EXPECT_EQ(layer.Alpha(mask, 8, 0) != 0, up) << mask;
        EXPECT_EQ(layer.Alpha(mask, 8, 15) != 0, down) << mask;
        EXPECT_EQ(layer.Alpha(mask, 15, 8) != 0, right) << mask;
        EXPECT_EQ(layer.Alpha(mask, 0, 8) != 0, left) << mask;
        EXPECT_EQ(layer.Alpha(mask, 8, 8), 255) << mask;
    }
    int clear = 0;
    for (int i = 0; i < 256; ++i) clear += layer.frames[15][i * 4 + 3] == 0;
    EXPECT_EQ(clear, 0);
    // Inner corners: up-right, up-left, down-left, down-right.
    const int corner[4][2] = {{15, 0}, {0, 0}, {0, 15}, {15, 15}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(layer.Alpha(16 + k, corner[k][0], corner[k][1]), 0) << k;
        EXPECT_EQ(layer.Alpha(16 + k, 15 - corner[k][0], 15 - corner[k][1]), 255) << k;
        // Edged floors draw the corner over the full tile: only its rim.
        EXPECT_EQ(edged.Alpha(16 + k, 8, 8), 0) << k;
        EXPECT_EQ(edged.Alpha(16 + k, corner[k][0], corner[k][1]), 0) << k;
        int rim = 0;
        for (int i = 0; i < 256; ++i) rim += edged.frames[16 + k][i * 4 + 3] != 0;
        EXPECT_GT(rim, 3) << k;
    }
}

TEST(TileSheet, LedgeFramesAreTopsContinuationsAndFace) {
    const SpriteSource s = SpriteSource_Parse(
        "sprite l\nsize 16 16\ncount 11\nformula ledge-sheet\npattern rock\nbase 100 100 100\n", "l.txt");
    // A top shows the floor behind it above its lip; the face fills the cell.
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(s.Alpha(f, 8, 2), 0) << f;
        EXPECT_EQ(s.Alpha(f, 8, 12), 255) << f;
        // An end without a ledge beside it is rounded off; a joined side runs to the edge.
        EXPECT_EQ(s.Alpha(f, 0, 9) != 0, (f & 1) != 0) << f;
        EXPECT_EQ(s.Alpha(f, 15, 9) != 0, (f & 2) != 0) << f;
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(s.frames[10][i * 4 + 3], 255);
    EXPECT_EQ(s.Alpha(9, 8, 14), 0);    // running on below: open in the middle
    EXPECT_EQ(s.Alpha(8, 8, 14), 255);  // the bottom cell closes with its face
}
