// Collision and position built-ins: the shape tests with their ds_list
// forms, placement and position tests, and distances.
#include <algorithm>
#include <cmath>

#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "builtins/Registrars.h"
#include "core/DsList.h"
#include "core/Memory.h"
#include "vm/BuiltinFunction.h"
#include "vm/CollisionQuery.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {

double IdOf(const CInstance* inst) { return inst ? inst->id : TARGET_NOONE; }

// Appends the ids of the found instances to the user's list: in the order
// found, or nearest the reference point first.
void AppendIds(CDS_List* list, InstanceArray* found, bool ordered, float rx, float ry) {
    if (ordered) {
        auto distance = [rx, ry](const CInstance* i) {
            const float dx = i->x - rx, dy = i->y - ry;
            return dx * dx + dy * dy;
        };
        std::sort(found->items, found->items + found->count,
                  [&](const CInstance* a, const CInstance* b) { return distance(a) < distance(b); });
    }
    for (int32_t k = 0; k < found->count; ++k) {
        const RValue id = Value_Real(found->items[k]->id);
        list->Add(&id);
    }
}

// Runs a list form: the list must exist (else its error and an undefined
// result); `query` fills the found instances.
template <typename Query>
void ListForm(RValue* result, int32_t listId, bool ordered, float rx, float ry, Query query) {
    CDS_List* list = DS_GetList(listId);
    if (!list) return;
    InstanceArray found{};
    query(&found);
    AppendIds(list, &found, ordered, rx, ry);
    Result_Real(result, found.count);
    InstanceArray_Free(&found);
}

struct Shape {
    float x1, y1, x2, y2;
    int32_t object;
    bool precise, notMe;
};

Shape ReadShape(const RValue* args, int32_t argc) {
    return {ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
            ArgInt(args, argc, 4),   ArgBool(args, argc, 5),  ArgBool(args, argc, 6)};
}

void F_CollisionPoint(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, IdOf(Collision_Point(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1),
                                             ArgInt(args, argc, 2), ArgBool(args, argc, 3), ArgBool(args, argc, 4),
                                             nullptr)));
}

void F_CollisionPointList(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t object = ArgInt(args, argc, 2);
    const bool precise = ArgBool(args, argc, 3), notMe = ArgBool(args, argc, 4);
    ListForm(result, ArgInt(args, argc, 5), ArgBool(args, argc, 6), x, y,
             [&](InstanceArray* out) { Collision_Point(self, x, y, object, precise, notMe, out); });
}

void F_CollisionRectangle(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadShape(args, argc);
    Result_Real(result, IdOf(Collision_Rectangle(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, nullptr)));
}

// The rectangle and ellipse list forms: ordered by the distance from the
// shape's centre.
template <CInstance* (*QUERY)(CInstance*, float, float, float, float, int32_t, bool, bool, InstanceArray*)>
void F_ShapeList(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadShape(args, argc);
    ListForm(result, ArgInt(args, argc, 7), ArgBool(args, argc, 8), (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2,
             [&](InstanceArray* out) { QUERY(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, out); });
}

void F_CollisionEllipse(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadShape(args, argc);
    Result_Real(result, IdOf(Collision_Ellipse(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, nullptr)));
}

// A circle is the ellipse of its bounding square, computed in float.
Shape ReadCircle(const RValue* args, int32_t argc) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1), r = ArgFloat(args, argc, 2);
    return {x - r, y - r, x + r, y + r, ArgInt(args, argc, 3), ArgBool(args, argc, 4), ArgBool(args, argc, 5)};
}

void F_CollisionCircle(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadCircle(args, argc);
    Result_Real(result, IdOf(Collision_Ellipse(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, nullptr)));
}

void F_CollisionCircleList(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadCircle(args, argc);
    ListForm(result, ArgInt(args, argc, 6), ArgBool(args, argc, 7), ArgFloat(args, argc, 0), ArgFloat(args, argc, 1),
             [&](InstanceArray* out) {
                 Collision_Ellipse(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, out);
             });
}

void F_CollisionLine(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadShape(args, argc);
    Result_Real(result, IdOf(Collision_Line(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, nullptr)));
}

void F_CollisionLineList(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const Shape s = ReadShape(args, argc);
    ListForm(result, ArgInt(args, argc, 7), ArgBool(args, argc, 8), s.x1, s.y1, [&](InstanceArray* out) {
        Collision_Line(self, s.x1, s.y1, s.x2, s.y2, s.object, s.precise, s.notMe, out);
    });
}

void F_InstancePosition(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, IdOf(Collision_InstancePosition(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1),
                                                        ArgInt(args, argc, 2), nullptr)));
}

void F_InstancePositionList(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t object = ArgInt(args, argc, 2);
    ListForm(result, ArgInt(args, argc, 3), ArgBool(args, argc, 4), x, y,
             [&](InstanceArray* out) { Collision_InstancePosition(x, y, object, out); });
}

void F_InstancePlace(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, IdOf(Collision_InstancePlace(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1),
                                                     ArgInt(args, argc, 2), nullptr)));
}

void F_InstancePlaceList(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t object = ArgInt(args, argc, 2);
    ListForm(result, ArgInt(args, argc, 3), ArgBool(args, argc, 4), x, y,
             [&](InstanceArray* out) { Collision_InstancePlace(self, x, y, object, out); });
}

void F_PlaceEmpty(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Collision_PlaceEmpty(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1)) ? 1 : 0);
}

void F_PlaceFree(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Collision_PlaceFree(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1)) ? 1 : 0);
}

// -1 and -2 stand for the ids of self and other, when there are such.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other) {
    if (target == TARGET_SELF && self) return self->id;
    if (target == TARGET_OTHER && other) return other->id;
    return target;
}

void F_PlaceMeeting(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t target = ResolveSelfOther(ArgInt(args, argc, 2), self, other);
    if (target == TARGET_NOONE) return;
    Result_Real(result, Collision_PlaceMeeting(self, target, x, y) ? 1 : 0);
}

void F_PositionEmpty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Collision_PositionMeeting(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), TARGET_ALL) ? 0 : 1);
}

void F_PositionMeeting(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Bool(result, false);
    const int32_t target = ResolveSelfOther(ArgInt(args, argc, 2), self, other);
    if (target >= 0 && target < INSTANCE_ID_FIRST && !Object_Exists(target)) return;
    if (g_GameInfo.collisionTree && Collision_ChooseQuery(target)) {
        Result_Bool(result, Collision_TreePointTest(ArgInt(args, argc, 0), ArgInt(args, argc, 1), target) != nullptr);
        return;
    }
    Result_Bool(result, Collision_PositionMeeting(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), target));
}

void F_PositionDestroy(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Instance_DestroyAtPosition(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

void F_PositionChange(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Instance_ChangeAtPosition(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgInt(args, argc, 2),
                              ArgBool(args, argc, 3));
}

void F_DistanceToPoint(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, 0);
    if (!self) return;
    const double x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    if (self->bboxDirty) self->ComputeBoundingBox(true);
    const double dx = x < self->bboxLeft ? x - self->bboxLeft : x > self->bboxRight ? x - self->bboxRight : 0;
    const double dy = y < self->bboxTop ? y - self->bboxTop : y > self->bboxBottom ? y - self->bboxBottom : 0;
    Result_Real(result, std::sqrt(dx * dx + dy * dy));
}

constexpr double FAR_AWAY = 1000000;

double BBoxDistance(CInstance* a, CInstance* b) {
    if (!a || a == b || a->marked || a->deactivated || !b) return FAR_AWAY;
    if (a->bboxDirty) a->ComputeBoundingBox(true);
    if (b->bboxDirty) b->ComputeBoundingBox(true);
    const int64_t gx = a->bboxRight < b->bboxLeft   ? int64_t(a->bboxRight) - b->bboxLeft
                       : b->bboxRight < a->bboxLeft ? int64_t(a->bboxLeft) - b->bboxRight
                                                    : 0;
    const int64_t gy = a->bboxBottom < b->bboxTop   ? int64_t(a->bboxBottom) - b->bboxTop
                       : b->bboxBottom < a->bboxTop ? int64_t(a->bboxTop) - b->bboxBottom
                                                    : 0;
    return static_cast<float>(std::sqrt(double(gx * gx + gy * gy)));
}

void F_DistanceToObject(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    double best = FAR_AWAY;
    InstanceIterator it;
    it.Begin(ArgInt(args, argc, 0), self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current()) {
        if (inst->marked || inst->deactivated) continue;
        best = std::min(best, BBoxDistance(inst, self));
    }
    Result_Real(result, best);
}

}  // namespace

void CollisionBuiltins_Register() {
    Builtin_AddFunction("collision_point", F_CollisionPoint, 5, 0);
    Builtin_AddFunction("collision_point_list", F_CollisionPointList, 7, 0);
    Builtin_AddFunction("collision_rectangle", F_CollisionRectangle, 7, 0);
    Builtin_AddFunction("collision_rectangle_list", F_ShapeList<Collision_Rectangle>, 9, 0);
    Builtin_AddFunction("collision_ellipse", F_CollisionEllipse, 7, 0);
    Builtin_AddFunction("collision_ellipse_list", F_ShapeList<Collision_Ellipse>, 9, 0);
    Builtin_AddFunction("collision_circle", F_CollisionCircle, 6, 0);
    Builtin_AddFunction("collision_circle_list", F_CollisionCircleList, 8, 0);
    Builtin_AddFunction("collision_line", F_CollisionLine, 7, 0);
    Builtin_AddFunction("collision_line_list", F_CollisionLineList, 9, 0);
    Builtin_AddFunction("instance_position", F_InstancePosition, 3, 0);
    Builtin_AddFunction("instance_position_list", F_InstancePositionList, 4, 0);
    Builtin_AddFunction("instance_place", F_InstancePlace, 3, 0);
    Builtin_AddFunction("instance_place_list", F_InstancePlaceList, 5, 0);
    Builtin_AddFunction("place_empty", F_PlaceEmpty, 2, 0);
    Builtin_AddFunction("place_free", F_PlaceFree, 2, 0);
    Builtin_AddFunction("place_meeting", F_PlaceMeeting, 3, 0);
    Builtin_AddFunction("position_empty", F_PositionEmpty, 2, 0);
    Builtin_AddFunction("position_meeting", F_PositionMeeting, 3, 0);
    Builtin_AddFunction("position_destroy", F_PositionDestroy, 2, 0);
    Builtin_AddFunction("position_change", F_PositionChange, 4, 0);
    Builtin_AddFunction("distance_to_point", F_DistanceToPoint, 2, 0);
    Builtin_AddFunction("distance_to_object", F_DistanceToObject, 1, 0);
}
