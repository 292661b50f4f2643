// Motion, path and geometry built-ins. The movement built-ins move the
// calling instance through the instance's setters, which keep speed,
// direction and the speed components consistent and queue the instance for
// the collision tree; the geometry tests are plain single-precision
// functions of their arguments.
#include <cmath>

#include "builtins/BuiltinArgs.h"
#include "builtins/Motion.h"
#include "builtins/Registrars.h"
#include "runner/Random.h"
#include "vm/BuiltinFunction.h"
#include "vm/CollisionQuery.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

// ---------------------------------------------------------------- movement
void F_MoveRandom(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Motion_MoveRandom(self, ArgInt(args, argc, 0), ArgInt(args, argc, 1), 100);
}

void F_PlaceSnapped(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Motion_PlaceSnapped(self, ArgReal(args, argc, 0), ArgReal(args, argc, 1)) ? 1 : 0);
}

void F_MoveSnap(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveSnap(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

void F_MoveTowardsPoint(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveTowardsPoint(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
}

template <bool ALL>
void F_MoveBounce(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveBounce(self, ArgBool(args, argc, 0), ALL);
}

void F_MoveContact(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    const float direction = ArgFloat(args, argc, 0);
    if (Collision_PlaceFree(self, self->x, self->y))
        Instance_MoveContact(self, direction, -1, false);
    else
        Instance_MoveOutside(self, direction, -1, false);
}

template <bool ALL>
void F_MoveContactSome(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveContact(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ALL);
}

template <bool ALL>
void F_MoveOutside(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveOutside(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ALL);
}

void F_MoveWrap(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self || !g_CurrentRoom) return;
    const bool h = ArgBool(args, argc, 0), v = ArgBool(args, argc, 1);
    const float m = ArgFloat(args, argc, 2);
    const float w = static_cast<float>(g_CurrentRoom->width), height = static_cast<float>(g_CurrentRoom->height);
    if (h) {
        if (self->x < -m) self->SetPosition(w + self->x + 2 * m, self->y);
        if (self->x > w + m) self->SetPosition(self->x - w - 2 * m, self->y);
    }
    if (v) {
        if (self->y < -m) self->SetPosition(self->x, height + self->y + 2 * m);
        if (self->y > height + m) self->SetPosition(self->x, self->y - height - 2 * m);
    }
}

void F_MotionSet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    self->SetDirection(ArgFloat(args, argc, 0));
    self->SetSpeed(ArgFloat(args, argc, 1));
}

void F_MotionAdd(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->AddMotion(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

void F_PathStart(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    self->SetPath(ArgInt(args, argc, 0), ArgFloat(args, argc, 1), 1, 0, !ArgBool(args, argc, 3), ArgInt(args, argc, 2));
}

void F_PathEnd(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->SetPath(-1, 0, 1, 0, false, 0);
}

// ---------------------------------------------------------------- geometry
void F_PointInRectangle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float px = ArgFloat(args, argc, 0), py = ArgFloat(args, argc, 1);
    const float x1 = ArgFloat(args, argc, 2), y1 = ArgFloat(args, argc, 3);
    const float x2 = ArgFloat(args, argc, 4), y2 = ArgFloat(args, argc, 5);
    Result_Real(result, px >= x1 && px <= x2 && py >= y1 && py <= y2 ? 1 : 0);
}

void F_PointInTriangle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    float v[8];
    for (int32_t i = 0; i < 8; ++i) v[i] = ArgFloat(args, argc, i);
    Result_Real(result, Geometry_PointInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]) ? 1 : 0);
}

void F_PointInCircle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float dx = ArgFloat(args, argc, 0) - ArgFloat(args, argc, 2);
    const float dy = ArgFloat(args, argc, 1) - ArgFloat(args, argc, 3);
    const float r = ArgFloat(args, argc, 4);
    const float d = static_cast<float>(std::sqrt(double(dx * dx + dy * dy)));
    Result_Real(result, r >= d ? 1 : 0);
}

void F_RectangleInRectangle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    float v[8];
    for (int32_t i = 0; i < 8; ++i) v[i] = ArgFloat(args, argc, i);
    Result_Real(result, Geometry_RectangleInRectangle(v));
}

void F_RectangleInTriangle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    float v[10];
    for (int32_t i = 0; i < 10; ++i) v[i] = ArgFloat(args, argc, i);
    const float cx[4] = {v[0], v[2], v[2], v[0]}, cy[4] = {v[1], v[1], v[3], v[3]};
    int32_t inside = 0;
    for (int32_t i = 0; i < 4; ++i)
        inside += Geometry_PointInTriangle(cx[i], cy[i], v[4], v[5], v[6], v[7], v[8], v[9]) ? 1 : 0;
    Result_Real(result, inside == 4 ? 1 : inside > 0 ? 2 : 0);
}

void F_RectangleInCircle(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x1 = ArgFloat(args, argc, 0), y1 = ArgFloat(args, argc, 1);
    const float x2 = ArgFloat(args, argc, 2), y2 = ArgFloat(args, argc, 3);
    const float cx = ArgFloat(args, argc, 4), cy = ArgFloat(args, argc, 5), r = ArgFloat(args, argc, 6);
    auto within = [&](float px, float py) {
        const float dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    };
    const float nx = std::fmin(std::fmax(x1, cx), x2), ny = std::fmin(std::fmax(y1, cy), y2);
    if (!within(nx, ny)) {
        Result_Real(result, 0);
        return;
    }
    const bool all = within(x1, y1) && within(x2, y1) && within(x2, y2) && within(x1, y2);
    Result_Real(result, all ? 1 : 2);
}

}  // namespace

// ---------------------------------------------------------------- shared with the actions
void Motion_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t tries) {
    if (!self || !g_CurrentRoom) return;
    float xlo = 0, xhi = static_cast<float>(g_CurrentRoom->width);
    float ylo = 0, yhi = static_cast<float>(g_CurrentRoom->height);
    SpriteInfo info{};
    const bool hasMask = (g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(self->spriteIndex, &info)) ||
                         (g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(self->maskIndex, &info));
    if (hasMask) {
        if (self->bboxDirty) self->ComputeBoundingBox(true);
        xlo = std::nearbyint(self->x - self->bboxLeft);
        xhi = std::nearbyint(xhi + self->x - self->bboxRight);
        ylo = std::nearbyint(self->y - self->bboxTop);
        yhi = std::nearbyint(yhi + self->y - self->bboxBottom);
    }
    auto draw = [](float lo, float hi) {
        const double span = double(hi) - double(lo);
        if (span == 0) return lo;
        const int32_t n = std::fabs(span) < 2147483647.0 ? static_cast<int32_t>(span) : 2147483647;
        return static_cast<float>(lo + static_cast<float>(Random_IntBelow(n)));
    };
    for (int32_t i = 0; i < tries; ++i) {
        float gx = draw(xlo, xhi);
        float gy = draw(ylo, yhi);
        if (hsnap > 0) gx = static_cast<float>(hsnap * std::floor(double(gx) / hsnap));
        if (vsnap > 0) gy = static_cast<float>(vsnap * std::floor(double(gy) / vsnap));
        if (Collision_PlaceFree(self, gx, gy)) {
            self->SetPosition(gx, gy);
            return;
        }
    }
}

bool Motion_PlaceSnapped(CInstance* self, double h, double v) {
    if (!self) return false;
    if (h > 0 && std::fabs(self->x - std::nearbyint(self->x / h) * h) >= 0.001) return false;
    if (v > 0 && std::fabs(self->y - std::nearbyint(self->y / v) * v) >= 0.001) return false;
    return true;
}

bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float e0x = x2 - x1, e0y = y2 - y1, e1x = x3 - x1, e1y = y3 - y1;
    const float qx = px - x1, qy = py - y1;
    const float d00 = e0x * e0x + e0y * e0y, d01 = e0x * e1x + e0y * e1y, d11 = e1x * e1x + e1y * e1y;
    const float d20 = qx * e0x + qy * e0y, d21 = qx * e1x + qy * e1y;
    const float inv = 1.0f / (d00 * d11 - d01 * d01);
    const float u = (d00 * d21 - d20 * d01) * inv;
    const float w = (d11 * d20 - d21 * d01) * inv;
    return u >= 0 && w >= 0 && u + w < 1;
}

double Geometry_RectangleInRectangle(const float v[8]) {
    const float sl = std::fmin(v[0], v[2]), sr = std::fmax(v[0], v[2]);
    const float st = std::fmin(v[1], v[3]), sb = std::fmax(v[1], v[3]);
    const float dl = std::fmin(v[4], v[6]), dr = std::fmax(v[4], v[6]);
    const float dt = std::fmin(v[5], v[7]), db = std::fmax(v[5], v[7]);
    if (sl >= dl && sr <= dr && st >= dt && sb <= db) return 1;
    if (sl <= dr && dl <= sr && st <= db && dt <= sb) return 2;
    return 0;
}

void MotionBuiltins_Register() {
    Builtin_AddFunction("move_random", F_MoveRandom, 2, 0);
    Builtin_AddFunction("place_snapped", F_PlaceSnapped, 2, 0);
    Builtin_AddFunction("move_snap", F_MoveSnap, 2, 0);
    Builtin_AddFunction("move_towards_point", F_MoveTowardsPoint, 3, 0);
    Builtin_AddFunction("move_bounce", F_MoveBounce<false>, 1, 0);
    Builtin_AddFunction("move_bounce_solid", F_MoveBounce<false>, 1, 0);
    Builtin_AddFunction("move_bounce_all", F_MoveBounce<true>, 1, 0);
    Builtin_AddFunction("move_contact", F_MoveContact, 1, 0);
    Builtin_AddFunction("move_contact_solid", F_MoveContactSome<false>, 2, 0);
    Builtin_AddFunction("move_contact_all", F_MoveContactSome<true>, 2, 0);
    Builtin_AddFunction("move_outside_solid", F_MoveOutside<false>, 2, 0);
    Builtin_AddFunction("move_outside_all", F_MoveOutside<true>, 2, 0);
    Builtin_AddFunction("move_wrap", F_MoveWrap, 3, 0);
    Builtin_AddFunction("motion_set", F_MotionSet, 2, 0);
    Builtin_AddFunction("motion_add", F_MotionAdd, 2, 0);
    Builtin_AddFunction("path_start", F_PathStart, 4, 0);
    Builtin_AddFunction("path_end", F_PathEnd, 0, 0);
    Builtin_AddFunction("point_in_rectangle", F_PointInRectangle, 6, 1);
    Builtin_AddFunction("point_in_triangle", F_PointInTriangle, 8, 1);
    Builtin_AddFunction("point_in_circle", F_PointInCircle, 5, 1);
    Builtin_AddFunction("rectangle_in_rectangle", F_RectangleInRectangle, 8, 1);
    Builtin_AddFunction("rectangle_in_triangle", F_RectangleInTriangle, 10, 1);
    Builtin_AddFunction("rectangle_in_circle", F_RectangleInCircle, 7, 1);
}
