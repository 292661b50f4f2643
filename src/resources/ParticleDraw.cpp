// Drawing particle systems, and the images of the built-in shapes.
//
// Shape particles are textured quads; consecutive ones on the same image and
// blending share one request to the vertex batch, which is where nearly all
// of a large system's drawing time goes. Sprite particles and shapes that
// come from the data file's named page items draw one by one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/VertexBatch.h"
#include "resources/Particles.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"

namespace {
constexpr int SHAPE_SIZE = 64;
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr float DEG_TO_RAD = 0.017453292f;

const char* const SHAPE_NAMES[PT_SHAPE_COUNT] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square",    "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere",    "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

struct ShapeImages {
    bool looked = false;                          // the data file's items were searched
    TPageEntry* items[PT_SHAPE_COUNT] = {};      // named items of the data file
    int32_t textures[PT_SHAPE_COUNT];            // the runtime's own images, -1 until made
    bool made = false;
} s_Shapes;

// ------------------------------------------------------------ the images
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A repeatable value noise in [0, 1] for the cloudy shapes.
float Noise(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float SmoothNoise(float x, float y, uint32_t salt) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    const float a = Noise(xi, yi, salt), b = Noise(xi + 1, yi, salt), c = Noise(xi, yi + 1, salt),
                d = Noise(xi + 1, yi + 1, salt);
    const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float Cloudy(float x, float y, float r, uint32_t salt, float falloff) {
    const float n = 0.55f * SmoothNoise(x * 4 + 8, y * 4 + 8, salt) + 0.3f * SmoothNoise(x * 9 + 8, y * 9 + 8, salt + 1) +
                    0.15f * SmoothNoise(x * 17 + 8, y * 17 + 8, salt + 2);
    return Clamp01((1 - r * falloff) * (0.35f + n));
}

// The alpha of shape `shape` at (x, y), each in [-1, 1] from the centre.
float ShapeAlpha(int shape, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float edge = 2.0f / SHAPE_SIZE;  // one texel, for soft edges
    switch (shape) {
        case PT_SHAPE_PIXEL:
            return std::fabs(x) < 2 * edge && std::fabs(y) < 2 * edge ? 1.0f : 0.0f;
        case PT_SHAPE_DISK:
            return Clamp01((1 - r) / edge);
        case PT_SHAPE_SQUARE:
            return 1.0f;
        case PT_SHAPE_LINE:
            return Clamp01((0.1f - std::fabs(y)) / edge) * Clamp01((1 - std::fabs(x)) / (4 * edge));
        case PT_SHAPE_STAR: {
            // Five points: the radius limit swings between 0.4 and 1 with the
            // angle, sharpened towards the tips.
            const float a = std::atan2(-y, x) - 3.1415927f / 2;
            const float k = std::fabs(std::fmod(std::fabs(a) * 5 / (2 * 3.1415927f) + 0.5f, 1.0f) - 0.5f) * 2;
            const float limit = 0.4f + 0.6f * (1 - k) * (1 - k);
            return Clamp01((limit - r) / edge);
        }
        case PT_SHAPE_CIRCLE:
            return Clamp01((0.06f - std::fabs(r - 0.9f)) / edge);
        case PT_SHAPE_RING: {
            const float d = std::fabs(r - 0.7f);
            return Clamp01(1 - d / 0.3f) * Clamp01(1 - d / 0.3f);
        }
        case PT_SHAPE_SPHERE:
            return Clamp01(1 - r) * Clamp01((1 - r) / edge);
        case PT_SHAPE_FLARE: {
            const float core = Clamp01(1 - r * 3);
            const float glow = Clamp01(1 - r) * Clamp01(1 - r) * 0.6f;
            return Clamp01(core + glow);
        }
        case PT_SHAPE_SPARK: {
            const float ax = std::fabs(x), ay = std::fabs(y);
            const float ray = Clamp01(1 - ax * 8) * Clamp01(1 - ay) + Clamp01(1 - ay * 8) * Clamp01(1 - ax);
            return Clamp01(ray + Clamp01(1 - r * 4));
        }
        case PT_SHAPE_EXPLOSION:
            return Cloudy(x, y, r, 11, 1.1f) * Clamp01((1 - r) / (4 * edge));
        case PT_SHAPE_CLOUD:
            return Cloudy(x, y, r, 23, 1.0f) * Clamp01((1 - r) / (8 * edge)) * 0.9f;
        case PT_SHAPE_SMOKE:
            return Cloudy(x, y, r, 37, 1.3f) * Clamp01((1 - r) / (8 * edge)) * 0.8f;
        case PT_SHAPE_SNOW: {
            // Six arms, each a thin bar from the centre.
            const float a = std::atan2(y, x);
            const float sector = std::fmod(std::fabs(a) + 3.1415927f / 6, 3.1415927f / 3) - 3.1415927f / 6;
            const float across = std::fabs(std::sin(sector)) * r;
            return Clamp01((0.08f - across) / edge) * Clamp01((0.95f - r) / edge);
        }
        default:
            return 0.0f;
    }
}

void MakeShapeTextures() {
    s_Shapes.made = true;
    std::vector<uint32_t> pixels(SHAPE_SIZE * SHAPE_SIZE);
    for (int shape = 0; shape < PT_SHAPE_COUNT; ++shape) {
        for (int j = 0; j < SHAPE_SIZE; ++j)
            for (int i = 0; i < SHAPE_SIZE; ++i) {
                const float x = (i + 0.5f) * 2 / SHAPE_SIZE - 1, y = (j + 0.5f) * 2 / SHAPE_SIZE - 1;
                const auto a = static_cast<uint32_t>(std::lrint(ShapeAlpha(shape, x, y) * 255));
                pixels[j * SHAPE_SIZE + i] = a << 24 | 0xFFFFFF;
            }
        s_Shapes.textures[shape] = Texture_CreateFromData(SHAPE_SIZE, SHAPE_SIZE,
                                                          reinterpret_cast<uint8_t*>(pixels.data()),
                                                          SHAPE_SIZE * SHAPE_SIZE * 4);
    }
}

// ------------------------------------------------------------ drawing
enum class DrawKind { SKIP, SPRITE, ITEM, QUAD };

struct Placed {
    DrawKind kind;
    const ParticleType* type;
    DeviceTexture* texture;  // QUAD
};

Placed Classify(const Particle& p) {
    const ParticleType* t = Particle_GetType(p.type);
    if (!t || p.lifetime <= 0) return {DrawKind::SKIP, t, nullptr};
    if (Sprite_Exists(t->sprite)) {
        const CSprite* s = Sprite_GetByIndex(t->sprite);
        return {s->frameCount > 0 ? DrawKind::SPRITE : DrawKind::SKIP, t, nullptr};
    }
    if (t->shape < 0 || t->shape >= PT_SHAPE_COUNT) return {DrawKind::SKIP, t, nullptr};
    if (s_Shapes.items[t->shape]) return {DrawKind::ITEM, t, nullptr};
    DeviceTexture* texture = Texture_GetHandle(s_Shapes.textures[t->shape]);
    return {texture ? DrawKind::QUAD : DrawKind::SKIP, t, texture};
}

float DrawAngle(const Particle& p, const ParticleType& t) {
    const int64_t phase = (p.age + 2 * int64_t{p.seed}) % 16;
    const float a = phase / 4.0f;
    const float wave = (a > 2 ? 4 - a : a) - 1;
    return (t.orientRelative ? p.angle + p.direction : p.angle) + t.orientWiggle * wave;
}

float DrawSize(const Particle& p, const ParticleType& t) {
    const int64_t phase = (p.age + int64_t{p.seed}) % 16;
    const float b = phase / 4.0f;
    return p.size + t.sizeWiggle * ((b > 2 ? 4 - b : b) - 1);
}

uint32_t VertexColour(const Particle& p) {
    const float a = p.alpha * 255.0f;
    const uint32_t alpha = a >= 255 ? 255u : (a > 0 ? static_cast<uint32_t>(a) : 0u);
    return alpha << 24 | Colour_SwapRB(p.colour & 0xFFFFFF);
}

float Whole(float v) {
    if (!(std::fabs(v) < 2147483648.0f)) return v != v ? 0.0f : v;
    return std::trunc(v);
}

// Six vertices of the quad of particle `p` at `v`.
void WriteQuad(VertexPosColourUV* v, const ParticleSystem& s, const Particle& p, const ParticleType& t) {
    const float size = DrawSize(p, t);
    const float cx = Whole(s.x + p.x), cy = Whole(s.y + p.y);
    const float hx = 32 * t.xscale * size, hy = 32 * t.yscale * size;
    const float angle = DrawAngle(p, t);
    // Corners relative to the centre: top-left, top-right, bottom-right,
    // bottom-left.
    float dx[4] = {-hx, hx, hx, -hx}, dy[4] = {-hy, -hy, hy, hy};
    if (std::fabs(angle) >= 0.0001f) {
        const float c = std::cos(angle * DEG_TO_RAD), sn = std::sin(angle * DEG_TO_RAD);
        for (int k = 0; k < 4; ++k) {
            const float rx = dx[k] * c + dy[k] * sn;
            dy[k] = dy[k] * c - dx[k] * sn;
            dx[k] = rx;
        }
    }
    const uint32_t colour = VertexColour(p);
    const float z = DrawDepth;
    static constexpr int ORDER[6] = {0, 1, 2, 2, 3, 0};
    static constexpr float U[4] = {0, 1, 1, 0}, V[4] = {0, 0, 1, 1};
    for (int k = 0; k < 6; ++k) {
        const int c = ORDER[k];
        v[k] = {cx + dx[c], cy + dy[c], z, colour, U[c], V[c]};
    }
}

void DrawOne(const Placed& placed, const ParticleSystem& s, const Particle& p) {
    const ParticleType& t = *placed.type;
    const float size = DrawSize(p, t), angle = DrawAngle(p, t);
    const float x = s.x + p.x, y = s.y + p.y;
    if (placed.kind == DrawKind::SPRITE) {
        CSprite* sprite = Sprite_GetByIndex(t.sprite);
        int64_t image = p.startImage;
        if (t.animate)
            image += t.stretch ? static_cast<int64_t>(sprite->frameCount) * p.age / p.lifetime : p.age;
        sprite->Draw(static_cast<int>(image % 0x40000000), x, y, t.xscale * size, t.yscale * size, angle,
                     p.colour, p.alpha);
    } else {
        Texture_DrawPageItemTransformed(s_Shapes.items[t.shape], 32, 32, x, y, t.xscale * size, t.yscale * size,
                                        angle * 0.01745329238474369f, p.colour, p.alpha);
    }
}

}  // namespace

void Particle_InitShapeEntries() {
    s_Shapes.looked = true;
    for (int i = 0; i < PT_SHAPE_COUNT; ++i) {
        EmbeddedImage* e = EmbeddedImages_Find(SHAPE_NAMES[i], true);
        s_Shapes.items[i] = e ? e->item : nullptr;
    }
}

void Particle_FreeShapeTextures() {
    if (s_Shapes.made)
        for (int32_t t : s_Shapes.textures) Texture_Free(t);
    s_Shapes = ShapeImages{};
}

void Particle_SystemDraw(int32_t system) {
    const ParticleSystem* s = Particle_GetSystem(system);
    if (!s || s->particleCount == 0) return;
    if (!s_Shapes.looked) Particle_InitShapeEntries();
    if (!s_Shapes.made) MakeShapeTextures();
    const int32_t n = s->particleCount;
    const int32_t step = s->oldToNew ? 1 : -1;
    int32_t i = s->oldToNew ? 0 : n - 1;
    const int32_t end = s->oldToNew ? n : -1;
    const int32_t maxQuads = Graphics_GetMaxBatchVerts() / 6;
    bool additive = false;
    while (i != end) {
        const Particle& p = s->particles[i];
        const Placed placed = Classify(p);
        if (placed.kind == DrawKind::SKIP) {
            i += step;
            continue;
        }
        if (placed.type->additive != additive) {
            additive = placed.type->additive;
            Graphics_SetBlendMode(additive ? 1 : 0);
        }
        if (placed.kind != DrawKind::QUAD) {
            DrawOne(placed, *s, p);
            i += step;
            continue;
        }
        // A run of quads on one image with one blending, skipped particles
        // left out.
        std::vector<int32_t> run;
        for (int32_t j = i; j != end && static_cast<int32_t>(run.size()) < maxQuads; j += step) {
            const Placed q = Classify(s->particles[j]);
            if (q.kind == DrawKind::SKIP) {
                i = j + step;
                continue;
            }
            if (q.kind != DrawKind::QUAD || q.texture != placed.texture || q.type->additive != additive) break;
            run.push_back(j);
            i = j + step;
        }
        auto* v = static_cast<VertexPosColourUV*>(
            Graphics_AllocVerts(PRIMITIVE_TRIANGLE_LIST, placed.texture, 24, static_cast<int>(run.size()) * 6));
        if (!v) continue;
        for (size_t k = 0; k < run.size(); ++k) {
            const Particle& q = s->particles[run[k]];
            WriteQuad(v + 6 * k, *s, q, *Particle_GetType(q.type));
        }
    }
    Graphics_SetBlendMode(0);
}
