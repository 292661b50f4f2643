// The built-in instance variables: position and motion, identity, flags and
// alarms, sprite and image, paths and timelines, the layer, the physics body
// and a few global values registered in this group.
//
// Getters read the instance's fields directly; float fields read widened to
// a real and are written narrowed to a float. Setters that move, scale or
// rotate go through the instance's setters, which skip unchanged values.
#include <cmath>
#include <cstdint>

#include "core/Error.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinVariable.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;

double Real(RValue* v) { return Value_ToReal(v); }

void OutReal(RValue* out, double d) {
    out->real = d;
    out->kind = VALUE_REAL;
}

float Float(RValue* v) { return static_cast<float>(Real(v)); }

// The real narrowed to a float, then rounded half to even.
int32_t FloatInteger(RValue* v) { return Variable_RoundToInt(static_cast<double>(Float(v))); }
bool Flag(RValue* v) { return FloatInteger(v) != 0; }

int32_t AlarmIndex(int32_t index) { return index >= 0 && index < INSTANCE_ALARM_COUNT ? index : 0; }

uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

// ---------------------------------------------------------------- fields by member
template <float CInstance::*F>
bool GetFloat(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->*F);
    return true;
}
template <float CInstance::*F>
bool SetFloat(CInstance* inst, int32_t, RValue* value) {
    inst->*F = Float(value);
    return true;
}
template <uint8_t CInstance::*F>
bool GetByte(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->*F ? 1 : 0);
    return true;
}
template <uint8_t CInstance::*F>
bool SetFlag(CInstance* inst, int32_t, RValue* value) {
    inst->*F = Flag(value) ? 1 : 0;
    return true;
}
template <uint8_t CInstance::*F>
bool SetTruth(CInstance* inst, int32_t, RValue* value) {
    inst->*F = Variable_Truth(Real(value)) ? 1 : 0;
    return true;
}
template <int32_t CInstance::*F>
bool GetInt(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->*F);
    return true;
}
template <int32_t CInstance::*F>
bool SetFloatInteger(CInstance* inst, int32_t, RValue* value) {
    inst->*F = FloatInteger(value);
    return true;
}
template <void (CInstance::*Set)(float)>
bool SetThrough(CInstance* inst, int32_t, RValue* value) {
    (inst->*Set)(Float(value));
    return true;
}

// ---------------------------------------------------------------- position and identity
bool SV_X(CInstance* inst, int32_t, RValue* value) {
    inst->SetPosition(Float(value), inst->y);
    return true;
}
bool SV_Y(CInstance* inst, int32_t, RValue* value) {
    inst->SetPosition(inst->x, Float(value));
    return true;
}
bool GV_ObjectIndex(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->objectIndex);
    return true;
}
bool GV_Id(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->id);
    return true;
}
bool GV_Alarm(CInstance* inst, int32_t index, RValue* out) {
    OutReal(out, inst->GetAlarm(AlarmIndex(index)));
    return true;
}
bool SV_Alarm(CInstance* inst, int32_t index, RValue* value) {
    inst->SetAlarm(AlarmIndex(index), FloatInteger(value));
    return true;
}
bool SV_Depth(CInstance* inst, int32_t, RValue* value) {
    const float d = Float(value);
    if (d == inst->depth) return true;
    inst->depth = d;
    if (inst->onLayer && g_CurrentRoom && g_RunnerServices.layerRefileByDepth)
        g_RunnerServices.layerRefileByDepth(g_CurrentRoom, inst);
    InstanceArray_AddUnique(&g_DepthChangeArray, inst);
    return true;
}

// ---------------------------------------------------------------- bounding box, sprite, image
template <int32_t CInstance::*Edge>
bool GetBoundingEdge(CInstance* inst, int32_t, RValue* out) {
    if (inst->bboxDirty) inst->ComputeBoundingBox(true);
    OutReal(out, inst->*Edge);
    return true;
}
bool SV_SpriteIndex(CInstance* inst, int32_t, RValue* value) {
    inst->SetSpriteIndex(Value_ToInt32(value));
    return true;
}
bool GV_ImageSingle(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->imageSpeed != 0 ? -1.0 : inst->imageIndex);
    return true;
}
bool SV_ImageSingle(CInstance* inst, int32_t, RValue* value) {
    const double d = Real(value);
    if (d < 0) {
        inst->imageSpeed = 1;
    } else {
        inst->imageIndex = static_cast<float>(d);
        inst->imageSpeed = 0;
    }
    return true;
}
bool GV_ImageNumber(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, inst->GetImageNumber());
    return true;
}
template <int Which>  // 0 width, 1 height, 2 x offset, 3 y offset
bool GetSpriteExtent(CInstance* inst, int32_t, RValue* out) {
    SpriteInfo info{};
    double v = 0;
    if (g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(inst->spriteIndex, &info)) {
        const double size = Which == 0 ? info.width : Which == 1 ? info.height : Which == 2 ? info.xOrigin : info.yOrigin;
        v = size * ((Which & 1) == 0 ? inst->imageXScale : inst->imageYScale);
    }
    OutReal(out, v);
    return true;
}
bool GV_ImageBlend(CInstance* inst, int32_t, RValue* out) {
    OutReal(out, SwapRedBlue(inst->imageBlend));
    return true;
}
bool SV_ImageBlend(CInstance* inst, int32_t, RValue* value) {
    const double d = std::trunc(Real(value));
    const int64_t n = d >= -9.2233720368547758e18 && d < 9.2233720368547758e18 ? static_cast<int64_t>(d) : 0;
    inst->imageBlend = SwapRedBlue(static_cast<uint32_t>(n));
    return true;
}
bool SV_MaskIndex(CInstance* inst, int32_t, RValue* value) {
    inst->SetMaskIndex(FloatInteger(value));
    return true;
}

// ---------------------------------------------------------------- global state in this group
bool GV_AsyncLoad(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.asyncLoad);
    return true;
}
bool GV_EventData(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.eventData);
    return true;
}
bool GV_DisplayAa(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GraphicsServices.multisampleLevels ? g_GraphicsServices.multisampleLevels() : 0);
    return true;
}
bool GV_DeltaTime(CInstance*, int32_t, RValue* out) {
    OutReal(out, static_cast<double>(g_RunState.deltaTime));
    return true;
}
bool GV_WebglEnabled(CInstance*, int32_t, RValue* out) {
    OutReal(out, 1);
    return true;
}

// ---------------------------------------------------------------- layer
bool GV_Layer(CInstance* inst, int32_t, RValue* out) {
    int32_t id = -1;
    if (inst->onLayer && g_CurrentRoom && g_RunnerServices.layerKind &&
        g_RunnerServices.layerKind(g_CurrentRoom, inst->layerId) == 2)
        id = inst->layerId;
    OutReal(out, id);
    return true;
}
bool SV_Layer(CInstance* inst, int32_t, RValue* value) {
    if (g_CurrentRoom && g_RunnerServices.layerRemoveInstance)
        g_RunnerServices.layerRemoveInstance(g_CurrentRoom, inst);
    inst->layerId = static_cast<int32_t>(std::trunc(Real(value)));
    if (g_CurrentRoom && g_RunnerServices.layerKind && g_RunnerServices.layerAddInstance &&
        g_RunnerServices.layerKind(g_CurrentRoom, inst->layerId) != 0)
        g_RunnerServices.layerAddInstance(g_CurrentRoom, inst->layerId, inst);
    return true;
}

// ---------------------------------------------------------------- physics
enum PhysicsRead {
    PHY_ROTATION,
    PHY_POSITION_X,
    PHY_POSITION_Y,
    PHY_ANGULAR_VELOCITY,
    PHY_LINEAR_VELOCITY_X,
    PHY_LINEAR_VELOCITY_Y,
    PHY_SPEED_X,
    PHY_SPEED_Y,
    PHY_ANGULAR_DAMPING,
    PHY_LINEAR_DAMPING,
    PHY_BULLET,
    PHY_FIXED_ROTATION,
    PHY_ACTIVE,
    PHY_MASS,
    PHY_INERTIA,
    PHY_COM_X,
    PHY_COM_Y,
    PHY_SPEED,
    PHY_DYNAMIC,
    PHY_KINEMATIC,
    PHY_SLEEPING,
    PHY_POSITION_XPREVIOUS,
    PHY_POSITION_YPREVIOUS,
};

constexpr bool NeedsWorld(int what) {
    return what == PHY_POSITION_X || what == PHY_POSITION_Y || what == PHY_LINEAR_VELOCITY_X ||
           what == PHY_LINEAR_VELOCITY_Y || what == PHY_SPEED_X || what == PHY_SPEED_Y || what == PHY_SPEED ||
           what == PHY_COM_X || what == PHY_COM_Y || what == PHY_POSITION_XPREVIOUS ||
           what == PHY_POSITION_YPREVIOUS;
}

bool WorldScale(float* scale) {
    return g_CurrentRoom && g_PhysicsServices.worldScale && g_PhysicsServices.worldScale(g_CurrentRoom, scale);
}

// Steps per second: the game speed in version-2 projects, else the room's.
double StepRate() {
    if (g_GameInfo.version2) return g_RunnerServices.gameSpeedGet ? g_RunnerServices.gameSpeedGet() : 0;
    return g_CurrentRoom ? g_CurrentRoom->speed : 0;
}

float Degrees(float radians) { return static_cast<float>(radians * 180.0 / PI_SINGLE); }

template <int What>
bool GetPhysics(CInstance* inst, int32_t, RValue* out) {
    PhysicsBodyState s{};
    float scale = 1;
    if (!inst->physics || !g_PhysicsServices.bodyState || !g_PhysicsServices.bodyState(inst->physics, &s) ||
        (NeedsWorld(What) && !WorldScale(&scale))) {
        Value_SetUndefined(out);
        return true;
    }
    double v = 0;
    switch (What) {
        case PHY_ROTATION: v = Degrees(s.angle); break;
        case PHY_ANGULAR_VELOCITY: v = Degrees(s.angularVelocity); break;
        case PHY_POSITION_X: v = s.x / scale; break;
        case PHY_POSITION_Y: v = s.y / scale; break;
        case PHY_LINEAR_VELOCITY_X: v = s.vx / scale; break;
        case PHY_LINEAR_VELOCITY_Y: v = s.vy / scale; break;
        case PHY_SPEED_X: v = s.vx / scale / StepRate(); break;
        case PHY_SPEED_Y: v = s.vy / scale / StepRate(); break;
        case PHY_SPEED: {
            const double sx = s.vx / scale / StepRate(), sy = s.vy / scale / StepRate();
            v = static_cast<float>(std::sqrt(sx * sx + sy * sy));
            break;
        }
        case PHY_ANGULAR_DAMPING: v = s.angularDamping; break;
        case PHY_LINEAR_DAMPING: v = s.linearDamping; break;
        case PHY_BULLET: v = s.bullet ? 1 : 0; break;
        case PHY_FIXED_ROTATION: v = s.fixedRotation ? 1 : 0; break;
        case PHY_ACTIVE: v = s.active ? 1 : 0; break;
        case PHY_MASS: v = s.mass; break;
        case PHY_INERTIA:
            v = s.inertia + s.mass * (s.localCentreX * s.localCentreX + s.localCentreY * s.localCentreY);
            break;
        case PHY_COM_X: v = s.worldCentreX / scale; break;
        case PHY_COM_Y: v = s.worldCentreY / scale; break;
        case PHY_DYNAMIC: v = s.type == 2 ? 1 : 0; break;
        case PHY_KINEMATIC: v = s.type == 1 ? 1 : 0; break;
        case PHY_SLEEPING: v = s.awake ? 0 : 1; break;
        case PHY_POSITION_XPREVIOUS: v = s.previousX / scale; break;
        case PHY_POSITION_YPREVIOUS: v = s.previousY / scale; break;
        default: break;
    }
    OutReal(out, v);
    return true;
}

bool GV_PhyCollisionPoints(CInstance* inst, int32_t, RValue* out) {
    float scale;
    if (!WorldScale(&scale) || !g_PhysicsServices.collisionPointCount) {
        Value_SetUndefined(out);
        return true;
    }
    OutReal(out, g_PhysicsServices.collisionPointCount(g_CurrentRoom, inst));
    return true;
}

template <bool Normal, bool Y>
bool GetCollisionPoint(CInstance* inst, int32_t index, RValue* out) {
    float scale;
    if (!WorldScale(&scale)) {
        Value_SetUndefined(out);
        return true;
    }
    auto query = Normal ? g_PhysicsServices.collisionNormal : g_PhysicsServices.collisionPoint;
    float x, y;
    if (query && query(g_CurrentRoom, inst, index, &x, &y)) OutReal(out, Y ? y : x);
    return true;
}

// Physics setters: the world first where they need one, then the body.
bool CheckPhysics(CInstance* inst, bool needsWorld, float* scale) {
    if (needsWorld && !WorldScale(scale)) {
        Error_Runtime("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    if (!inst->physics || !g_PhysicsServices.setBody) {
        Error_Runtime(
            "Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
            Object_GetName(inst->objectIndex));
        return false;
    }
    return true;
}

template <PhysicsSetting Setting, int Scaling>  // 0 as given, 1 times the scale, 2 times scale and step rate
bool SetPhysics(CInstance* inst, int32_t, RValue* value) {
    float scale = 1;
    if (!CheckPhysics(inst, Scaling != 0, &scale)) return false;
    double v = Real(value);
    if (Scaling >= 1) v *= scale;
    if (Scaling == 2) v *= StepRate();
    g_PhysicsServices.setBody(inst->physics, inst, Setting, static_cast<float>(v), 0);
    return true;
}

template <PhysicsSetting Setting>
bool SetPhysicsSwitch(CInstance* inst, int32_t, RValue* value) {
    float scale;
    if (!CheckPhysics(inst, false, &scale)) return false;
    g_PhysicsServices.setBody(inst->physics, inst, Setting, Real(value) > 0.5 ? 1.0f : 0.0f, 0);
    return true;
}

}  // namespace

void Builtin_RegisterInstanceVariables() {
    Builtin_AddVariable("x", GetFloat<&CInstance::x>, SV_X);
    Builtin_AddVariable("y", GetFloat<&CInstance::y>, SV_Y);
    Builtin_AddVariable("xprevious", GetFloat<&CInstance::xprevious>, SetFloat<&CInstance::xprevious>);
    Builtin_AddVariable("yprevious", GetFloat<&CInstance::yprevious>, SetFloat<&CInstance::yprevious>);
    Builtin_AddVariable("xstart", GetFloat<&CInstance::xstart>, SetFloat<&CInstance::xstart>);
    Builtin_AddVariable("ystart", GetFloat<&CInstance::ystart>, SetFloat<&CInstance::ystart>);
    Builtin_AddVariable("hspeed", GetFloat<&CInstance::hspeed>, SetThrough<&CInstance::SetHSpeed>);
    Builtin_AddVariable("vspeed", GetFloat<&CInstance::vspeed>, SetThrough<&CInstance::SetVSpeed>);
    Builtin_AddVariable("direction", GetFloat<&CInstance::direction>, SetThrough<&CInstance::SetDirection>);
    Builtin_AddVariable("speed", GetFloat<&CInstance::speed>, SetThrough<&CInstance::SetSpeed>);
    Builtin_AddVariable("friction", GetFloat<&CInstance::friction>, SetFloat<&CInstance::friction>);
    Builtin_AddVariable("gravity", GetFloat<&CInstance::gravity>, SetFloat<&CInstance::gravity>);
    Builtin_AddVariable("gravity_direction", GetFloat<&CInstance::gravityDirection>,
                        SetFloat<&CInstance::gravityDirection>);
    Builtin_AddVariable("object_index", GV_ObjectIndex, nullptr);
    Builtin_AddVariable("id", GV_Id, nullptr);
    Builtin_AddVariable("alarm", GV_Alarm, SV_Alarm);
    Builtin_AddVariable("solid", GetByte<&CInstance::solid>, SetFlag<&CInstance::solid>);
    Builtin_AddVariable("visible", GetByte<&CInstance::visible>, SetFlag<&CInstance::visible>);
    Builtin_AddVariable("persistent", GetByte<&CInstance::persistent>, SetFlag<&CInstance::persistent>);
    Builtin_AddVariable("depth", GetFloat<&CInstance::depth>, SV_Depth);
    Builtin_AddVariable("bbox_left", GetBoundingEdge<&CInstance::bboxLeft>, nullptr);
    Builtin_AddVariable("bbox_right", GetBoundingEdge<&CInstance::bboxRight>, nullptr);
    Builtin_AddVariable("bbox_top", GetBoundingEdge<&CInstance::bboxTop>, nullptr);
    Builtin_AddVariable("bbox_bottom", GetBoundingEdge<&CInstance::bboxBottom>, nullptr);
    Builtin_AddVariable("sprite_index", GetInt<&CInstance::spriteIndex>, SV_SpriteIndex);
    Builtin_AddVariable("image_index", GetFloat<&CInstance::imageIndex>, SetFloat<&CInstance::imageIndex>);
    Builtin_AddVariable("image_single", GV_ImageSingle, SV_ImageSingle);
    Builtin_AddVariable("image_number", GV_ImageNumber, nullptr);
    Builtin_AddVariable("sprite_width", GetSpriteExtent<0>, nullptr);
    Builtin_AddVariable("sprite_height", GetSpriteExtent<1>, nullptr);
    Builtin_AddVariable("sprite_xoffset", GetSpriteExtent<2>, nullptr);
    Builtin_AddVariable("sprite_yoffset", GetSpriteExtent<3>, nullptr);
    Builtin_AddVariable("image_xscale", GetFloat<&CInstance::imageXScale>, SetThrough<&CInstance::SetImageXScale>);
    Builtin_AddVariable("image_yscale", GetFloat<&CInstance::imageYScale>, SetThrough<&CInstance::SetImageYScale>);
    Builtin_AddVariable("image_angle", GetFloat<&CInstance::imageAngle>, SetThrough<&CInstance::SetImageAngle>);
    Builtin_AddVariable("image_alpha", GetFloat<&CInstance::imageAlpha>, SetFloat<&CInstance::imageAlpha>);
    Builtin_AddVariable("image_blend", GV_ImageBlend, SV_ImageBlend);
    Builtin_AddVariable("image_speed", GetFloat<&CInstance::imageSpeed>, SetFloat<&CInstance::imageSpeed>);
    Builtin_AddVariable("mask_index", GetInt<&CInstance::maskIndex>, SV_MaskIndex);
    Builtin_AddVariable("path_index", GetInt<&CInstance::pathIndex>, nullptr);
    Builtin_AddVariable("path_position", GetFloat<&CInstance::pathPosition>,
                        SetThrough<&CInstance::SetPathPosition>);
    Builtin_AddVariable("path_positionprevious", GetFloat<&CInstance::pathPositionPrevious>,
                        SetThrough<&CInstance::SetPathPositionPrevious>);
    Builtin_AddVariable("path_speed", GetFloat<&CInstance::pathSpeed>, SetThrough<&CInstance::SetPathSpeed>);
    Builtin_AddVariable("path_scale", GetFloat<&CInstance::pathScale>, SetFloat<&CInstance::pathScale>);
    Builtin_AddVariable("path_orientation", GetFloat<&CInstance::pathOrientation>,
                        SetFloat<&CInstance::pathOrientation>);
    Builtin_AddVariable("path_endaction", GetInt<&CInstance::pathEndAction>,
                        SetFloatInteger<&CInstance::pathEndAction>);
    Builtin_AddVariable("timeline_index", GetInt<&CInstance::timelineIndex>,
                        SetFloatInteger<&CInstance::timelineIndex>);
    Builtin_AddVariable("timeline_position", GetFloat<&CInstance::timelinePosition>,
                        SetFloat<&CInstance::timelinePosition>);
    Builtin_AddVariable("timeline_speed", GetFloat<&CInstance::timelineSpeed>, SetFloat<&CInstance::timelineSpeed>);
    Builtin_AddVariable("timeline_running", GetByte<&CInstance::timelineRunning>,
                        SetTruth<&CInstance::timelineRunning>);
    Builtin_AddVariable("timeline_loop", GetByte<&CInstance::timelineLoop>, SetTruth<&CInstance::timelineLoop>);
    Builtin_AddVariable("async_load", GV_AsyncLoad, nullptr);
    Builtin_AddVariable("event_data", GV_EventData, nullptr);
    Builtin_AddVariable("phy_rotation", GetPhysics<PHY_ROTATION>, SetPhysics<PHYSICS_ROTATION, 0>);
    Builtin_AddVariable("phy_position_x", GetPhysics<PHY_POSITION_X>, SetPhysics<PHYSICS_POSITION_X, 1>);
    Builtin_AddVariable("phy_position_y", GetPhysics<PHY_POSITION_Y>, SetPhysics<PHYSICS_POSITION_Y, 1>);
    Builtin_AddVariable("phy_angular_velocity", GetPhysics<PHY_ANGULAR_VELOCITY>,
                        SetPhysics<PHYSICS_ANGULAR_VELOCITY, 0>);
    Builtin_AddVariable("phy_linear_velocity_x", GetPhysics<PHY_LINEAR_VELOCITY_X>,
                        SetPhysics<PHYSICS_VELOCITY_X, 1>);
    Builtin_AddVariable("phy_linear_velocity_y", GetPhysics<PHY_LINEAR_VELOCITY_Y>,
                        SetPhysics<PHYSICS_VELOCITY_Y, 1>);
    Builtin_AddVariable("phy_speed_x", GetPhysics<PHY_SPEED_X>, SetPhysics<PHYSICS_VELOCITY_X, 2>);
    Builtin_AddVariable("phy_speed_y", GetPhysics<PHY_SPEED_Y>, SetPhysics<PHYSICS_VELOCITY_Y, 2>);
    Builtin_AddVariable("phy_angular_damping", GetPhysics<PHY_ANGULAR_DAMPING>,
                        SetPhysics<PHYSICS_ANGULAR_DAMPING, 0>);
    Builtin_AddVariable("phy_linear_damping", GetPhysics<PHY_LINEAR_DAMPING>, SetPhysics<PHYSICS_LINEAR_DAMPING, 0>);
    Builtin_AddVariable("phy_bullet", GetPhysics<PHY_BULLET>, SetPhysicsSwitch<PHYSICS_BULLET>);
    Builtin_AddVariable("phy_fixed_rotation", GetPhysics<PHY_FIXED_ROTATION>,
                        SetPhysicsSwitch<PHYSICS_FIXED_ROTATION>);
    Builtin_AddVariable("phy_active", GetPhysics<PHY_ACTIVE>, SetPhysicsSwitch<PHYSICS_ACTIVE>);
    Builtin_AddVariable("phy_mass", GetPhysics<PHY_MASS>, nullptr);
    Builtin_AddVariable("phy_inertia", GetPhysics<PHY_INERTIA>, nullptr);
    Builtin_AddVariable("phy_com_x", GetPhysics<PHY_COM_X>, nullptr);
    Builtin_AddVariable("phy_com_y", GetPhysics<PHY_COM_Y>, nullptr);
    Builtin_AddVariable("phy_speed", GetPhysics<PHY_SPEED>, nullptr);
    Builtin_AddVariable("phy_dynamic", GetPhysics<PHY_DYNAMIC>, nullptr);
    Builtin_AddVariable("phy_kinematic", GetPhysics<PHY_KINEMATIC>, nullptr);
    Builtin_AddVariable("phy_sleeping", GetPhysics<PHY_SLEEPING>, nullptr);
    Builtin_AddVariable("phy_position_xprevious", GetPhysics<PHY_POSITION_XPREVIOUS>, nullptr);
    Builtin_AddVariable("phy_position_yprevious", GetPhysics<PHY_POSITION_YPREVIOUS>, nullptr);
    Builtin_AddVariable("phy_collision_points", GV_PhyCollisionPoints, nullptr);
    Builtin_AddVariable("phy_collision_x", GetCollisionPoint<false, false>, nullptr);
    Builtin_AddVariable("phy_collision_y", GetCollisionPoint<false, true>, nullptr);
    Builtin_AddVariable("phy_col_normal_x", GetCollisionPoint<true, false>, nullptr);
    Builtin_AddVariable("phy_col_normal_y", GetCollisionPoint<true, true>, nullptr);
    Builtin_AddVariable("display_aa", GV_DisplayAa, nullptr);
    Builtin_AddVariable("delta_time", GV_DeltaTime, nullptr);
    Builtin_AddVariable("webgl_enabled", GV_WebglEnabled, nullptr);
    Builtin_AddVariable("layer", GV_Layer, SV_Layer);
}
