// Particle systems: the table, making particles, emitters, the step update
// and the runtime's hooks (automatic update, the depth walk, room changes).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Console.h"
#include "core/Memory.h"
#include "gfx/Colour.h"
#include "resources/Particles.h"
#include "resources/ResourceChunks.h"
#include "vm/Services.h"

ParticleLayerHooks g_ParticleLayerHooks;

namespace {
constexpr const char* PARTICLE_FILE = "Files/Particle/Particle_Main";
constexpr float DEG_TO_RAD = static_cast<float>(3.1415927410125732 / 180.0);
constexpr float NO_DEPTH = -1e9f;

std::vector<ParticleSystem*> s_Systems;

bool OnLayers() { return Resources_Version2(); }

// The triangle wave of the wiggles: [0, 4) onto [-1, 1].
float Wave(float t) { return (t > 2 ? 4 - t : t) - 1; }

int64_t Magnitude(int32_t n) { return n < 0 ? -static_cast<int64_t>(n) : n; }

// One in |n|: the test of negative death, step and stream numbers.
bool OneIn(int32_t n) {
    const int64_t m = Magnitude(n);
    return static_cast<int64_t>(Particle_RandomReal(1) * static_cast<double>(m)) == 0;
}

int32_t TruncateToInt(float v) {
    if (!(v > -2147483648.0f)) return v < 0 ? INT32_MIN : 0;
    if (!(v < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

uint32_t BirthColour(const ParticleType& t) {
    const int32_t* c = t.colourValues;
    switch (t.colourMode) {
        case 0:
        case 1:
        case 2:
            return static_cast<uint32_t>(c[0]);
        case 3:
            return static_cast<uint32_t>(Colour_MakeRGB(TruncateToInt(Particle_RandomRange(c[0], c[1], 0)),
                                                        TruncateToInt(Particle_RandomRange(c[2], c[3], 0)),
                                                        TruncateToInt(Particle_RandomRange(c[4], c[5], 0))));
        case 4: {
            ColourBytes hsv;
            Colour_SetBytes(&hsv, static_cast<uint8_t>(TruncateToInt(Particle_RandomRange(c[0], c[1], 0))),
                            static_cast<uint8_t>(TruncateToInt(Particle_RandomRange(c[2], c[3], 0))),
                            static_cast<uint8_t>(TruncateToInt(Particle_RandomRange(c[4], c[5], 0))));
            return Colour_FromHSV(hsv);
        }
        case 5:
            return Colour_Merge(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]),
                                static_cast<float>(Particle_RandomReal(1)));
        default:
            return 0;
    }
}

// The colour of a particle past its birth; modes without a ramp keep theirs.
void AgeColour(Particle& p, const ParticleType& t) {
    if (p.age <= 0 || p.lifetime <= 0) return;
    const auto c1 = static_cast<uint32_t>(t.colourValues[0]), c2 = static_cast<uint32_t>(t.colourValues[1]),
               c3 = static_cast<uint32_t>(t.colourValues[2]);
    const float f = static_cast<float>(p.age) / static_cast<float>(p.lifetime);
    if (t.colourMode == 1) {
        p.colour = Colour_Merge(c1, c2, std::min(f, 1.0f));
    } else if (t.colourMode == 2) {
        const float e = 2 * f;
        if (e > 2)
            p.colour = Colour_Merge(c2, c3, 1);
        else if (e >= 1)
            p.colour = Colour_Merge(c2, c3, e - 1);
        else
            p.colour = Colour_Merge(c1, c2, e);
    }
}

// Room for `extra` more records. The array grows by half again at least
// (by 100 at least), so that creating many particles one by one stays
// linear. False at the system's limit.
bool Reserve(ParticleSystem* s, int64_t extra) {
    const int64_t wanted = s->particleCount + extra;
    if (wanted > PARTICLE_SYSTEM_LIMIT) return false;
    if (wanted <= s->particleCapacity) return true;
    const int64_t grown = std::max<int64_t>(s->particleCapacity + 100, s->particleCapacity * 3 / 2);
    const int64_t capacity = std::min<int64_t>(std::max(wanted, grown), PARTICLE_SYSTEM_LIMIT);
    s->particles = static_cast<Particle*>(
        Memory_Realloc(s->particles, static_cast<uint32_t>(capacity * sizeof(Particle)), PARTICLE_FILE, __LINE__));
    s->particleCapacity = static_cast<int32_t>(capacity);
    return true;
}

// The record of a new particle of `type` at (x, y), its random values drawn
// in the fixed order that makes seeded runs repeat.
void Spawn(ParticleSystem* s, float x, float y, int32_t typeIndex, const ParticleType& t) {
    Particle& p = s->particles[s->particleCount++];
    std::memset(&p, 0, sizeof p);
    p.alive = 1;
    p.type = typeIndex;
    p.x = p.xprevious = x;
    p.y = p.yprevious = y;
    p.speed = Particle_RandomRange(t.speedMin, t.speedMax, 0);
    p.direction = Particle_RandomRange(t.dirMin, t.dirMax, 0);
    p.angle = Particle_RandomRange(t.orientMin, t.orientMax, 0);
    p.lifetime = TruncateToInt(Particle_RandomRange(static_cast<float>(t.lifeMin), static_cast<float>(t.lifeMax), 0));
    p.age = 0;
    p.colour = BirthColour(t);
    p.alpha = t.alpha1;
    p.size = Particle_RandomRange(t.sizeMin, t.sizeMax, 0);
    p.startImage = t.randomImage ? static_cast<int32_t>(Particle_RandomIntBelow(10000)) : 0;
    p.seed = static_cast<int32_t>(Particle_RandomIntBelow(100000));
}

// Creates `count` particles, each coloured `colour` when it is given.
void CreateParticles(int32_t system, float x, float y, int32_t type, int32_t count, const uint32_t* colour) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) {
        g_DebugConsole->Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    const ParticleType* t = Particle_GetType(type);
    if (!t) {
        g_DebugConsole->Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    for (int32_t i = 0; i < count && Reserve(s, 1); ++i) {
        Spawn(s, x, y, type, *t);
        if (colour) s->particles[s->particleCount - 1].colour = *colour;
    }
}

// The particles a dying or living particle creates: n of `type`, or with a
// negative n one in |n| of the time.
void Offspring(int32_t system, const Particle& p, int32_t number, int32_t type) {
    if (number > 0)
        CreateParticles(system, p.x, p.y, type, number, nullptr);
    else if (number < 0 && OneIn(number))
        CreateParticles(system, p.x, p.y, type, 1, nullptr);
}

void UpdateLife(int32_t system, ParticleSystem* s) {
    // Particles made during the pass are visited too; records are taken by
    // index because making particles may move the array.
    for (int32_t i = 0; i < s->particleCount; ++i) {
        Particle& p = s->particles[i];
        ++p.age;
        const Particle now = p;
        const ParticleType* t = Particle_GetType(now.type);
        if (now.age >= now.lifetime) {
            s->particles[i].alive = 0;
            if (t) Offspring(system, now, t->deathNumber, t->deathType);
            continue;
        }
        if (!t || t->stepNumber == 0) continue;
        if (t->stepType == now.type) {
            Vm_ReportError("Error: a particle cannot spawn another of the same type", false);
            continue;
        }
        Offspring(system, now, t->stepNumber, t->stepType);
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < s->particleCount; ++i)
        if (s->particles[i].alive) {
            if (kept != i) s->particles[kept] = s->particles[i];
            ++kept;
        }
    s->particleCount = kept;
}

void Move(Particle& p, const ParticleType& t) {
    p.xprevious = p.x;
    p.yprevious = p.y;
    p.speed += t.speedIncr;
    if (p.speed < 0) p.speed = 0;
    p.direction += t.dirIncr;
    p.angle += t.orientIncr;
    if (t.gravityAmount != 0) {
        const float g = t.gravityAmount * 1.0f;
        const float gd = t.gravityDir * DEG_TO_RAD, d = p.direction * DEG_TO_RAD;
        const float vx = g * std::cos(gd) + p.speed * std::cos(d);
        const float vy = -g * std::sin(gd) - p.speed * std::sin(d);
        if (vx == 0) {
            // Straight up or down; a motion the gravity cancels exactly
            // keeps its direction.
            if (vy > 0) p.direction = 270;
            if (vy < 0) p.direction = 90;
        } else {
            float a = std::atan2(-vy, vx) / DEG_TO_RAD;
            if (a < 0) a += 360;
            if (a >= 360) a -= 360;
            p.direction = a;
        }
        p.speed = std::sqrt(vx * vx + vy * vy);
    }
    const int64_t seed = p.seed, age = p.age;
    const float wp = Wave(static_cast<float>((age + 3 * seed) % 24) / 6);
    const float wq = Wave(static_cast<float>((age + 4 * seed) % 20) / 5);
    const float md = (p.direction + t.dirWiggle * wp) * DEG_TO_RAD;
    const float ms = p.speed + t.speedWiggle * wq;
    p.x += std::cos(md) * ms;
    p.y -= std::sin(md) * ms;
}

void Appear(Particle& p, const ParticleType& t) {
    p.size += t.sizeIncr;
    if (p.size < 0) p.size = 0;
    AgeColour(p, t);
    const float c = p.lifetime < 1 ? 1.0f : 2.0f * static_cast<float>(p.age) / static_cast<float>(p.lifetime);
    p.alpha = c < 1 ? (1 - c) * t.alpha1 + c * t.alpha2 : (2 - c) * t.alpha2 + (c - 1) * t.alpha3;
}

ParticleEmitter* EmitterOf(ParticleSystem* s, int32_t emitter) {
    if (!s || emitter < 0 || emitter >= s->emitterCount) return nullptr;
    ParticleEmitter* e = s->emitters[emitter];
    return e && e->exists == 1 ? e : nullptr;
}

void RemoveElement(ParticleSystem* s) {
    if (s->layerElement >= 0 && g_ParticleLayerHooks.removeElement)
        g_ParticleLayerHooks.removeElement(s->layerElement);
    s->layerElement = -1;
}

// A new layer element for the system: on its layer when that is in the
// current room, else at its depth.
void PlaceElement(int32_t system, ParticleSystem* s) {
    if (!OnLayers() || !g_ParticleLayerHooks.addElement) return;
    float depth;
    if (s->layerId >= 0 && g_ParticleLayerHooks.layerDepth && g_ParticleLayerHooks.layerDepth(s->layerId, &depth))
        s->layerElement = g_ParticleLayerHooks.addElement(s->layerId, depth, system);
    if (s->layerElement < 0) s->layerElement = g_ParticleLayerHooks.addElement(-1, s->depth, system);
}

void FreeEmitters(ParticleSystem* s) {
    for (int32_t i = 0; i < s->emitterCount; ++i) Memory_Free(s->emitters[i]);
    Memory_Free(s->emitters);
    s->emitters = nullptr;
    s->emitterCount = s->emitterCapacity = 0;
}
}  // namespace

// ---------------------------------------------------------------- systems
ParticleSystem* Particle_GetSystem(int32_t system) {
    return system >= 0 && system < static_cast<int32_t>(s_Systems.size()) ? s_Systems[system] : nullptr;
}
bool Particle_SystemExists(int32_t system) { return Particle_GetSystem(system) != nullptr; }
int32_t Particle_SystemCount() { return static_cast<int32_t>(s_Systems.size()); }

int32_t Particle_SystemCreate(int32_t layer, bool persistent) {
    float layerDepth = 0;
    const bool onLayer = OnLayers() && layer != -1;
    if (onLayer && !(g_ParticleLayerHooks.layerDepth && g_ParticleLayerHooks.layerDepth(layer, &layerDepth)))
        return -1;
    int32_t slot = 0;
    while (slot < static_cast<int32_t>(s_Systems.size()) && s_Systems[slot]) ++slot;
    if (slot == static_cast<int32_t>(s_Systems.size())) s_Systems.push_back(nullptr);
    auto* s = static_cast<ParticleSystem*>(Memory_Alloc(sizeof(ParticleSystem), PARTICLE_FILE, __LINE__, true));
    s->layerElement = s->layerId = -1;
    s_Systems[slot] = s;
    Particle_SystemClear(slot);
    if (OnLayers() && g_ParticleLayerHooks.addElement) {
        s->layerElement = g_ParticleLayerHooks.addElement(onLayer ? layer : -1, onLayer ? layerDepth : 0.0f, slot);
        if (onLayer && s->layerElement < 0) {
            Memory_Free(s);
            s_Systems[slot] = nullptr;
            return -1;
        }
    }
    s->roomOwned = !persistent;
    if (onLayer) {
        s->layerId = layer;
        s->depth = layerDepth;
    }
    return slot;
}

void Particle_SystemClear(int32_t system) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    Particle_Clear(system);
    FreeEmitters(s);
    s->oldToNew = 1;
    s->depth = s->x = s->y = 0;
    s->autoUpdate = s->autoDraw = 1;
    if (OnLayers()) {
        RemoveElement(s);
        s->layerId = -1;
        s->roomOwned = 0;
    }
}

void Particle_SystemDestroy(int32_t system) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    Particle_SystemClear(system);
    RemoveElement(s);
    Memory_Free(s);
    s_Systems[system] = nullptr;
}

void Particle_SystemDrawOrder(int32_t system, bool oldToNew) {
    if (ParticleSystem* s = Particle_GetSystem(system)) s->oldToNew = oldToNew;
}

void Particle_SystemDepth(int32_t system, float depth) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    s->depth = depth;
    if (!OnLayers()) return;
    RemoveElement(s);
    s->layerId = -1;
    PlaceElement(system, s);
}

void Particle_SystemPosition(int32_t system, float x, float y) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    s->x = x;
    s->y = y;
}

void Particle_SystemAutoUpdate(int32_t system, bool on) {
    if (ParticleSystem* s = Particle_GetSystem(system)) s->autoUpdate = on;
}

void Particle_SystemAutoDraw(int32_t system, bool on) {
    if (ParticleSystem* s = Particle_GetSystem(system)) s->autoDraw = on;
}

void Particle_SystemLayer(int32_t system, int32_t layer) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s || !OnLayers()) return;
    RemoveElement(s);
    s->layerId = layer;
    PlaceElement(system, s);
}

int32_t Particle_SystemGetLayer(int32_t system) {
    const ParticleSystem* s = Particle_GetSystem(system);
    return s ? s->layerId : -1;
}

void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t count) {
    CreateParticles(system, x, y, type, count, nullptr);
}

void Particle_CreateColor(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t count) {
    CreateParticles(system, x, y, type, count, &colour);
}

void Particle_Clear(int32_t system) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    Memory_Free(s->particles);
    s->particles = nullptr;
    s->particleCount = s->particleCapacity = 0;
}

int32_t Particle_Count(int32_t system) {
    const ParticleSystem* s = Particle_GetSystem(system);
    return s ? s->particleCount : 0;
}

void Particle_SystemUpdate(int32_t system) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    UpdateLife(system, s);
    s = Particle_GetSystem(system);
    for (int32_t i = 0; i < s->particleCount; ++i)
        if (const ParticleType* t = Particle_GetType(s->particles[i].type)) Move(s->particles[i], *t);
    for (int32_t i = 0; i < s->particleCount; ++i)
        if (const ParticleType* t = Particle_GetType(s->particles[i].type)) Appear(s->particles[i], *t);
    for (int32_t e = 0; e < s->emitterCount; ++e) {
        const ParticleEmitter* em = s->emitters[e];
        if (em && em->exists && em->streamNumber != 0)
            Particle_EmitterBurst(system, e, em->particleType, em->streamNumber);
    }
}

// ---------------------------------------------------------------- emitters
int32_t Particle_EmitterCreate(int32_t system) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) return -1;
    int32_t e = 0;
    while (e < s->emitterCount && s->emitters[e]->exists == 1) ++e;
    if (e == s->emitterCount) {
        s->emitters = static_cast<ParticleEmitter**>(Memory_Realloc(
            s->emitters, static_cast<uint32_t>((e + 1) * sizeof(ParticleEmitter*)), PARTICLE_FILE, __LINE__));
        s->emitters[e] =
            static_cast<ParticleEmitter*>(Memory_Alloc(sizeof(ParticleEmitter), PARTICLE_FILE, __LINE__, true));
        s->emitterCount = s->emitterCapacity = e + 1;
    }
    s->emitters[e]->exists = 1;
    Particle_EmitterClear(system, e);
    return e;
}

void Particle_EmitterDestroy(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter)) e->exists = 0;
}

void Particle_EmitterDestroyAll(int32_t system) {
    if (ParticleSystem* s = Particle_GetSystem(system)) FreeEmitters(s);
}

bool Particle_EmitterExists(int32_t system, int32_t emitter) {
    return EmitterOf(Particle_GetSystem(system), emitter) != nullptr;
}

void Particle_EmitterClear(int32_t system, int32_t emitter) {
    ParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter);
    if (!e) return;
    e->streamNumber = e->particleType = 0;
    e->xmin = e->xmax = e->ymin = e->ymax = 0;
    e->shape = e->distribution = 0;
}

void Particle_EmitterRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                            int32_t shape, int32_t distribution) {
    ParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter);
    if (!e) return;
    e->xmin = xmin;
    e->xmax = xmax;
    e->ymin = ymin;
    e->ymax = ymax;
    e->shape = shape;
    e->distribution = distribution;
}

void Particle_EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* s = Particle_GetSystem(system);
    const ParticleEmitter* e = EmitterOf(s, emitter);
    if (!e) return;
    if (number < 0) {
        if (Particle_RandomIntBelow(number) != 0) return;
        number = 1;
    }
    const ParticleEmitter region = *e;
    if (!Reserve(s, std::min<int64_t>(number, PARTICLE_SYSTEM_LIMIT - s->particleCount))) return;
    const int32_t d = region.distribution;
    for (int32_t i = 0; i < number; ++i) {
        float u, v;
        for (;;) {
            u = Particle_RandomRange(0, 1, d);
            v = Particle_RandomRange(0, 1, d);
            if (d == 2 && region.shape != 3) {
                if (Particle_RandomReal(1) < 0.5)
                    u = static_cast<float>(Particle_RandomReal(1));
                else
                    v = static_cast<float>(Particle_RandomReal(1));
            }
            if (region.shape == 1 && !((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f)) continue;
            if (region.shape == 2 && !(std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f)) continue;
            break;
        }
        if (region.shape == 3) v = u;
        const int32_t before = Particle_Count(system);
        Particle_Create(system, region.xmin + (region.xmax - region.xmin) * u,
                        region.ymin + v * (region.ymax - region.ymin), type, 1);
        if (Particle_Count(system) == before) break;  // no such type, or the system is full
    }
}

void Particle_EmitterStream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* s = Particle_GetSystem(system);
    if (!s) {
        g_DebugConsole->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    if (emitter < 0 || emitter >= s->emitterCount) {
        g_DebugConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    s->emitters[emitter]->particleType = type;
    s->emitters[emitter]->streamNumber = number;
}

// ---------------------------------------------------------------- hooks
void Particle_UpdateAll() {
    for (int32_t i = 0; i < Particle_SystemCount(); ++i)
        if (const ParticleSystem* s = s_Systems[i]; s && s->autoUpdate) Particle_SystemUpdate(i);
}

float Particle_SystemsMaxDepth() { return Particle_SystemsDepthBelow(INFINITY); }

float Particle_SystemsDepthBelow(float depth) {
    float best = NO_DEPTH;
    for (const ParticleSystem* s : s_Systems)
        if (s && s->autoDraw && s->depth < depth && s->depth > best) best = s->depth;
    return best;
}

void Particle_DrawSystemsAtDepth(float depth) {
    for (int32_t i = 0; i < Particle_SystemCount(); ++i)
        if (const ParticleSystem* s = s_Systems[i]; s && s->autoDraw && std::fabs(s->depth - depth) < 0.01f)
            Particle_SystemDraw(i);
}

void Particle_DrawSystemIfAuto(int32_t system) {
    const ParticleSystem* s = Particle_GetSystem(system);
    if (s && s->autoDraw) Particle_SystemDraw(system);
}

void Particle_RoomStart() {
    for (int32_t i = 0; i < Particle_SystemCount(); ++i)
        if (ParticleSystem* s = s_Systems[i]; s && s->layerElement < 0) PlaceElement(i, s);
}

void Particle_RoomEnd() {
    for (int32_t i = 0; i < Particle_SystemCount(); ++i) {
        ParticleSystem* s = s_Systems[i];
        if (!s) continue;
        RemoveElement(s);
        if (s->roomOwned) Particle_SystemDestroy(i);
    }
}

void Particle_SystemsFreeAll() {
    for (int32_t i = 0; i < Particle_SystemCount(); ++i) Particle_SystemDestroy(i);
    std::vector<ParticleSystem*>().swap(s_Systems);
}

void Particle_FreeAll() {
    Particle_TypesFreeAll();
    Particle_SystemsFreeAll();
}

void Particle_Shutdown() {
    Particle_FreeAll();
    Particle_FreeShapeTextures();
}
