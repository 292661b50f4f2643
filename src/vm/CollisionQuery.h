// Collision queries and movement commands: which instances of a target meet
// a point, a shape or an instance placed somewhere, through the collision
// tree when that pays off, and the moves built on those questions.
//
// Targets here: -3 every instance of the room's active list in list order,
// 100000 and above one instance id, otherwise an object index (its list with
// descendants, oldest first); -1, -2 and unknown objects find nothing.
// Marked and deactivated instances are never found. A query either returns
// the first instance that passes or, given a result array, appends every one
// and returns null.
#pragma once

#include <cstdint>

#include "core/InstanceArray.h"

class CInstance;
struct CObject;

CInstance* Collision_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                           InstanceArray* list);
CInstance* Collision_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                               bool notMe, InstanceArray* list);
CInstance* Collision_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                             bool notMe, InstanceArray* list);
CInstance* Collision_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                          bool notMe, InstanceArray* list);
CInstance* Collision_InstancePosition(float x, float y, int32_t target, InstanceArray* list);
CInstance* Collision_InstancePlace(CInstance* self, float x, float y, int32_t target, InstanceArray* list);
bool Collision_PositionMeeting(float x, float y, int32_t target);
bool Collision_PlaceMeeting(CInstance* self, int32_t target, float x, float y);
bool Collision_PlaceEmpty(CInstance* self, float x, float y);
bool Collision_PlaceFree(CInstance* self, float x, float y);

// 1 search the tree, 2 walk the target, -1 the object does not exist.
int32_t Collision_UseTree(int32_t target, CObject** object);
// The object-count threshold of position_meeting's tree search: the same
// choice for an object target, the tree for all.
bool Collision_ChooseQuery(int32_t target);
// position_meeting through the tree: the first live instance matching the
// target whose mask holds the point (whole pixels); null when none.
CInstance* Collision_TreePointTest(int32_t x, int32_t y, int32_t target);

int32_t Instance_Count(int32_t target);
// `narrow` compares the squared distances as floats (object targets of the
// built-ins).
CInstance* Instance_Nearest(float x, float y, int32_t target, bool narrow);
CInstance* Instance_Furthest(float x, float y, int32_t target, bool narrow);
void Instance_DestroyAtPosition(float x, float y);
void Instance_ChangeAtPosition(float x, float y, int32_t object, bool performEvents);

void Instance_MoveSnap(CInstance* self, float hsnap, float vsnap);
void Instance_MoveWrap(CInstance* self, bool horizontal, bool vertical);
void Instance_MoveTowardsPoint(CInstance* self, float x, float y, float speed);
void Instance_MoveContact(CInstance* self, float direction, float maxDistance, bool all);
bool Instance_MoveOutside(CInstance* self, float direction, float maxDistance, bool all);
void Instance_MoveBounce(CInstance* self, bool precise, bool all);
