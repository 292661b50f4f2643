// Particle types and the random values particles are made with.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "resources/ParticleEffects.h"
#include "resources/Particles.h"

namespace {
std::vector<std::unique_ptr<ParticleType>> s_Types;

// Until the random built-ins install the runtime's generator: a fixed
// sequence, so that nothing depends on the time.
uint32_t s_FallbackState = 0x2545F491u;
uint32_t FallbackNext() {
    s_FallbackState ^= s_FallbackState << 13;
    s_FallbackState ^= s_FallbackState >> 17;
    s_FallbackState ^= s_FallbackState << 5;
    return s_FallbackState;
}
double FallbackReal(double x) { return FallbackNext() / 4294967296.0 * x; }
uint32_t FallbackIntBelow(int32_t n) {
    const uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return m ? FallbackNext() % m : 0;
}
ParticleRandomSource s_Random = {FallbackReal, FallbackIntBelow};

constexpr float SIXTH = 0.1666666716337204f;
}  // namespace

void Particle_SetRandomSource(const ParticleRandomSource& source) {
    s_Random = source.real && source.intBelow ? source : ParticleRandomSource{FallbackReal, FallbackIntBelow};
}
double Particle_RandomReal(double x) { return s_Random.real(x); }
uint32_t Particle_RandomIntBelow(int32_t n) { return n ? s_Random.intBelow(n) : 0; }

float Particle_RandomRange(float min, float max, int32_t distribution) {
    const float d = max - min;
    if (!(d > 0)) return min;
    if (distribution == 1 || distribution == 2) {
        float x;
        do x = static_cast<float>((Particle_RandomReal(1) - 0.5) * 6);
        while (!(Particle_RandomReal(1) < std::exp(-x * x / 2)));
        if (distribution == 1) return static_cast<float>(min + (x + 3) * SIXTH * d);
        if (x < 0) x += 6;
        return static_cast<float>(min + x * SIXTH * d);
    }
    return static_cast<float>(min + Particle_RandomReal(1) * d);
}

// ------------------------------------------------------------------ types
ParticleType* Particle_GetType(int32_t type) {
    return type >= 0 && type < static_cast<int32_t>(s_Types.size()) ? s_Types[type].get() : nullptr;
}
bool Particle_TypeExists(int32_t type) { return Particle_GetType(type) != nullptr; }
int32_t Particle_TypeCount() { return static_cast<int32_t>(s_Types.size()); }

void Particle_TypeClear(int32_t type) {
    ParticleType* t = Particle_GetType(type);
    if (!t) return;
    t->sprite = -1;
    t->animate = 1;
    t->stretch = 0;
    t->randomImage = 0;
    t->shape = PT_SHAPE_PIXEL;
    t->sizeMin = t->sizeMax = 1;
    t->sizeIncr = t->sizeWiggle = 0;
    t->xscale = t->yscale = 1;
    t->lifeMin = t->lifeMax = 100;
    t->deathType = t->deathNumber = 0;
    t->stepType = t->stepNumber = 0;
    t->speedMin = t->speedMax = t->speedIncr = t->speedWiggle = 0;
    t->dirMin = t->dirMax = t->dirIncr = t->dirWiggle = 0;
    t->gravityAmount = 0;
    t->gravityDir = 270;
    t->orientMin = t->orientMax = t->orientIncr = t->orientWiggle = 0;
    t->orientRelative = 0;
    t->colourMode = 0;
    t->colourValues[0] = t->colourValues[1] = t->colourValues[2] = 0xFFFFFF;
    t->alpha1 = t->alpha2 = t->alpha3 = 1;
}

int32_t Particle_TypeCreate() {
    int32_t slot = 0;
    while (slot < static_cast<int32_t>(s_Types.size()) && s_Types[slot]) ++slot;
    if (slot == static_cast<int32_t>(s_Types.size())) s_Types.emplace_back();
    s_Types[slot] = std::make_unique<ParticleType>();
    std::memset(s_Types[slot].get(), 0, sizeof(ParticleType));
    Particle_TypeClear(slot);
    return slot;
}

void Particle_TypeDestroy(int32_t type) {
    if (!Particle_TypeExists(type)) return;
    Particle_TypeClear(type);
    s_Types[type].reset();
}

void Particle_TypesFreeAll() {
    std::vector<std::unique_ptr<ParticleType>>().swap(s_Types);
    Effect_TypesFreed();
}

// Each setter stores its arguments as given.
#define WITH_TYPE(body)                                  \
    ParticleType* t = Particle_GetType(type);            \
    if (!t) return;                                      \
    body

void Particle_TypeShape(int32_t type, int32_t shape) { WITH_TYPE(t->shape = shape; t->sprite = -1;) }

void Particle_TypeSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random) {
    WITH_TYPE(t->sprite = sprite; t->animate = animate; t->stretch = stretch; t->randomImage = random;)
}

void Particle_TypeSize(int32_t type, float min, float max, float incr, float wiggle) {
    WITH_TYPE(t->sizeMin = min; t->sizeMax = max; t->sizeIncr = incr; t->sizeWiggle = wiggle;)
}

void Particle_TypeScale(int32_t type, float xscale, float yscale) {
    WITH_TYPE(t->xscale = xscale; t->yscale = yscale;)
}

void Particle_TypeLife(int32_t type, int32_t min, int32_t max) { WITH_TYPE(t->lifeMin = min; t->lifeMax = max;) }

void Particle_TypeStep(int32_t type, int32_t number, int32_t stepType) {
    WITH_TYPE(t->stepNumber = number; t->stepType = stepType;)
}

void Particle_TypeDeath(int32_t type, int32_t number, int32_t deathType) {
    WITH_TYPE(t->deathNumber = number; t->deathType = deathType;)
}

void Particle_TypeSpeed(int32_t type, float min, float max, float incr, float wiggle) {
    WITH_TYPE(t->speedMin = min; t->speedMax = max; t->speedIncr = incr; t->speedWiggle = wiggle;)
}

void Particle_TypeDirection(int32_t type, float min, float max, float incr, float wiggle) {
    WITH_TYPE(t->dirMin = min; t->dirMax = max; t->dirIncr = incr; t->dirWiggle = wiggle;)
}

void Particle_TypeOrientation(int32_t type, float min, float max, float incr, float wiggle, bool relative) {
    WITH_TYPE(t->orientMin = min; t->orientMax = max; t->orientIncr = incr; t->orientWiggle = wiggle;
              t->orientRelative = relative;)
}

void Particle_TypeGravity(int32_t type, float amount, float direction) {
    WITH_TYPE(t->gravityAmount = amount; t->gravityDir = direction;)
}

void Particle_TypeColor1(int32_t type, int32_t c1) { WITH_TYPE(t->colourMode = 0; t->colourValues[0] = c1;) }

void Particle_TypeColor2(int32_t type, int32_t c1, int32_t c2) {
    WITH_TYPE(t->colourMode = 1; t->colourValues[0] = c1; t->colourValues[1] = c2;)
}

void Particle_TypeColor3(int32_t type, int32_t c1, int32_t c2, int32_t c3) {
    WITH_TYPE(t->colourMode = 2; t->colourValues[0] = c1; t->colourValues[1] = c2; t->colourValues[2] = c3;)
}

namespace {
void SetRanges(ParticleType* t, int32_t mode, const int32_t (&v)[6]) {
    t->colourMode = mode;
    std::memcpy(t->colourValues, v, sizeof v);
}
}  // namespace

void Particle_TypeColorRGB(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                           int32_t bmax) {
    WITH_TYPE(SetRanges(t, 3, {rmin, rmax, gmin, gmax, bmin, bmax});)
}

void Particle_TypeColorHSV(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                           int32_t vmax) {
    WITH_TYPE(SetRanges(t, 4, {hmin, hmax, smin, smax, vmin, vmax});)
}

void Particle_TypeColorMix(int32_t type, int32_t c1, int32_t c2) {
    WITH_TYPE(t->colourMode = 5; t->colourValues[0] = c1; t->colourValues[1] = c2;)
}

void Particle_TypeAlpha1(int32_t type, float a) { WITH_TYPE(t->alpha1 = t->alpha2 = t->alpha3 = a;) }

void Particle_TypeAlpha2(int32_t type, float a1, float a2) {
    WITH_TYPE(t->alpha1 = a1; t->alpha2 = (a1 + a2) / 2; t->alpha3 = a2;)
}

void Particle_TypeAlpha3(int32_t type, float a1, float a2, float a3) {
    WITH_TYPE(t->alpha1 = a1; t->alpha2 = a2; t->alpha3 = a3;)
}

void Particle_TypeBlend(int32_t type, bool additive) { WITH_TYPE(t->additive = additive;) }
#undef WITH_TYPE
