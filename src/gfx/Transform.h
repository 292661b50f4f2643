// The first-generation 3D interface: the 3D mode switch, projections built
// from a camera description, and the stack of world matrices (51 entries,
// copies of the world matrix only).
#pragma once

#include "gfx/Matrix.h"

constexpr int TRANSFORM_STACK_ENTRIES = 51;

void Graphics_Set3DMode(bool on);
void Transform_SetProjection(const Vec3& from, const Vec3& to, const Vec3& up);
void Transform_SetProjectionExt(const Vec3& from, const Vec3& to, const Vec3& up, float angle, float aspect,
                                float znear, float zfar);
void Transform_SetProjectionOrtho(float x, float y, float w, float h, float angle);
void Transform_SetProjectionPerspective(float x, float y, float w, float h, float angle);
// The world matrix replaced (`add` false) or multiplied on the right by m.
void Transform_SetWorld(const Matrix44& m, bool add);

void TransformStack_Clear();
bool TransformStack_Empty();
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();
