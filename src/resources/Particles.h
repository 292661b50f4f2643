// The particle engine: particle types say how particles look and behave
// over their life; particle systems hold live particles and emitters,
// update them once a step and draw them; emitters create particles inside a
// region, once (burst) or every step (stream). Types and systems live in two
// tables addressed by index; a freed slot is taken again by the next
// creation.
//
// A system keeps its particles as one array of records in creation order.
// An update ages them (dying ones and living ones may create more, which
// the same pass visits), moves them, recolours them, and then moves the
// living records down over the dead ones, so the order never changes.
//
// Every operation takes indices as scripts give them: a type or system that
// does not exist is ignored (the creation and stream messages excepted).
#pragma once

#include <cstdint>

// Built-in particle shapes.
enum ParticleShape : int32_t {
    PT_SHAPE_PIXEL,
    PT_SHAPE_DISK,
    PT_SHAPE_SQUARE,
    PT_SHAPE_LINE,
    PT_SHAPE_STAR,
    PT_SHAPE_CIRCLE,
    PT_SHAPE_RING,
    PT_SHAPE_SPHERE,
    PT_SHAPE_FLARE,
    PT_SHAPE_SPARK,
    PT_SHAPE_EXPLOSION,
    PT_SHAPE_CLOUD,
    PT_SHAPE_SMOKE,
    PT_SHAPE_SNOW,
    PT_SHAPE_COUNT
};

// The most records one system holds: creating beyond it creates nothing, so
// a huge count, or types whose deaths and steps create each other without
// end, cannot exhaust memory or keep one update running for ever.
constexpr int32_t PARTICLE_SYSTEM_LIMIT = 1 << 20;

struct ParticleType {
    int32_t sprite;
    uint8_t animate, stretch, randomImage;
    int32_t shape;
    float sizeMin, sizeMax, sizeIncr, sizeWiggle;
    float xscale, yscale;
    int32_t lifeMin, lifeMax;
    int32_t deathType, deathNumber;
    int32_t stepType, stepNumber;
    float speedMin, speedMax, speedIncr, speedWiggle;
    float dirMin, dirMax, dirIncr, dirWiggle;
    float gravityAmount, gravityDir;
    float orientMin, orientMax, orientIncr, orientWiggle;
    uint8_t orientRelative;
    int32_t colourMode;  // 0 one, 1 two, 2 three colours, 3 RGB, 4 HSV ranges, 5 mix
    int32_t colourValues[6];
    float alpha1, alpha2, alpha3;
    uint8_t additive;
};

struct Particle {  // 64 bytes
    uint8_t alive;
    int32_t type;
    int32_t age;
    int32_t lifetime;
    float x, y;  // relative to the system's position
    float xprevious, yprevious;
    float speed, direction, angle;
    uint32_t colour;  // 0x00BBGGRR
    float alpha;
    float size;
    int32_t startImage;
    int32_t seed;  // 0..99999, dephases the wiggles
};

struct ParticleEmitter {
    uint8_t exists;
    int32_t streamNumber;
    float xmin, xmax, ymin, ymax;
    int32_t distribution;  // 0 linear, 1 gaussian, 2 inverse gaussian
    int32_t shape;         // 0 rectangle, 1 ellipse, 2 diamond, 3 line
    int32_t particleType;
};

struct ParticleSystem {
    int32_t particleCapacity;
    Particle* particles;
    int32_t particleCount;
    int32_t emitterCount;
    ParticleEmitter** emitters;
    int32_t emitterCapacity;
    uint8_t oldToNew;
    float depth;
    float x, y;
    uint8_t autoUpdate;
    uint8_t autoDraw;
    int32_t layerElement;
    int32_t layerId;
    uint8_t roomOwned;
};

// The runtime's random generator (installed with the random built-ins, so
// that a seeded game draws the same particles every run).
struct ParticleRandomSource {
    double (*real)(double x);           // in [0, x)
    uint32_t (*intBelow)(int32_t n);  // in [0, |n|)
};
void Particle_SetRandomSource(const ParticleRandomSource& source);
double Particle_RandomReal(double x);
uint32_t Particle_RandomIntBelow(int32_t n);
// A random value in [min, max): distribution 1 gaussian, 2 inverse
// gaussian, else linear; min when max <= min.
float Particle_RandomRange(float min, float max, int32_t distribution);

// Types.
int32_t Particle_TypeCreate();
void Particle_TypeDestroy(int32_t type);
bool Particle_TypeExists(int32_t type);
void Particle_TypeClear(int32_t type);
ParticleType* Particle_GetType(int32_t type);  // null for a missing type
void Particle_TypeShape(int32_t type, int32_t shape);
void Particle_TypeSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random);
void Particle_TypeSize(int32_t type, float min, float max, float incr, float wiggle);
void Particle_TypeScale(int32_t type, float xscale, float yscale);
void Particle_TypeLife(int32_t type, int32_t min, int32_t max);
void Particle_TypeStep(int32_t type, int32_t number, int32_t stepType);
void Particle_TypeDeath(int32_t type, int32_t number, int32_t deathType);
void Particle_TypeSpeed(int32_t type, float min, float max, float incr, float wiggle);
void Particle_TypeDirection(int32_t type, float min, float max, float incr, float wiggle);
void Particle_TypeOrientation(int32_t type, float min, float max, float incr, float wiggle, bool relative);
void Particle_TypeGravity(int32_t type, float amount, float direction);
void Particle_TypeColor1(int32_t type, int32_t c1);
void Particle_TypeColor2(int32_t type, int32_t c1, int32_t c2);
void Particle_TypeColor3(int32_t type, int32_t c1, int32_t c2, int32_t c3);
void Particle_TypeColorRGB(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                           int32_t bmax);
void Particle_TypeColorHSV(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                           int32_t vmax);
void Particle_TypeColorMix(int32_t type, int32_t c1, int32_t c2);
void Particle_TypeAlpha1(int32_t type, float a);
void Particle_TypeAlpha2(int32_t type, float a1, float a2);
void Particle_TypeAlpha3(int32_t type, float a1, float a2, float a3);
void Particle_TypeBlend(int32_t type, bool additive);
void Particle_TypesFreeAll();
int32_t Particle_TypeCount();

// Systems. `layer` -1 puts a version-2 project's system on a layer element
// of the current room at depth 0.
int32_t Particle_SystemCreate(int32_t layer, bool persistent);
void Particle_SystemDestroy(int32_t system);
bool Particle_SystemExists(int32_t system);
void Particle_SystemClear(int32_t system);
ParticleSystem* Particle_GetSystem(int32_t system);  // null for a missing system
void Particle_SystemDrawOrder(int32_t system, bool oldToNew);
void Particle_SystemDepth(int32_t system, float depth);
void Particle_SystemPosition(int32_t system, float x, float y);
void Particle_SystemAutoUpdate(int32_t system, bool on);
void Particle_SystemAutoDraw(int32_t system, bool on);
void Particle_SystemLayer(int32_t system, int32_t layer);
int32_t Particle_SystemGetLayer(int32_t system);
void Particle_SystemUpdate(int32_t system);
void Particle_SystemDraw(int32_t system);
void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t count);
void Particle_CreateColor(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t count);
void Particle_Clear(int32_t system);
int32_t Particle_Count(int32_t system);
int32_t Particle_SystemCount();

// Emitters.
int32_t Particle_EmitterCreate(int32_t system);
void Particle_EmitterDestroy(int32_t system, int32_t emitter);
void Particle_EmitterDestroyAll(int32_t system);
bool Particle_EmitterExists(int32_t system, int32_t emitter);
void Particle_EmitterClear(int32_t system, int32_t emitter);
void Particle_EmitterRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                            int32_t shape, int32_t distribution);
void Particle_EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number);
void Particle_EmitterStream(int32_t system, int32_t emitter, int32_t type, int32_t number);

// The runtime's hooks: the step's update of automatic systems, the depth
// walk of rooms without layers, layer elements, room changes, start-up and
// the end of the game.
void Particle_UpdateAll();
float Particle_SystemsMaxDepth();
float Particle_SystemsDepthBelow(float depth);
void Particle_DrawSystemsAtDepth(float depth);
void Particle_DrawSystemIfAuto(int32_t system);
void Particle_RoomStart();
void Particle_RoomEnd();
// The shape images: a data file's named texture-page items ("pt_shape_disk"
// and so on among its embedded images) when it has them, else textures the
// runtime draws for itself on first use.
void Particle_InitShapeEntries();
void Particle_FreeShapeTextures();
void Particle_SystemsFreeAll();
void Particle_FreeAll();
void Particle_Shutdown();

// What the systems ask of the layers of version-2 rooms (the layer area
// installs them; without them no system is on a layer).
struct ParticleLayerHooks {
    // A new particle-system element bound to `system` on `layer` of the
    // current room, or at `depth` when layer is -1; the element's id, -1.
    int32_t (*addElement)(int32_t layer, float depth, int32_t system);
    void (*removeElement)(int32_t element);
    // The depth of a layer of the room layer functions act on; false when
    // there is no such layer (or it is not in the current room).
    bool (*layerDepth)(int32_t layer, float* depth);
    // The id of the layer with this name in that room; -1.
    int32_t (*layerFind)(const char* name);
};
extern ParticleLayerHooks g_ParticleLayerHooks;
