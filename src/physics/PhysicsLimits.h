// Sizes and limits of the physics area, with the counters that show what
// they govern.
#pragma once

#include <cstdint>

constexpr int32_t PHYSICS_CATEGORY_SLOTS = 32;      // collision categories a world hands out
constexpr int32_t PHYSICS_DEFAULT_ITERATIONS = 10;  // velocity and position iterations per update
constexpr int32_t CONTACT_STACK_START = 10;         // contact entries a world starts with
constexpr int32_t CONTACT_STACK_GROWTH = 10;        // entries added each time the stack is full
constexpr int32_t CONTACT_MANIFOLDS = 8;            // manifolds one fixture pair keeps in a game step
constexpr int32_t FIXTURE_TABLE_BUCKETS = 1024;     // the process-wide fixture descriptions
constexpr int32_t JOINT_TABLE_BUCKETS = 512;        // the process-wide joint records
constexpr int32_t BODY_FIXTURE_BUCKETS = 16;        // one physics object's fixtures by index
constexpr int32_t POLYGON_MAX_POINTS = 8;           // the library's polygon limit
constexpr int32_t CHAIN_START_CAPACITY = 8;         // points a new chain or polygon has room for

// Defaults of a world's particle settings (there is no particle solver:
// they are kept and reported, nothing reads them).
constexpr float PARTICLE_DEFAULT_RADIUS = 0.5f;  // metres
constexpr float PARTICLE_DEFAULT_DENSITY = 1.0f;
constexpr float PARTICLE_DEFAULT_DAMPING = 1.0f;
constexpr float PARTICLE_DEFAULT_GRAVITY_SCALE = 1.0f;

struct PhysicsCounters {
    uint64_t worldSteps;        // game steps simulated
    uint64_t worldUpdates;      // library steps inside them
    uint64_t contactsRecorded;  // manifolds pushed on contact stacks
    uint64_t collisionEvents;   // collision event pairs dispatched
    uint64_t filterRefreshes;   // fixtures whose category or mask words changed
    uint64_t refusedValues;     // values kept away from the library by its checks
};
extern PhysicsCounters g_PhysicsCounters;
