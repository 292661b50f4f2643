#include "spritemaps/SpritePreview.h"

#include <algorithm>

#include "spritemaps/PngEncode.h"
#include "spritemaps/RoomTemplate.h"

namespace {
// Templates are shown as their frame and, beside it, the room the readers
// make of it.
SpriteSource WithRoomPictures(const SpriteSource& s) {
    SpriteSource shown = s;
    shown.width = s.width + 1 + 13;
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const std::vector<uint8_t> room = RoomTemplate_Picture(s, f);
        SpriteFrame& out = shown.frames[f];
        out.assign(static_cast<size_t>(shown.width) * s.height * 4, 0);
        for (int y = 0; y < s.height; ++y) {
            std::copy_n(&s.frames[f][static_cast<size_t>(y) * s.width * 4], s.width * 4,
                        &out[static_cast<size_t>(y) * shown.width * 4]);
            std::copy_n(&room[static_cast<size_t>(y) * 13 * 4], 13 * 4,
                        &out[(static_cast<size_t>(y) * shown.width + s.width + 1) * 4]);
        }
    }
    return shown;
}
}  // namespace

std::vector<uint8_t> SpritePreview_Png(const SpriteSource& source, int scale, int perRow) {
    const SpriteSource s =
        source.check == "template" && source.height == 13 ? WithRoomPictures(source) : source;
    scale = std::clamp(scale, 1, 32);
    const int count = static_cast<int>(s.frames.size());
    perRow = std::clamp(perRow, 1, std::max(count, 1));
    const int rows = (count + perRow - 1) / perRow;
    const int cellW = (s.width + 1) * scale, cellH = (s.height + 1) * scale;
    const int width = perRow * cellW + scale, height = rows * cellH + scale;
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 40;  // the gaps between frames
            p[3] = 255;
        }
    for (int f = 0; f < count; ++f) {
        const int left = (f % perRow) * cellW + scale, top = (f / perRow) * cellH + scale;
        for (int y = 0; y < s.height * scale; ++y)
            for (int x = 0; x < s.width * scale; ++x) {
                const uint8_t* src = &s.frames[f][(static_cast<size_t>(y / scale) * s.width + x / scale) * 4];
                const int check = ((x / 4) + (y / 4)) % 2 ? 150 : 110;
                uint8_t* p = &image[(static_cast<size_t>(top + y) * width + left + x) * 4];
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>((src[c] * src[3] + check * (255 - src[3])) / 255);
            }
    }
    return Png_EncodeRgba(width, height, image.data());
}
