// The shadow mask's pieces. Each frame is black and clear except one 8 x 8
// quarter; the bottom-right quarter of frames 0 to 3 is defined below, with
// u and v running from 0 at the frame's centre to 7 at its right and bottom
// edges, and the other quarters are its mirror images: frame n + 4 flipped
// top to bottom, n + 8 turned through 180 degrees, n + 12 flipped left to
// right. The hidden side's pieces are the visible side's complement against
// 272, capped at 255, so that across a boundary the alpha runs 255, 240 ...
// 144 over the hidden half-cell and 128 ... 16 over the visible one; its
// frames 16 to 19 are the full quarters.
#include <algorithm>

#include "spritemaps/Formulas.h"

namespace {
int OuterCorner(int u, int v) {
    return 16 * (1 + std::max(u, v)) + (u == v && u >= 1 ? 16 : 0);
}

// Alpha of the visible side's frame n (0 to 3) at (u, v) of its quarter.
int Visible(int n, int u, int v) {
    switch (n) {
        case 0:
            return OuterCorner(u, v);
        case 1:
            return 16 * (v + 1);
        case 2:
            return 16 * (u + 1);
        default:
            return 144 - OuterCorner(7 - u, 7 - v);
    }
}
}  // namespace

void Formula_ShadowQuarters(const FormulaParams& params, int frameCount, SpriteSource& s) {
    std::string side;
    if (!params.Word("side", side) || (side != "visible" && side != "hidden"))
        params.Fail(params.Find("side"), "shadow-quarters needs \"side visible\" or \"side hidden\"");
    const bool hidden = side == "hidden";
    if (s.width != 16 || s.height != 16) Formula_Fail(s, "shadow quarters are 16 x 16");
    if (frameCount != (hidden ? 20 : 16))
        Formula_Fail(s, std::string("the ") + side + " side has " + (hidden ? "20" : "16") + " frames");
    for (int frame = 0; frame < frameCount; ++frame) {
        const int n = frame < 16 ? frame % 4 : -1;  // -1: the full quarter
        const int turn = frame < 16 ? frame / 4 : frame - 16;
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                int alpha = n < 0 ? 255 : Visible(n, u, v);
                if (hidden && n >= 0) alpha = std::min(255, 272 - alpha);
                // Bottom-right quarter pixel, then its mirror for the frame's quarter.
                int x = 8 + u, y = 8 + v;
                if (turn == 1 || turn == 2) y = 15 - y;
                if (turn == 2 || turn == 3) x = 15 - x;
                const uint8_t rgba[4] = {0, 0, 0, static_cast<uint8_t>(alpha)};
                Formula_Put(s, frame, x, y, rgba);
            }
    }
}
