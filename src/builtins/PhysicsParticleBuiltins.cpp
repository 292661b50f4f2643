// The particle built-ins of the physics world.
//
// The liquid-particle solver belongs to an extension of the physics library
// that this system does not have, so a world never holds a particle: the
// built-ins check and read their arguments as always, creation is refused
// (-1, as when the particle maximum is reached), counts and exports find no
// particle, and drawing draws none. Groups, their ids, flags and
// transforms, the group definition and the particle settings are kept and
// answered.
#include <cstdio>
#include <string>

#include "buffers/BufferTable.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/PhysicsFamily.h"
#include "core/DsList.h"
#include "core/DsTables.h"
#include "physics/PhysicsWorld.h"
#include "resources/SpriteTable.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
constexpr double DEGREES_PER_RADIAN = 180.0 / PI_SINGLE;

// The current room's world; none reports "<name>() The current room ...".
CPhysicsWorld* World(const char* name) {
    CPhysicsWorld* w = PhysicsWorld_Current();
    if (!w) {
        const std::string message = std::string(name) + "() " + PHYSICS_NO_WORLD;
        Vm_ReportError(message.c_str(), false);
    }
    return w;
}

// A built-in with a result starts it at -1, which a failed check keeps.
CPhysicsWorld* WorldWithResult(RValue* result, const char* name) {
    Result_Real(result, -1);
    return World(name);
}

// ---------------------------------------------------------------- particles
void F_PhysicsParticleCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = WorldWithResult(result, "physics_particle_create");
    if (!w) return;
    const uint32_t flags = ArgUInt(args, argc, 0);
    const float x = ArgFloat(args, argc, 1), y = ArgFloat(args, argc, 2);
    const float vx = ArgFloat(args, argc, 3), vy = ArgFloat(args, argc, 4);
    const int32_t colour = ArgInt(args, argc, 5);
    const float alpha = ArgFloat(args, argc, 6);
    const int32_t category = ArgInt(args, argc, 7);
    Result_Real(result, w->CreateParticle(flags, x, y, vx, vy, colour, alpha, category));
}

// The built-ins that act on particles find none to act on; they check and
// read their arguments like the others.
template <int Ints, int UInts, int Floats>
void ReadArguments(int32_t argc, RValue* args) {
    int32_t i = 0;
    for (int k = 0; k < Ints; ++k) ArgInt(args, argc, i++);
    for (int k = 0; k < UInts; ++k) ArgUInt(args, argc, i++);
    for (int k = 0; k < Floats; ++k) ArgFloat(args, argc, i++);
}

void F_PhysicsParticleDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (World("physics_particle_delete")) ReadArguments<1, 0, 0>(argc, args);
}
void F_PhysicsParticleDeleteRegionCircle(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (World("physics_particle_delete_region_circle")) ReadArguments<0, 0, 3>(argc, args);
}
void F_PhysicsParticleDeleteRegionBox(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (World("physics_particle_delete_region_box")) ReadArguments<0, 0, 4>(argc, args);
}
void F_PhysicsParticleSetFlags(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (World("physics_particle_set_flags")) ReadArguments<1, 1, 0>(argc, args);
}
void F_PhysicsParticleSetCategoryFlags(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (World("physics_particle_set_category_flags")) ReadArguments<1, 1, 0>(argc, args);
}

// The list holds x0, y0, x1, y1 ... in room units: a region with no
// particle in it.
void F_PhysicsParticleDeleteRegionPoly(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!World("physics_particle_delete_region_poly")) return;
    CDS_List* list = DS_ListAt(ArgInt(args, argc, 0));
    if (!list) return Vm_ReportError("Data structure with index does not exist.", false);
}

void F_PhysicsParticleCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    if (CPhysicsWorld* w = WorldWithResult(result, "physics_particle_count"))
        Result_Real(result, w->ParticleCount());
}

// The exports: the buffer must exist; the selected fields of no particle
// are written, and the result stays -1.
template <int LeadingInts>
void ParticleExport(RValue* result, const char* name, int32_t argc, RValue* args) {
    if (!WorldWithResult(result, name)) return;
    const int32_t bufferArg = LeadingInts;
    if (!Buffer_Get(ArgInt(args, argc, bufferArg))) return Vm_ReportError("Illegal Buffer Index", false);
    ArgUInt(args, argc, bufferArg + 1);
    if (LeadingInts > 0) ArgInt(args, argc, 0);
}
void F_PhysicsParticleGetData(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ParticleExport<0>(result, "physics_particle_data", argc, args);
}
void F_PhysicsParticleGetDataParticle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ParticleExport<1>(result, "physics_particle_get_data_particle", argc, args);
}
void F_PhysicsParticleGroupGetData(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ParticleExport<1>(result, "physics_particle_group_get_data", argc, args);
}

void F_PhysicsParticleDraw(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!World("physics_particles_draw")) return;
    if (!Sprite_GetByIndex(ArgInt(args, argc, 2))) return;
    ArgUInt(args, argc, 0);
    ArgInt(args, argc, 1);
    ArgInt(args, argc, 3);
}
void F_PhysicsParticleDrawExt(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!World("physics_particles_draw")) return;
    if (!Sprite_GetByIndex(ArgInt(args, argc, 2))) return;
    ArgUInt(args, argc, 0);
    ArgInt(args, argc, 1);
    ArgInt(args, argc, 3);
    for (int32_t i = 4; i < 7; ++i) ArgFloat(args, argc, i);
    ArgInt(args, argc, 7);
    ArgFloat(args, argc, 8);
}

// ------------------------------------------------------------------ groups
void F_PhysicsParticleGroupBegin(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = World("physics_particle_group_begin");
    if (!w) return;
    const uint32_t flags = ArgUInt(args, argc, 0), groupFlags = ArgUInt(args, argc, 1);
    const float x = ArgFloat(args, argc, 2), y = ArgFloat(args, argc, 3), angle = ArgFloat(args, argc, 4);
    const float vx = ArgFloat(args, argc, 5), vy = ArgFloat(args, argc, 6), spin = ArgFloat(args, argc, 7);
    const int32_t colour = ArgInt(args, argc, 8);
    const float alpha = ArgFloat(args, argc, 9), strength = ArgFloat(args, argc, 10);
    const int32_t category = ArgInt(args, argc, 11);
    w->BeginParticleGroup(flags, groupFlags, x, y, angle, vx, vy, spin, colour, alpha, strength, category);
}

void F_PhysicsParticleGroupCircle(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = World("physics_particle_group_circle"))
        w->SetParticleGroupCircle(ArgFloat(args, argc, 0));
}
void F_PhysicsParticleGroupBox(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = World("physics_particle_group_box"))
        w->SetParticleGroupBox(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}
void F_PhysicsParticleGroupPolygon(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    if (CPhysicsWorld* w = World("physics_particle_group_polygon")) w->SetParticleGroupPolygon();
}
void F_PhysicsParticleGroupAddPoint(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = World("physics_particle_group_add_point"))
        w->AddParticleGroupPoint(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}
void F_PhysicsParticleGroupEnd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    if (CPhysicsWorld* w = WorldWithResult(result, "physics_particle_group_end"))
        Result_Real(result, w->EndParticleGroup());
}
void F_PhysicsParticleGroupJoin(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = World("physics_particle_group_join"))
        w->JoinParticleGroups(ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}
void F_PhysicsParticleGroupDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CPhysicsWorld* w = World("physics_particle_group_delete"))
        w->DeleteParticleGroup(ArgInt(args, argc, 0));
}
void F_PhysicsParticleSetGroupFlags(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CPhysicsWorld* w = World("physics_particle_set_group_flags");
    if (!w) return;
    CParticleGroup* g = w->ParticleGroup(ArgInt(args, argc, 0));
    const uint32_t flags = ArgUInt(args, argc, 1);
    if (g) g->groupFlags = flags;
}

// The group queries: 0 for an id that names no group. With no particles a
// group has no mass, inertia or motion and its centre of mass is the origin;
// its transform is the one its definition gave it.
enum GroupQuery {
    G_FLAGS,
    G_COUNT,
    G_MASS,
    G_INERTIA,
    G_CENTRE_X,
    G_CENTRE_Y,
    G_VEL_X,
    G_VEL_Y,
    G_ANG_VEL,
    G_X,
    G_Y,
    G_ANGLE
};
template <GroupQuery What>
void F_PhysicsParticleGroupQuery(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    static constexpr const char* NAMES[] = {
        "physics_particle_get_group_flags",    "physics_particle_group_count",
        "physics_particle_group_get_mass",     "physics_particle_group_get_inertia",
        "physics_particle_group_get_centre_x", "physics_particle_group_get_centre_y",
        "physics_particle_group_get_vel_x",    "physics_particle_group_get_vel_y",
        "physics_particle_group_get_ang_vel",  "physics_particle_group_get_x",
        "physics_particle_group_get_y",        "physics_particle_group_get_angle"};
    CPhysicsWorld* w = WorldWithResult(result, NAMES[What]);
    if (!w) return;
    const CParticleGroup* g = w->ParticleGroup(ArgInt(args, argc, 0));
    double v = 0;
    if (g) {
        switch (What) {
            case G_FLAGS:
                v = static_cast<int32_t>(g->groupFlags);
                break;
            case G_X:
                v = g->position.x / w->pixelToMetreScale;
                break;
            case G_Y:
                v = g->position.y / w->pixelToMetreScale;
                break;
            case G_ANGLE:
                v = static_cast<float>(g->angle * DEGREES_PER_RADIAN);
                break;
            default:
                break;
        }
    }
    Result_Real(result, v);
}

// ---------------------------------------------------------------- settings
enum ParticleSetting { S_MAX_COUNT, S_RADIUS, S_DENSITY, S_DAMPING, S_GRAVITY_SCALE };

template <ParticleSetting What>
void F_PhysicsParticleGet(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    static constexpr const char* NAMES[] = {"physics_particle_max_count", "physics_particle_radius",
                                            "physics_particle_density", "physics_particle_damping",
                                            "physics_particle_gravity_scale"};
    CPhysicsWorld* w = WorldWithResult(result, NAMES[What]);
    if (!w) return;
    switch (What) {
        case S_MAX_COUNT:
            Result_Real(result, w->particleMaxCount);
            break;
        case S_RADIUS:
            Result_Real(result, static_cast<float>(w->particleRadius / w->pixelToMetreScale));
            break;
        case S_DENSITY:
            Result_Real(result, w->particleDensity);
            break;
        case S_DAMPING:
            Result_Real(result, w->particleDamping);
            break;
        case S_GRAVITY_SCALE:
            Result_Real(result, w->particleGravityScale);
            break;
    }
}

template <ParticleSetting What>
void F_PhysicsParticleSet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The density setter reports under the radius setter's name.
    static constexpr const char* NAMES[] = {"physics_particle_set_max_count", "physics_particle_set_radius",
                                            "physics_particle_set_radius", "physics_particle_set_damping",
                                            "physics_particle_set_gravity_scale"};
    CPhysicsWorld* w = World(NAMES[What]);
    if (!w) return;
    switch (What) {
        case S_MAX_COUNT:
            w->particleMaxCount = ArgInt(args, argc, 0);
            break;
        case S_RADIUS:
            w->particleRadius = static_cast<float>(double(ArgFloat(args, argc, 0)) * w->pixelToMetreScale);
            break;
        case S_DENSITY:
            w->particleDensity = ArgFloat(args, argc, 0);
            break;
        case S_DAMPING:
            w->particleDamping = ArgFloat(args, argc, 0);
            break;
        case S_GRAVITY_SCALE:
            w->particleGravityScale = ArgFloat(args, argc, 0);
            break;
    }
}
}  // namespace

void PhysicsParticleBuiltins_Register() {
    Builtin_AddFunction("physics_particle_create", F_PhysicsParticleCreate, 8, 1);
    Builtin_AddFunction("physics_particle_delete", F_PhysicsParticleDelete, 1, 1);
    Builtin_AddFunction("physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3, 0);
    Builtin_AddFunction("physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4, 0);
    Builtin_AddFunction("physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1, 0);
    Builtin_AddFunction("physics_particle_set_flags", F_PhysicsParticleSetFlags, 2, 0);
    Builtin_AddFunction("physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2, 0);
    Builtin_AddFunction("physics_particle_draw", F_PhysicsParticleDraw, 4, 1);
    Builtin_AddFunction("physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9, 1);
    Builtin_AddFunction("physics_particle_count", F_PhysicsParticleCount, 0, 1);
    Builtin_AddFunction("physics_particle_get_data", F_PhysicsParticleGetData, 2, 1);
    Builtin_AddFunction("physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 3, 1);
    Builtin_AddFunction("physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12, 1);
    Builtin_AddFunction("physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2, 1);
    Builtin_AddFunction("physics_particle_group_box", F_PhysicsParticleGroupBox, 3, 1);
    Builtin_AddFunction("physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1, 1);
    Builtin_AddFunction("physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3, 1);
    Builtin_AddFunction("physics_particle_group_end", F_PhysicsParticleGroupEnd, 0, 1);
    Builtin_AddFunction("physics_particle_group_join", F_PhysicsParticleGroupJoin, 2, 1);
    Builtin_AddFunction("physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1, 1);
    Builtin_AddFunction("physics_particle_group_count", F_PhysicsParticleGroupQuery<G_COUNT>, 1, 1);
    Builtin_AddFunction("physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3, 1);
    Builtin_AddFunction("physics_particle_group_get_mass", F_PhysicsParticleGroupQuery<G_MASS>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_inertia", F_PhysicsParticleGroupQuery<G_INERTIA>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_centre_x", F_PhysicsParticleGroupQuery<G_CENTRE_X>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_centre_y", F_PhysicsParticleGroupQuery<G_CENTRE_Y>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_vel_x", F_PhysicsParticleGroupQuery<G_VEL_X>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_vel_y", F_PhysicsParticleGroupQuery<G_VEL_Y>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_ang_vel", F_PhysicsParticleGroupQuery<G_ANG_VEL>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_x", F_PhysicsParticleGroupQuery<G_X>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_y", F_PhysicsParticleGroupQuery<G_Y>, 1, 0);
    Builtin_AddFunction("physics_particle_group_get_angle", F_PhysicsParticleGroupQuery<G_ANGLE>, 1, 0);
    Builtin_AddFunction("physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2, 0);
    Builtin_AddFunction("physics_particle_get_group_flags", F_PhysicsParticleGroupQuery<G_FLAGS>, 1, 0);
    Builtin_AddFunction("physics_particle_get_max_count", F_PhysicsParticleGet<S_MAX_COUNT>, 0, 0);
    Builtin_AddFunction("physics_particle_get_radius", F_PhysicsParticleGet<S_RADIUS>, 0, 0);
    Builtin_AddFunction("physics_particle_get_density", F_PhysicsParticleGet<S_DENSITY>, 0, 0);
    Builtin_AddFunction("physics_particle_get_damping", F_PhysicsParticleGet<S_DAMPING>, 0, 0);
    Builtin_AddFunction("physics_particle_get_gravity_scale", F_PhysicsParticleGet<S_GRAVITY_SCALE>, 0, 0);
    Builtin_AddFunction("physics_particle_set_max_count", F_PhysicsParticleSet<S_MAX_COUNT>, 1, 0);
    Builtin_AddFunction("physics_particle_set_radius", F_PhysicsParticleSet<S_RADIUS>, 1, 0);
    Builtin_AddFunction("physics_particle_set_density", F_PhysicsParticleSet<S_DENSITY>, 1, 0);
    Builtin_AddFunction("physics_particle_set_damping", F_PhysicsParticleSet<S_DAMPING>, 1, 0);
    Builtin_AddFunction("physics_particle_set_gravity_scale", F_PhysicsParticleSet<S_GRAVITY_SCALE>, 1, 0);
}
