#include "spritemaps/TilePattern.h"

#include <algorithm>
#include <cmath>

#include "spritemaps/Formulas.h"

namespace {
int Wrap(int v) {
    return ((v % 16) + 16) % 16;
}

double Hash(uint32_t seed, int x, int y) {
    return Formula_Noise(seed, Wrap(x), Wrap(y));
}

// Value noise on a lattice of `step` pixels (a divisor of 16), smoothly
// interpolated, so it repeats every 16 pixels too.
double Smooth(uint32_t seed, int x, int y, int step) {
    const int x0 = static_cast<int>(std::floor(x / static_cast<double>(step))) * step;
    const int y0 = static_cast<int>(std::floor(y / static_cast<double>(step))) * step;
    const double fx = (x - x0) / static_cast<double>(step), fy = (y - y0) / static_cast<double>(step);
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash(seed, x0, y0), b = Hash(seed, x0 + step, y0);
    const double c = Hash(seed, x0, y0 + step), d = Hash(seed, x0 + step, y0 + step);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    Rgba out;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(a[i] + (b[i] - a[i]) * t));
    return out;
}

// Speckles: light and dark single pixels over a base shaded by slow noise.
Rgba Speckled(const TilePattern& p, int x, int y, uint32_t seed, double density) {
    const double n = Hash(seed, x, y);
    if (n > 1 - density) return p.light;
    if (n < density) return p.dark;
    const double s = Smooth(seed ^ 0x5bd1e995u, x, y, 8);
    return Mix(p.base, s > 0.5 ? p.light : p.dark, std::abs(s - 0.5) * 0.6);
}

// Courses of `course` pixels, units of `unit` pixels, every other course
// shifted by half a unit; mortar lines dark, each unit shaded on its own.
Rgba Masonry(const TilePattern& p, int x, int y, uint32_t seed, int unit, int course) {
    const int wy = Wrap(y), row = wy / course;
    const int wx = Wrap(x + (row % 2) * unit / 2);
    if (wy % course == course - 1 || wx % unit == unit - 1) return p.dark;
    const double shade = Hash(seed, wx / unit * 7 + 3, row * 5 + 1);
    Rgba c = Mix(p.base, shade > 0.5 ? p.light : p.dark, std::abs(shade - 0.5) * 0.5);
    if (wy % course == 0 && wx % unit < unit - 2) c = Mix(c, p.light, 0.35);  // lit top edge
    if (Hash(seed, x, y) > 0.95) c = Mix(c, p.dark, 0.5);
    return c;
}
}  // namespace

Rgba TilePattern_Shade(const Rgba& c, double factor) {
    Rgba out = c;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(c[i] * factor), 0L, 255L));
    return out;
}

Rgba TilePattern::At(int x, int y, int variant) const {
    const uint32_t s = seed + static_cast<uint32_t>(variant) * 0x9E3779B9u;
    const int wx = Wrap(x), wy = Wrap(y);
    if (kind == "rough") return Speckled(*this, x, y, s, 0.10);
    if (kind == "smooth") return Speckled(*this, x, y, s, 0.03);
    if (kind == "brick") return Masonry(*this, x, y, s, 8, 4);
    if (kind == "blocks") return Masonry(*this, x, y, s, 16, 8);
    if (kind == "tiles") {
        if (wx % 8 == 7 || wy % 8 == 7) return dark;
        if (wx % 8 == 0 || wy % 8 == 0) return Mix(base, light, 0.5);
        return Hash(s, x, y) > 0.9 ? Mix(base, dark, 0.3) : base;
    }
    if (kind == "rock") {
        const double n = Smooth(s, x, y, 4) * 0.7 + Smooth(s ^ 0x27d4eb2fu, x, y, 2) * 0.3;
        Rgba c = n > 0.62 ? light : n < 0.38 ? dark : base;
        if (hasAccent && Smooth(s ^ 0x165667b1u, x, y, 4) > 0.8) c = accent;  // veins: lava, moss
        return c;
    }
    if (kind == "plates") {
        if (wx == 15 || wy == 15) return dark;
        if (wx == 0 || wy == 0) return light;
        if ((wx == 2 || wx == 13) && (wy == 2 || wy == 13)) return hasAccent ? accent : light;  // rivets
        return Hash(s, x, y) > 0.92 ? Mix(base, dark, 0.3) : base;
    }
    if (kind == "carpet") {
        const bool weave = ((wx / 2) + (wy / 2)) % 2 == 0;
        Rgba c = weave ? base : Mix(base, dark, 0.35);
        if ((wx == 7 || wx == 8) && (wy % 4 == 1)) c = hasAccent ? accent : light;  // a stitched motif
        return c;
    }
    if (kind == "grate") {
        if (wx % 4 == 3 || wy % 4 == 3) return Rgba{0, 0, 0, 0};  // holes: the water below shows
        return (wx % 4 == 0 || wy % 4 == 0) ? light : base;
    }
    if (kind == "pipes") {
        const int band = wy % 8;
        if (band == 0 || band == 7) return dark;
        if (band == 1) return light;
        if (band == 6) return Mix(base, dark, 0.5);
        if (wx == (wy / 8) * 8 + 3) return dark;  // joints
        return base;
    }
    return base;
}

TilePattern TilePattern_Read(const FormulaParams& params, const SpriteSource& s, const char* baseKey) {
    TilePattern p;
    p.seed = Formula_Seed(s.name);
    if (!params.Word("pattern", p.kind)) params.Fail(nullptr, s.name + ": a tile sheet needs a \"pattern\"");
    static const char* kinds[] = {"rough", "smooth", "tiles",  "brick", "blocks",
                                  "rock",  "plates", "carpet", "grate", "pipes"};
    if (std::find(std::begin(kinds), std::end(kinds), p.kind) == std::end(kinds))
        params.Fail(params.Find("pattern"),
                    "\"" + p.kind +
                        "\" is not a pattern (rough, smooth, tiles, brick, blocks, rock, "
                        "plates, carpet, grate, pipes)");
    if (!params.Colour(baseKey, p.base.data()))
        params.Fail(nullptr, s.name + ": a tile sheet needs its \"" + baseKey + "\" colour");
    if (!params.Colour("light", p.light.data())) p.light = TilePattern_Shade(p.base, 1.25);
    if (!params.Colour("dark", p.dark.data())) p.dark = TilePattern_Shade(p.base, 0.7);
    p.hasAccent = params.Colour("accent", p.accent.data());
    return p;
}
