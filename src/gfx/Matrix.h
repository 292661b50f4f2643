// 4 x 4 matrices in the Direct3D convention the scripts see: single
// precision, row vectors on the left, translation in the fourth row,
// left-handed, depth 0..1. The renderer keeps five current matrices.
#pragma once

struct Vec3 {
    float x, y, z;
};

struct Matrix44 {
    float m[4][4];
};

enum MatrixIndex : int {
    MATRIX_VIEW = 0,
    MATRIX_PROJECTION = 1,
    MATRIX_WORLD = 2,
    MATRIX_WORLD_VIEW = 3,
    MATRIX_WORLD_VIEW_PROJECTION = 4,
};

// While 1, a projection set through Matrix_Set is stored shifted by half a
// pixel (what scripts read back); the device always gets the unshifted one,
// which gives exact 1:1 pixels on a rasteriser whose pixel centres lie on
// half-integers.
extern unsigned char Graphics_HalfPixelAdjust;

// The x and y offsets added to untextured 2D primitives (1.0 each).
struct PrimitiveOffsetXY {
    float x, y;
};
extern PrimitiveOffsetXY PrimitiveOffset;

void Matrix_Get(int index, Matrix44* out);
void Matrix_Set(int index, const Matrix44* in);
// The five matrices as the device draws with them (the projection without
// the half-pixel shift), in the order of MatrixIndex.
void Matrix_GetDevice(Matrix44 out[5]);
// The current shader's matrix upload, installed by the shader layer; it gets
// the device's five matrices after every change.
extern void (*Matrix_OnShaderMatrices)(const Matrix44 matrices[5]);

void Matrix_Identity(Matrix44* out);
void Matrix_Multiply(Matrix44* out, const Matrix44* a, const Matrix44* b);
void Matrix_BuildRotationX(Matrix44* out, float degrees);
void Matrix_BuildRotationY(Matrix44* out, float degrees);
void Matrix_BuildRotationZ(Matrix44* out, float degrees);
void Matrix_BuildRotationAxis(Matrix44* out, Vec3* axis, float degrees);
void Matrix_BuildLookAt(Matrix44* out, const Vec3* eye, const Vec3* at, const Vec3* up);
void Matrix_BuildPerspective(Matrix44* out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspectiveFov(Matrix44* out, float fovRadians, float aspect, float znear, float zfar);
void Matrix_BuildOrtho(Matrix44* out, float width, float height, float znear, float zfar);
void Matrix_Build(Matrix44* out, float x, float y, float z, float xrot, float yrot, float zrot, float xscale,
                  float yscale, float zscale);
bool Matrix_Invert(Matrix44* m);

void Vec3_NormaliseTo(const Vec3* v, Vec3* out);
void Vec3_Normalise(Vec3* v);

// The z of every 2D vertex.
extern float DrawDepth;
void Graphics_SetDepth(float depth);
