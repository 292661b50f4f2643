// What the legacy score, particle and display actions ask of areas built
// later: the particle systems and the effects. A null routine is
// an area that is not running: the action then does nothing.
#pragma once

#include <cstdint>

struct ActionParticleServices {
    int32_t (*systemCreate)();  // a persistent system at depth 0
    void (*systemDestroy)(int32_t system);
    void (*systemClear)(int32_t system);
    void (*systemDepth)(int32_t system, float depth);
    int32_t (*typeCreate)();
    void (*typeShape)(int32_t type, int32_t shape);
    void (*typeSprite)(int32_t type, int32_t sprite, bool animate, bool stretch, bool random);
    void (*typeSize)(int32_t type, float min, float max, float increase, float wiggle);
    void (*typeColour2)(int32_t type, uint32_t a, uint32_t b);
    void (*typeColourMix)(int32_t type, uint32_t a, uint32_t b);
    void (*typeAlpha2)(int32_t type, float a, float b);
    void (*typeLife)(int32_t type, int32_t min, int32_t max);
    void (*typeSpeed)(int32_t type, float min, float max, float increase, float wiggle);
    void (*typeDirection)(int32_t type, float min, float max, float increase, float wiggle);
    void (*typeGravity)(int32_t type, float amount, float direction);
    void (*typeStep)(int32_t type, int32_t count, int32_t stepType);
    void (*typeDeath)(int32_t type, int32_t count, int32_t deathType);
    int32_t (*emitterCreate)(int32_t system);
    void (*emitterDestroy)(int32_t system, int32_t emitter);
    void (*emitterRegion)(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                          int32_t shape, int32_t distribution);
    void (*emitterBurst)(int32_t system, int32_t emitter, int32_t type, int32_t number);
    void (*emitterStream)(int32_t system, int32_t emitter, int32_t type, int32_t number);
};
extern ActionParticleServices g_ActionParticles;

// Effect_Create (below, kind, x, y, size, colour).
extern void (*g_ActionEffect)(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);

// The action particle state back to no system and empty slots.
void ScoreActions_ResetParticles();
// The rows of the score, drawing, particle and display actions, after the
// motion, instance and flow rows.
void ScoreActions_Register();
