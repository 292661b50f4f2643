// Shelf packing: frames sorted by height (tallest first, then by sprite
// and frame, so the layout is the same on every build) fill a page row by
// row, each row as high as its first frame. Frames sit two pixels apart so
// that filtering a frame never samples its neighbour. Pages are as wide as
// a full page and as high as the next power of two above their last row.
#include "builder/FramePack.h"

#include <algorithm>
#include <cstring>

#include "builder/FormImage.h"
#include "spritemaps/PngEncode.h"

namespace {
constexpr int GAP = 2;

struct Placed {
    size_t sprite, frame;
    int width, height;
    int page = 0, x = 0, y = 0;
};

int PageHeight(int used) {
    int h = 1;
    while (h < used) h *= 2;
    return h;
}
}  // namespace

void FramePack_Place(GameDescription& d) {
    std::vector<Placed> frames;
    for (size_t i = 0; i < d.sprites.size(); ++i) {
        const SpriteDesc& s = d.sprites[i];
        for (size_t f = 0; f < s.images.size(); ++f) {
            if (s.width < 1 || s.height < 1 ||
                s.images[f].size() != static_cast<size_t>(s.width) * s.height * 4)
                throw BuildError("sprite " + s.name + ": frame " + std::to_string(f) + " is not " +
                                 std::to_string(s.width) + " x " + std::to_string(s.height) + " RGBA pixels");
            if (s.width > FRAME_PAGE_SIZE || s.height > FRAME_PAGE_SIZE)
                throw BuildError("sprite " + s.name + " is larger than a texture page (" +
                                 std::to_string(FRAME_PAGE_SIZE) + " pixels)");
            frames.push_back({i, f, s.width, s.height});
        }
    }
    if (frames.empty()) return;
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Placed& a, const Placed& b) { return a.height > b.height; });

    std::vector<int> pageUsed{0};  // rows used on each page
    int x = 0, y = 0, row = 0;
    for (Placed& p : frames) {
        if (x + p.width > FRAME_PAGE_SIZE) x = 0, y += row + GAP, row = 0;
        if (y + p.height > FRAME_PAGE_SIZE) x = 0, y = 0, row = 0, pageUsed.push_back(0);
        p.page = static_cast<int>(pageUsed.size()) - 1;
        p.x = x, p.y = y;
        x += p.width + GAP;
        row = std::max(row, p.height);
        pageUsed.back() = std::max(pageUsed.back(), y + p.height);
    }

    const int firstPage = static_cast<int>(d.texturePages.size());
    if (firstPage + pageUsed.size() > 32767) throw BuildError("too many texture pages");
    std::vector<std::vector<uint8_t>> pixels;
    for (int used : pageUsed)
        pixels.emplace_back(static_cast<size_t>(FRAME_PAGE_SIZE) * PageHeight(used) * 4, 0);
    for (SpriteDesc& s : d.sprites)
        if (!s.images.empty()) s.frames.assign(s.images.size(), -1);
    for (const Placed& p : frames) {
        SpriteDesc& s = d.sprites[p.sprite];
        const std::vector<uint8_t>& image = s.images[p.frame];
        for (int row = 0; row < p.height; ++row)
            std::memcpy(&pixels[p.page][(static_cast<size_t>(p.y + row) * FRAME_PAGE_SIZE + p.x) * 4],
                        &image[static_cast<size_t>(row) * p.width * 4], static_cast<size_t>(p.width) * 4);
        PageItemDesc item;
        item.sourceX = static_cast<int16_t>(p.x);
        item.sourceY = static_cast<int16_t>(p.y);
        item.sourceWidth = item.targetWidth = item.boundingWidth = static_cast<int16_t>(p.width);
        item.sourceHeight = item.targetHeight = item.boundingHeight = static_cast<int16_t>(p.height);
        item.page = static_cast<int16_t>(firstPage + p.page);
        s.frames[p.frame] = static_cast<int32_t>(d.pageItems.size());
        d.pageItems.push_back(item);
    }
    for (size_t i = 0; i < pageUsed.size(); ++i) {
        TexturePageDesc page;
        try {
            page.image = Png_EncodeRgba(FRAME_PAGE_SIZE, PageHeight(pageUsed[i]), pixels[i].data());
        } catch (const std::exception& e) {
            throw BuildError(std::string("texture page of placed frames: ") + e.what());
        }
        d.texturePages.push_back(std::move(page));
    }
}
