#include "spritemaps/BodyMap.h"

#include <algorithm>

namespace {
constexpr int FIRST_MAP = 12;
constexpr int MAPS = 4;

// Every key of the worn-armour painting: torso, arms, legs, feet (or the
// lower armour when the armour covers the feet), cape, hood, collar, skirt.
constexpr uint32_t KEYS[] = {
    Rgb(0, 255, 0), Rgb(0, 128, 0),   Rgb(0, 0, 255),   Rgb(0, 0, 128),   Rgb(255, 255, 0),
    Rgb(255, 0, 0), Rgb(128, 128, 0), Rgb(128, 0, 0),   Rgb(255, 0, 255), Rgb(128, 0, 128),
    Rgb(64, 0, 64), Rgb(0, 255, 255), Rgb(0, 128, 128), Rgb(64, 64, 128), Rgb(255, 128, 0),
};

std::string Where(const SpriteSource& s, size_t frame, int x, int y) {
    return s.path + ": " + s.name + " frame " + std::to_string(frame) + " at (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}
}  // namespace

bool BodyMap_IsKey(uint32_t colour) {
    return std::find(std::begin(KEYS), std::end(KEYS), colour) != std::end(KEYS);
}

void BodyMap_Check(const SpriteSource& s, bool drawnArmour) {
    const std::string what = s.path + ": " + s.name;
    if (s.width != 16 || s.height != 16)
        throw SpriteSourceError(what + " is " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                                "; body sprites are 16 x 16 (the pixel reader caches 16 x 16 blocks)");
    if (s.xOrigin != 8 || s.yOrigin != 15)
        throw SpriteSourceError(what + " has its origin at (" + std::to_string(s.xOrigin) + ", " +
                                std::to_string(s.yOrigin) + "); body sprites stand on (8, 15)");
    if (s.frames.size() < FIRST_MAP + MAPS)
        throw SpriteSourceError(what + " has " + std::to_string(s.frames.size()) +
                                " frames; body sprites have at least 16 (frames 12 to 15 are the body-maps)");
    for (size_t f = 0; f < FIRST_MAP; ++f) {
        bool drawn = false;
        for (int i = 0; i < 256 && !drawn; ++i) drawn = s.frames[f][i * 4 + 3] != 0;
        if (!drawn) throw SpriteSourceError(what + " frame " + std::to_string(f) + " is empty");
    }
    for (size_t f = FIRST_MAP; f < FIRST_MAP + MAPS; ++f) {
        int keyed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t alpha = s.Alpha(f, x, y);
                const uint32_t c = s.Colour(f, x, y);
                if (alpha == 0 || c == 0) continue;
                if (drawnArmour) {
                    ++keyed;
                    continue;
                }
                if (alpha != 255)
                    throw SpriteSourceError(
                        Where(s, f, x, y) +
                        " is half transparent; a body-map pixel is a key, black or clear");
                if (!BodyMap_IsKey(c))
                    throw SpriteSourceError(Where(s, f, x, y) + " is (" + std::to_string(c & 255) + ", " +
                                            std::to_string(c >> 8 & 255) + ", " + std::to_string(c >> 16) +
                                            "), not one of the body-map colour keys");
                ++keyed;
            }
        if (!keyed)
            throw SpriteSourceError(what + " frame " + std::to_string(f) +
                                    (drawnArmour
                                         ? " (its armour picture) is empty"
                                         : " keys no pixel: armour worn in this pose would not show"));
    }
}
