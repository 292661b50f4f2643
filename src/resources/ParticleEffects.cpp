// The ready-made effects of effect_create_below and effect_create_above:
// twelve kinds in three sizes, drawn by two systems kept for them (below and
// above the instances) with 35 types made once. Every effect sets its types
// up again and creates its particles; lives and speeds scale with the
// game's speed so that an effect lasts as long at any room speed.
#include <cmath>

#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "resources/ResourceChunks.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
enum : int32_t {
    EF_EXPLOSION,
    EF_RING,
    EF_ELLIPSE,
    EF_FIREWORK,
    EF_SMOKE,
    EF_SMOKE_UP,
    EF_STAR,
    EF_SPARK,
    EF_FLARE,
    EF_CLOUD,
    EF_RAIN,
    EF_SNOW,
};

// Type slots in the order they are made: explosion 6, ring 3, ellipse 3,
// firework 3, smoke 3, smoke up 3, star 3, spark 3, flare 3, cloud 3, rain 1,
// snow 1.
constexpr int32_t FIRST_TYPE[] = {0, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 34};
constexpr int32_t TYPE_COUNT = 35;

struct EffectState {
    int32_t below = -1, above = -1;
    bool typesMade = false;
    int32_t types[TYPE_COUNT] = {};
} s_Effects;

int32_t Type(int32_t kind, int32_t k) { return s_Effects.types[FIRST_TYPE[kind] + k]; }

// R(v): v / s to the nearest integer, halves to even.
int32_t R(float v, float s) { return static_cast<int32_t>(std::nearbyint(v / s)); }

int32_t SizeIndex(int32_t size) { return size == 0 ? 0 : (size == 2 ? 2 : 1); }

float RoomWidth() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0.0f; }
float RoomHeight() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0.0f; }

bool SystemMissing(int32_t index) { return !Particle_SystemExists(index); }

void Explosion(int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float V[] = {0.1f, 0.3f, 0.4f}, I[] = {0.05f, 0.1f, 0.2f}, P[] = {2, 4, 7},
                           Q[] = {-0.1f, -0.18f, -0.2f}, L1[] = {10, 12, 15}, L2[] = {15, 17, 20},
                           J[] = {0.1f, 0.2f, 0.4f};
    const int32_t k = SizeIndex(size);
    const int32_t a = Type(EF_EXPLOSION, 2 * k), b = Type(EF_EXPLOSION, 2 * k + 1);
    Particle_TypeShape(a, PT_SHAPE_EXPLOSION);
    Particle_TypeSize(a, V[k], V[k], I[k] * s, 0);
    Particle_TypeOrientation(a, 0, 360, 0, 0, false);
    Particle_TypeDirection(a, 0, 360, 0, 0);
    Particle_TypeSpeed(a, P[k] * s, P[k] * s, Q[k] * s, 0);
    Particle_TypeAlpha2(a, 0.6f, 0);
    Particle_TypeLife(a, R(L1[k], s), R(L2[k], s));
    Particle_CreateColor(sys, x, y, a, colour, 20);
    Particle_TypeShape(b, PT_SHAPE_EXPLOSION);
    Particle_TypeSize(b, V[k], V[k], J[k] * s, 0);
    Particle_TypeOrientation(b, 0, 360, 0, 0, false);
    Particle_TypeAlpha2(b, 0.8f, 0);
    Particle_TypeLife(b, R(L2[k], s), R(L2[k], s));
    Particle_CreateColor(sys, x, y, b, 0, 1);
}

void Ring(int32_t kind, int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float RING[] = {0.15f, 0.25f, 0.4f}, ELLIPSE[] = {0.2f, 0.35f, 0.6f}, L1[] = {10, 13, 18},
                           L2[] = {12, 15, 20};
    const int32_t k = SizeIndex(size);
    const int32_t t = Type(kind, k);
    Particle_TypeShape(t, PT_SHAPE_RING);
    if (kind == EF_ELLIPSE) Particle_TypeScale(t, 1, 0.5f);
    Particle_TypeAlpha2(t, 1, 0);
    Particle_TypeSize(t, 0, 0, (kind == EF_ELLIPSE ? ELLIPSE[k] : RING[k]) * s, 0);
    Particle_TypeLife(t, R(L1[k], s), R(L2[k], s));
    Particle_CreateColor(sys, x, y, t, colour, 1);
}

void Firework(int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float P[] = {3, 6, 8}, L1[] = {15, 20, 30}, L2[] = {25, 30, 40}, G[] = {0.1f, 0.15f, 0.17f};
    static constexpr int32_t N[] = {75, 150, 250};
    const int32_t k = SizeIndex(size);
    const int32_t t = Type(EF_FIREWORK, 1);
    Particle_TypeShape(t, PT_SHAPE_FLARE);
    Particle_TypeSize(t, 0.1f, 0.2f, 0, 0);
    Particle_TypeSpeed(t, 0.5f * s, P[k] * s, 0, 0);
    Particle_TypeDirection(t, 0, 360, 0, 0);
    Particle_TypeAlpha2(t, 1, 0.4f);
    Particle_TypeLife(t, R(L1[k], s), R(L2[k], s));
    Particle_TypeGravity(t, G[k] * s, 270);
    Particle_CreateColor(sys, x, y, t, colour, N[k]);
}

void Smoke(int32_t kind, int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float SMALLEST[] = {0.2f, 0.4f, 0.4f}, LARGEST[] = {0.4f, 0.7f, 1}, L[] = {25, 30, 50},
                           UP_MIN[] = {3, 5, 6}, UP_MAX[] = {4, 6, 7};
    static constexpr int32_t N[] = {6, 11, 16}, D[] = {5, 15, 30};
    const int32_t k = SizeIndex(size);
    const int32_t t = Type(kind, k);
    Particle_TypeShape(t, PT_SHAPE_EXPLOSION);
    Particle_TypeSize(t, SMALLEST[k], LARGEST[k], -0.01f * s, 0);
    Particle_TypeAlpha2(t, 0.4f, 0);
    Particle_TypeLife(t, R(L[k], s), R(L[k], s));
    if (kind == EF_SMOKE_UP) {
        Particle_TypeSpeed(t, UP_MIN[k] * s, UP_MAX[k] * s, 0, 0);
        Particle_TypeDirection(t, 90, 90, 0, 0);
    }
    const int32_t d = D[k];
    for (int32_t i = 0; i < N[k]; ++i) {
        const float dy = static_cast<float>(Particle_RandomIntBelow(2 * d));
        const float dx = static_cast<float>(Particle_RandomIntBelow(2 * d));
        Particle_CreateColor(sys, x - d + dx, y - d + dy, t, colour, 1);
    }
}

void Glint(int32_t kind, int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float V[] = {0.4f, 0.75f, 1.2f}, I[] = {-0.02f, -0.03f, -0.04f}, L[] = {20, 25, 30};
    const int32_t k = SizeIndex(size);
    const int32_t t = Type(kind, k);
    Particle_TypeShape(t, kind == EF_STAR ? PT_SHAPE_STAR : (kind == EF_SPARK ? PT_SHAPE_SPARK : PT_SHAPE_FLARE));
    Particle_TypeSize(t, V[k], V[k], I[k] * s, 0);
    Particle_TypeOrientation(t, 0, 360, 0, 0, false);
    Particle_TypeLife(t, R(L[k], s), R(L[k], s));
    Particle_CreateColor(sys, x, y, t, colour, 1);
}

void Cloud(int32_t sys, float x, float y, int32_t size, uint32_t colour, float s) {
    static constexpr float V[] = {2, 4, 8};
    const int32_t k = SizeIndex(size);
    const int32_t t = Type(EF_CLOUD, k);
    Particle_TypeShape(t, PT_SHAPE_CLOUD);
    Particle_TypeSize(t, V[k], V[k], 0, 0);
    Particle_TypeScale(t, 1, 0.5f);
    Particle_TypeAlpha3(t, 0, 0.3f, 0);
    Particle_TypeLife(t, R(100, s), R(100, s));
    Particle_CreateColor(sys, x, y, t, colour, 1);
}

// Weather: n particles above the room, spread over 1.2 room widths from
// `left`; the y value is drawn first.
void Scatter(int32_t sys, int32_t type, uint32_t colour, int32_t n, float left) {
    for (int32_t i = 0; i < n; ++i) {
        const float y = static_cast<float>(Particle_RandomReal(20)) - 30;
        const float x = static_cast<float>(Particle_RandomReal(1) * 1.2 * RoomWidth() + left);
        Particle_CreateColor(sys, x, y, type, colour, 1);
    }
}

void Rain(int32_t sys, int32_t size, uint32_t colour, float s) {
    static constexpr int32_t N[] = {2, 5, 9};
    const int32_t t = Type(EF_RAIN, 0);
    Particle_TypeShape(t, PT_SHAPE_LINE);
    Particle_TypeSize(t, 0.2f, 0.3f, 0, 0);
    Particle_TypeOrientation(t, 0, 0, 0, 0, true);
    Particle_TypeSpeed(t, 7 * s, 7 * s, 0, 0);
    Particle_TypeDirection(t, 260, 260, 0, 0);
    Particle_TypeAlpha1(t, 0.4f);
    const int32_t life = R(0.2f * RoomHeight(), s);
    Particle_TypeLife(t, life, life);
    Scatter(sys, t, colour, N[SizeIndex(size)], 0);
}

void Snow(int32_t sys, int32_t size, uint32_t colour, float s) {
    static constexpr int32_t N[] = {1, 3, 7};
    const int32_t t = Type(EF_SNOW, 0);
    Particle_TypeShape(t, PT_SHAPE_SNOW);
    Particle_TypeSize(t, 0.1f, 0.25f, 0, 0);
    Particle_TypeAlpha1(t, 0.6f);
    Particle_TypeOrientation(t, 0, 360, 0, 0, false);
    Particle_TypeSpeed(t, 2.5f * s, 3 * s, 0, 0);
    Particle_TypeDirection(t, 240, 300, 0, 20);
    const int32_t life = R(0.5f * RoomHeight(), s);
    Particle_TypeLife(t, life, life);
    Scatter(sys, t, colour, N[SizeIndex(size)], -60);
}
}  // namespace

void Effect_CreateTypes() {
    for (int32_t& t : s_Effects.types) t = Particle_TypeCreate();
    s_Effects.typesMade = true;
}

void Effect_TypesFreed() { s_Effects.typesMade = false; }

float Effect_SpeedFactor() {
    double n = g_CurrentRoom ? g_CurrentRoom->speed : 30;
    if (Resources_Version2() && g_RunnerServices.gameSpeedGet) n = g_RunnerServices.gameSpeedGet();
    const double f = g_RunState.fps;
    if (n > 30 && f > 30) return static_cast<float>(n / f < 1.2 ? 30 / n : 30 / f);
    return 1.0f;
}

void Effect_EnsureSystems() {
    const bool v2 = Resources_Version2();
    if (SystemMissing(s_Effects.below)) {
        s_Effects.below = Particle_SystemCreate(-1, true);
        Particle_SystemDepth(s_Effects.below, v2 ? 50.0f : 100000.0f);
    }
    if (SystemMissing(s_Effects.above)) {
        s_Effects.above = Particle_SystemCreate(-1, true);
        Particle_SystemDepth(s_Effects.above, v2 ? -15000.0f : -100000.0f);
    }
    if (!s_Effects.typesMade) Effect_CreateTypes();
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour) {
    Effect_EnsureSystems();
    const int32_t sys = below ? s_Effects.below : s_Effects.above;
    const float s = Effect_SpeedFactor();
    switch (kind) {
        case EF_EXPLOSION: Explosion(sys, x, y, size, colour, s); break;
        case EF_RING:
        case EF_ELLIPSE: Ring(kind, sys, x, y, size, colour, s); break;
        case EF_FIREWORK: Firework(sys, x, y, size, colour, s); break;
        case EF_SMOKE:
        case EF_SMOKE_UP: Smoke(kind, sys, x, y, size, colour, s); break;
        case EF_STAR:
        case EF_SPARK:
        case EF_FLARE: Glint(kind, sys, x, y, size, colour, s); break;
        case EF_CLOUD: Cloud(sys, x, y, size, colour, s); break;
        case EF_RAIN: Rain(sys, size, colour, s); break;
        case EF_SNOW: Snow(sys, size, colour, s); break;
        default: break;
    }
}

void Effect_Clear() {
    Particle_Clear(s_Effects.below);
    Particle_Clear(s_Effects.above);
}

int32_t Effect_System(bool below) { return below ? s_Effects.below : s_Effects.above; }
