// The particle built-ins: each converts its arguments and calls one core of
// the particle engine, which does all checking.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/ParticleBuiltins.h"
#include "core/ValueConvert.h"
#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "runner/Random.h"

namespace {
using Args = RValue*;

int32_t I(const RValue* a, int32_t argc, int i) { return ArgInt(a, argc, i); }
float F(const RValue* a, int32_t argc, int i) { return ArgFloat(a, argc, i); }
bool B(const RValue* a, int32_t argc, int i) { return ArgBool(a, argc, i); }

#define BUILTIN(fn) void fn(RValue* r, CInstance*, CInstance*, int32_t argc, Args a)

BUILTIN(F_TypeCreate) { Result_Real(r, Particle_TypeCreate()); }
BUILTIN(F_TypeDestroy) { Particle_TypeDestroy(I(a, argc, 0)); }
BUILTIN(F_TypeExists) { Result_Real(r, Particle_TypeExists(I(a, argc, 0)) ? 1 : 0); }
BUILTIN(F_TypeClear) { Particle_TypeClear(I(a, argc, 0)); }
BUILTIN(F_TypeShape) { Particle_TypeShape(I(a, argc, 0), I(a, argc, 1)); }
BUILTIN(F_TypeSprite) {
    Particle_TypeSprite(I(a, argc, 0), I(a, argc, 1), B(a, argc, 2), B(a, argc, 3), B(a, argc, 4));
}
BUILTIN(F_TypeSize) { Particle_TypeSize(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), F(a, argc, 3), F(a, argc, 4)); }
BUILTIN(F_TypeScale) { Particle_TypeScale(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2)); }
BUILTIN(F_TypeLife) { Particle_TypeLife(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2)); }
BUILTIN(F_TypeStep) { Particle_TypeStep(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2)); }
BUILTIN(F_TypeDeath) { Particle_TypeDeath(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2)); }
BUILTIN(F_TypeSpeed) { Particle_TypeSpeed(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), F(a, argc, 3), F(a, argc, 4)); }
BUILTIN(F_TypeDirection) {
    Particle_TypeDirection(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), F(a, argc, 3), F(a, argc, 4));
}
BUILTIN(F_TypeOrientation) {
    Particle_TypeOrientation(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), F(a, argc, 3), F(a, argc, 4),
                             B(a, argc, 5));
}
BUILTIN(F_TypeGravity) { Particle_TypeGravity(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2)); }
BUILTIN(F_TypeColorMix) { Particle_TypeColorMix(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2)); }
BUILTIN(F_TypeColorRGB) {
    Particle_TypeColorRGB(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2), I(a, argc, 3), I(a, argc, 4), I(a, argc, 5),
                          I(a, argc, 6));
}
BUILTIN(F_TypeColorHSV) {
    Particle_TypeColorHSV(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2), I(a, argc, 3), I(a, argc, 4), I(a, argc, 5),
                          I(a, argc, 6));
}
BUILTIN(F_TypeColor1) { Particle_TypeColor1(I(a, argc, 0), I(a, argc, 1)); }
BUILTIN(F_TypeColor2) { Particle_TypeColor2(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2)); }
BUILTIN(F_TypeColor3) { Particle_TypeColor3(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2), I(a, argc, 3)); }
BUILTIN(F_TypeAlpha1) { Particle_TypeAlpha1(I(a, argc, 0), F(a, argc, 1)); }
BUILTIN(F_TypeAlpha2) { Particle_TypeAlpha2(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2)); }
BUILTIN(F_TypeAlpha3) { Particle_TypeAlpha3(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), F(a, argc, 3)); }
BUILTIN(F_TypeBlend) { Particle_TypeBlend(I(a, argc, 0), B(a, argc, 1)); }

// A layer argument: a string names a layer, anything else is its id.
int32_t LayerArg(const RValue* a, int32_t argc, int i) {
    if (i < argc && Value_Kind(&a[i]) == VALUE_STRING) {
        ArgText name(a, argc, i);
        return g_ParticleLayerHooks.layerFind ? g_ParticleLayerHooks.layerFind(name.Get()) : -1;
    }
    return I(a, argc, i);
}

bool LayerExists(int32_t layer) {
    float depth;
    return layer >= 0 && g_ParticleLayerHooks.layerDepth && g_ParticleLayerHooks.layerDepth(layer, &depth);
}

BUILTIN(F_SystemCreate) { Result_Real(r, Particle_SystemCreate(-1, true)); }
BUILTIN(F_SystemCreateLayer) {
    const int32_t layer = LayerArg(a, argc, 0);
    const bool persistent = argc >= 2 && B(a, argc, 1);
    Result_Real(r, LayerExists(layer) ? Particle_SystemCreate(layer, persistent) : -1);
}
BUILTIN(F_SystemGetLayer) { Result_Real(r, Particle_SystemGetLayer(I(a, argc, 0))); }
BUILTIN(F_SystemLayer) {
    const int32_t layer = LayerArg(a, argc, 1);
    if (LayerExists(layer)) Particle_SystemLayer(I(a, argc, 0), layer);
    Result_Real(r, -1);
}
BUILTIN(F_SystemDestroy) { Particle_SystemDestroy(I(a, argc, 0)); }
BUILTIN(F_SystemExists) { Result_Real(r, Particle_SystemExists(I(a, argc, 0)) ? 1 : 0); }
BUILTIN(F_SystemClear) { Particle_SystemClear(I(a, argc, 0)); }
BUILTIN(F_SystemDrawOrder) { Particle_SystemDrawOrder(I(a, argc, 0), B(a, argc, 1)); }
BUILTIN(F_SystemDepth) { Particle_SystemDepth(I(a, argc, 0), F(a, argc, 1)); }
BUILTIN(F_SystemPosition) { Particle_SystemPosition(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2)); }
BUILTIN(F_SystemAutoUpdate) { Particle_SystemAutoUpdate(I(a, argc, 0), B(a, argc, 1)); }
BUILTIN(F_SystemAutoDraw) { Particle_SystemAutoDraw(I(a, argc, 0), B(a, argc, 1)); }
BUILTIN(F_SystemUpdate) { Particle_SystemUpdate(I(a, argc, 0)); }
BUILTIN(F_SystemDraw) { Particle_SystemDraw(I(a, argc, 0)); }
BUILTIN(F_ParticlesCreate) {
    Particle_Create(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), I(a, argc, 3), I(a, argc, 4));
}
BUILTIN(F_ParticlesCreateColour) {
    Particle_CreateColor(I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), I(a, argc, 3),
                         static_cast<uint32_t>(I(a, argc, 4)), I(a, argc, 5));
}
BUILTIN(F_ParticlesClear) { Particle_Clear(I(a, argc, 0)); }
BUILTIN(F_ParticlesCount) { Result_Real(r, Particle_Count(I(a, argc, 0))); }
BUILTIN(F_EmitterCreate) { Result_Real(r, Particle_EmitterCreate(I(a, argc, 0))); }
BUILTIN(F_EmitterDestroy) { Particle_EmitterDestroy(I(a, argc, 0), I(a, argc, 1)); }
BUILTIN(F_EmitterDestroyAll) { Particle_EmitterDestroyAll(I(a, argc, 0)); }
BUILTIN(F_EmitterExists) { Result_Real(r, Particle_EmitterExists(I(a, argc, 0), I(a, argc, 1)) ? 1 : 0); }
BUILTIN(F_EmitterClear) { Particle_EmitterClear(I(a, argc, 0), I(a, argc, 1)); }
BUILTIN(F_EmitterRegion) {
    Particle_EmitterRegion(I(a, argc, 0), I(a, argc, 1), F(a, argc, 2), F(a, argc, 3), F(a, argc, 4), F(a, argc, 5),
                           I(a, argc, 6), I(a, argc, 7));
}
BUILTIN(F_EmitterBurst) { Particle_EmitterBurst(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2), I(a, argc, 3)); }
BUILTIN(F_EmitterStream) { Particle_EmitterStream(I(a, argc, 0), I(a, argc, 1), I(a, argc, 2), I(a, argc, 3)); }
BUILTIN(F_EffectBelow) {
    Effect_Create(true, I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), I(a, argc, 3), static_cast<uint32_t>(I(a, argc, 4)));
}
BUILTIN(F_EffectAbove) {
    Effect_Create(false, I(a, argc, 0), F(a, argc, 1), F(a, argc, 2), I(a, argc, 3),
                  static_cast<uint32_t>(I(a, argc, 4)));
}
BUILTIN(F_EffectClear) { Effect_Clear(); }
#undef BUILTIN

constexpr GfxBuiltin kParticles[] = {
    {"part_type_create", F_TypeCreate, 0, 1},
    {"part_type_destroy", F_TypeDestroy, 1, 1},
    {"part_type_exists", F_TypeExists, 1, 1},
    {"part_type_clear", F_TypeClear, 1, 1},
    {"part_type_shape", F_TypeShape, 2, 1},
    {"part_type_sprite", F_TypeSprite, 5, 1},
    {"part_type_size", F_TypeSize, 5, 1},
    {"part_type_scale", F_TypeScale, 3, 1},
    {"part_type_life", F_TypeLife, 3, 1},
    {"part_type_step", F_TypeStep, 3, 1},
    {"part_type_death", F_TypeDeath, 3, 1},
    {"part_type_speed", F_TypeSpeed, 5, 1},
    {"part_type_direction", F_TypeDirection, 5, 1},
    {"part_type_orientation", F_TypeOrientation, 6, 1},
    {"part_type_gravity", F_TypeGravity, 3, 1},
    {"part_type_color_mix", F_TypeColorMix, 3, 1},
    {"part_type_color_rgb", F_TypeColorRGB, 7, 1},
    {"part_type_color_hsv", F_TypeColorHSV, 7, 1},
    {"part_type_color1", F_TypeColor1, 2, 1},
    {"part_type_color2", F_TypeColor2, 3, 1},
    {"part_type_color3", F_TypeColor3, 4, 1},
    {"part_type_color", F_TypeColor3, 4, 1},
    {"part_type_colour_mix", F_TypeColorMix, 3, 1},
    {"part_type_colour_rgb", F_TypeColorRGB, 7, 1},
    {"part_type_colour_hsv", F_TypeColorHSV, 7, 1},
    {"part_type_colour1", F_TypeColor1, 2, 1},
    {"part_type_colour2", F_TypeColor2, 3, 1},
    {"part_type_colour3", F_TypeColor3, 4, 1},
    {"part_type_colour", F_TypeColor3, 4, 1},
    {"part_type_alpha1", F_TypeAlpha1, 2, 1},
    {"part_type_alpha2", F_TypeAlpha2, 3, 1},
    {"part_type_alpha3", F_TypeAlpha3, 4, 1},
    {"part_type_alpha", F_TypeAlpha3, 4, 1},
    {"part_type_blend", F_TypeBlend, 2, 1},
    {"part_system_create", F_SystemCreate, 0, 1},
    {"part_system_destroy", F_SystemDestroy, 1, 1},
    {"part_system_exists", F_SystemExists, 1, 1},
    {"part_system_clear", F_SystemClear, 1, 1},
    {"part_system_draw_order", F_SystemDrawOrder, 2, 1},
    {"part_system_depth", F_SystemDepth, 2, 1},
    {"part_system_position", F_SystemPosition, 3, 1},
    {"part_system_automatic_update", F_SystemAutoUpdate, 2, 1},
    {"part_system_automatic_draw", F_SystemAutoDraw, 2, 1},
    {"part_system_update", F_SystemUpdate, 1, 1},
    {"part_system_drawit", F_SystemDraw, 1, 1},
    {"part_system_create_layer", F_SystemCreateLayer, 2, 1},
    {"part_system_get_layer", F_SystemGetLayer, 1, 1},
    {"part_system_layer", F_SystemLayer, 2, 1},
    {"part_particles_create", F_ParticlesCreate, 5, 1},
    {"part_particles_create_color", F_ParticlesCreateColour, 6, 1},
    {"part_particles_create_colour", F_ParticlesCreateColour, 6, 1},
    {"part_particles_clear", F_ParticlesClear, 1, 1},
    {"part_particles_count", F_ParticlesCount, 1, 1},
    {"part_emitter_create", F_EmitterCreate, 1, 1},
    {"part_emitter_destroy", F_EmitterDestroy, 2, 1},
    {"part_emitter_destroy_all", F_EmitterDestroyAll, 1, 1},
    {"part_emitter_exists", F_EmitterExists, 2, 1},
    {"part_emitter_clear", F_EmitterClear, 2, 1},
    {"part_emitter_region", F_EmitterRegion, 8, 1},
    {"part_emitter_burst", F_EmitterBurst, 4, 1},
    {"part_emitter_stream", F_EmitterStream, 4, 1},
    {"effect_create_below", F_EffectBelow, 5, 1},
    {"effect_create_above", F_EffectAbove, 5, 1},
    {"effect_clear", F_EffectClear, 0, 1},
};
}  // namespace

void Particle_RegisterBuiltins() {
    Particle_SetRandomSource({Random_Real, Random_IntBelow});
    Gfx_AddBuiltins(kParticles);
}
