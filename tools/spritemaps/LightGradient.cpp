// Light sprites: a glow over the ellipse inscribed in the frame, centred on
// the origin, strongest there and gone at the ellipse's edge. The falloff is
// (1 - d^2)^2 for d the distance to the centre as a fraction of the
// ellipse's radius: smooth at both ends, so a light drawn enlarged shows no
// ring. Lights added into the light map are premultiplied (their colour
// fades with their alpha, since the additive blend ignores alpha); tints
// gathered by alpha keep their colour whole.
#include <algorithm>
#include <array>
#include <cmath>

#include "spritemaps/Formulas.h"

void Formula_Light(const FormulaParams& params, int frameCount, SpriteSource& s) {
    std::vector<std::array<uint8_t, 4>> colours(frameCount, {255, 255, 255, 255});
    uint8_t all[4];
    if (params.Colour("colour", all))
        for (auto& c : colours) std::copy(all, all + 4, c.begin());
    for (int f = 0; f < frameCount; ++f) params.Colour("colour" + std::to_string(f), colours[f].data());
    std::string mode = "premultiplied";
    params.Word("blend", mode);
    if (mode != "premultiplied" && mode != "tint")
        params.Fail(params.Find("blend"), "\"blend\" is \"premultiplied\" (added lights) or \"tint\"");
    const double rx = std::max(s.xOrigin, s.width - s.xOrigin),
                 ry = std::max(s.yOrigin, s.height - s.yOrigin);
    for (int f = 0; f < frameCount; ++f)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const double dx = (x + 0.5 - s.xOrigin) / rx, dy = (y + 0.5 - s.yOrigin) / ry;
                const double d2 = dx * dx + dy * dy;
                const double t = d2 >= 1 ? 0 : (1 - d2) * (1 - d2) * colours[f][3] / 255.0;
                const double k = mode == "premultiplied" ? t : 1;
                const uint8_t rgba[4] = {static_cast<uint8_t>(std::lround(colours[f][0] * k)),
                                         static_cast<uint8_t>(std::lround(colours[f][1] * k)),
                                         static_cast<uint8_t>(std::lround(colours[f][2] * k)),
                                         static_cast<uint8_t>(std::lround(255 * t))};
                Formula_Put(s, f, x, y, rgba);
            }
}
