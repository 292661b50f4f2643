#include "gfx/Transform.h"

#include <cmath>

#include "gfx/GPUState.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"

namespace {

Matrix44 s_Stack[TRANSFORM_STACK_ENTRIES];
int s_Top = -1;

void SetAndInvalidate(int index, const Matrix44& m) {
    Matrix_Set(index, &m);
    Graphics_InvalidateCullRect();
}

void LookAt(float cx, float cy, float eyeZ, float radians) {
    Vec3 eye = {cx, cy, eyeZ}, at = {cx, cy, 0}, up = {std::sin(radians), std::cos(radians), 0};
    Matrix44 view;
    Matrix_BuildLookAt(&view, &eye, &at, &up);
    SetAndInvalidate(MATRIX_VIEW, view);
}

}  // namespace

void Graphics_Set3DMode(bool on) {
    if ((Graphics_3DMode != 0) == on) return;
    Graphics_FlushBatch();
    Graphics_3DMode = on ? 1 : 0;
    g_GPUCompanion.perspective = on;
    g_GPUCompanion.hiddenSurface = on;
    GPUState_SetRenderState(1, on ? 1 : 0);
}

void Transform_SetProjection(const Vec3& from, const Vec3& to, const Vec3& up) {
    Matrix44 view;
    Matrix_BuildLookAt(&view, &from, &to, &up);
    SetAndInvalidate(MATRIX_VIEW, view);
}

void Transform_SetProjectionExt(const Vec3& from, const Vec3& to, const Vec3& up, float angle, float aspect,
                                float znear, float zfar) {
    Transform_SetProjection(from, to, up);
    Graphics_Projection = {false, znear, zfar};
    Matrix44 proj;
    Matrix_BuildPerspectiveFov(&proj, angle * 0.017453292f, aspect, znear, zfar);
    SetAndInvalidate(MATRIX_PROJECTION, proj);
    g_ProjectionSetByGame = false;
}

void Transform_SetProjectionOrtho(float x, float y, float w, float h, float angle) {
    float a = static_cast<float>(-angle * 3.1415927 / 180.0);
    LookAt(x + w * 0.5f, y + h * 0.5f, -16000.0f, a);
    Graphics_Projection = {true, 1.0f, 32000.0f};
    Matrix44 proj;
    Matrix_BuildOrtho(&proj, w, -h, 1.0f, 32000.0f);
    SetAndInvalidate(MATRIX_PROJECTION, proj);
    g_ProjectionSetByGame = true;
}

void Transform_SetProjectionPerspective(float x, float y, float w, float h, float angle) {
    float a = -angle * 0.017453292f;
    LookAt(x + w * 0.5f, y + h * 0.5f, -w, a);
    Graphics_Projection = {false, 1.0f, 32000.0f};
    Matrix44 proj;
    Matrix_BuildPerspective(&proj, w / w, h / w, 1.0f, 32000.0f);
    SetAndInvalidate(MATRIX_PROJECTION, proj);
    g_ProjectionSetByGame = false;
}

void Transform_SetWorld(const Matrix44& m, bool add) {
    if (!add) {
        SetAndInvalidate(MATRIX_WORLD, m);
        return;
    }
    Matrix44 world, product;
    Matrix_Get(MATRIX_WORLD, &world);
    Matrix_Multiply(&product, &world, &m);
    SetAndInvalidate(MATRIX_WORLD, product);
}

void TransformStack_Clear() { s_Top = -1; }
bool TransformStack_Empty() { return s_Top < 0; }

bool TransformStack_Push() {
    if (s_Top >= TRANSFORM_STACK_ENTRIES - 1) return false;
    Matrix_Get(MATRIX_WORLD, &s_Stack[++s_Top]);
    return true;
}

bool TransformStack_Pop() {
    if (s_Top < 0) return false;
    SetAndInvalidate(MATRIX_WORLD, s_Stack[s_Top--]);
    return true;
}

bool TransformStack_Top() {
    if (s_Top < 0) return false;
    Matrix_Set(MATRIX_WORLD, &s_Stack[s_Top]);
    return true;
}

bool TransformStack_Discard() {
    if (s_Top < 0) return false;
    --s_Top;
    return true;
}
