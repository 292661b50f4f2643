#include "gfx/Matrix.h"

#include <cmath>
#include <cstring>

#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "platform/GraphicsDevice.h"

unsigned char Graphics_HalfPixelAdjust = 1;
PrimitiveOffsetXY PrimitiveOffset = {1.0f, 1.0f};
void (*Matrix_OnShaderMatrices)(const Matrix44 matrices[5]) = nullptr;

namespace {

Matrix44 s_Matrices[5];
// The same five as the device gets them: the projection without the
// half-pixel shift.
Matrix44 s_DeviceMatrices[5];

constexpr float kDegToRad = 0.017453292f;

void SinCos(float degrees, float* s, float* c) {
    float r = degrees * kDegToRad;
    *s = std::sin(r);
    *c = std::cos(r);
}

}  // namespace

void Matrix_Get(int index, Matrix44* out) { *out = s_Matrices[index]; }

void Matrix_GetDevice(Matrix44 out[5]) {
    for (int i = 0; i < 5; ++i) out[i] = s_DeviceMatrices[i];
}

void Matrix_Set(int index, const Matrix44* in) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    s_Matrices[index] = *in;
    if (index == MATRIX_PROJECTION && Graphics_HalfPixelAdjust == 1) {
        PrimitiveOffset.x = 1.0f;
        PrimitiveOffset.y = 1.0f;
        Matrix44& p = s_Matrices[MATRIX_PROJECTION];
        p.m[3][0] = static_cast<float>(p.m[3][0] - 1.0 / static_cast<float>(Graphics_Viewport.width));
        p.m[3][1] = static_cast<float>(p.m[3][1] + 1.0 / static_cast<float>(Graphics_Viewport.height));
    }
    Matrix_Multiply(&s_Matrices[MATRIX_WORLD_VIEW], &s_Matrices[MATRIX_WORLD], &s_Matrices[MATRIX_VIEW]);
    Matrix_Multiply(&s_Matrices[MATRIX_WORLD_VIEW_PROJECTION], &s_Matrices[MATRIX_WORLD_VIEW],
                    &s_Matrices[MATRIX_PROJECTION]);
    DeviceTransform which = index == MATRIX_VIEW ? DTS_VIEW : index == MATRIX_PROJECTION ? DTS_PROJECTION : DTS_WORLD;
    g_GraphicsDevice->SetTransform(which, &in->m[0][0]);
    if (index == MATRIX_PROJECTION) Graphics_UpdateFogRange();
    Matrix44* d = s_DeviceMatrices;
    d[index] = *in;
    Matrix_Multiply(&d[MATRIX_WORLD_VIEW], &d[MATRIX_WORLD], &d[MATRIX_VIEW]);
    Matrix_Multiply(&d[MATRIX_WORLD_VIEW_PROJECTION], &d[MATRIX_WORLD_VIEW], &d[MATRIX_PROJECTION]);
    if (Matrix_OnShaderMatrices) Matrix_OnShaderMatrices(d);
}

void Matrix_Identity(Matrix44* out) {
    std::memset(out, 0, sizeof *out);
    out->m[0][0] = out->m[1][1] = out->m[2][2] = out->m[3][3] = 1.0f;
}

void Matrix_Multiply(Matrix44* out, const Matrix44* a, const Matrix44* b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            long double s = static_cast<long double>(a->m[i][0]) * b->m[0][j] +
                            static_cast<long double>(a->m[i][1]) * b->m[1][j] +
                            static_cast<long double>(a->m[i][2]) * b->m[2][j] +
                            static_cast<long double>(a->m[i][3]) * b->m[3][j];
            out->m[i][j] = static_cast<float>(s);
        }
}

void Matrix_BuildRotationX(Matrix44* out, float degrees) {
    float s, c;
    SinCos(degrees, &s, &c);
    Matrix_Identity(out);
    out->m[1][1] = c;
    out->m[1][2] = -s;
    out->m[2][1] = s;
    out->m[2][2] = c;
}

void Matrix_BuildRotationY(Matrix44* out, float degrees) {
    float s, c;
    SinCos(degrees, &s, &c);
    Matrix_Identity(out);
    out->m[0][0] = c;
    out->m[0][2] = s;
    out->m[2][0] = -s;
    out->m[2][2] = c;
}

void Matrix_BuildRotationZ(Matrix44* out, float degrees) {
    float s, c;
    SinCos(degrees, &s, &c);
    Matrix_Identity(out);
    out->m[0][0] = c;
    out->m[0][1] = -s;
    out->m[1][0] = s;
    out->m[1][1] = c;
}

void Matrix_BuildRotationAxis(Matrix44* out, Vec3* axis, float degrees) {
    Vec3_Normalise(axis);
    float s, c;
    SinCos(degrees, &s, &c);
    float t = 1.0f - c, x = axis->x, y = axis->y, z = axis->z;
    Matrix_Identity(out);
    out->m[0][0] = t * x * x + c;
    out->m[0][1] = t * x * y + s * z;
    out->m[0][2] = t * x * z - s * y;
    out->m[1][0] = t * x * y - s * z;
    out->m[1][1] = t * y * y + c;
    out->m[1][2] = t * y * z + s * x;
    out->m[2][0] = t * x * z + s * y;
    out->m[2][1] = t * y * z - s * x;
    out->m[2][2] = t * z * z + c;
}

namespace {
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

void Matrix_BuildLookAt(Matrix44* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
    Vec3 z = {at->x - eye->x, at->y - eye->y, at->z - eye->z};
    Vec3_Normalise(&z);
    Vec3 u;
    Vec3_NormaliseTo(up, &u);
    Vec3 x = Cross(u, z);
    Vec3_Normalise(&x);
    Vec3 y = Cross(z, x);
    Vec3_Normalise(&y);
    float r[16] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Dot(x, *eye), -Dot(y, *eye), -Dot(z, *eye), 1};
    std::memcpy(out->m, r, sizeof r);
}

namespace {
bool ProjectionGuard(Matrix44* out, float a, float b, float zn, float zf) {
    if (a == 0.0f || b == 0.0f || zn == zf) {
        Matrix_Identity(out);
        return false;
    }
    std::memset(out, 0, sizeof *out);
    return true;
}
}  // namespace

void Matrix_BuildPerspective(Matrix44* out, float w, float h, float zn, float zf) {
    if (!ProjectionGuard(out, w, h, zn, zf)) return;
    out->m[0][0] = 2 * zn / w;
    out->m[1][1] = 2 * zn / h;
    out->m[2][2] = zf / (zf - zn);
    out->m[2][3] = 1;
    out->m[3][2] = -zn * zf / (zf - zn);
}

void Matrix_BuildPerspectiveFov(Matrix44* out, float fov, float aspect, float zn, float zf) {
    if (!ProjectionGuard(out, fov, aspect, zn, zf)) return;
    float k = static_cast<float>(1.0f / std::tan(fov * 0.5f));
    out->m[0][0] = k / aspect;
    out->m[1][1] = k;
    out->m[2][2] = zf / (zf - zn);
    out->m[2][3] = 1;
    out->m[3][2] = -zn * zf / (zf - zn);
}

void Matrix_BuildOrtho(Matrix44* out, float w, float h, float zn, float zf) {
    if (!ProjectionGuard(out, w, h, zn, zf)) return;
    out->m[0][0] = 2 / w;
    out->m[1][1] = 2 / h;
    out->m[2][2] = 1 / (zf - zn);
    out->m[3][2] = zn / (zn - zf);
    out->m[3][3] = 1;
}

void Matrix_Build(Matrix44* out, float x, float y, float z, float xrot, float yrot, float zrot, float xscale,
                  float yscale, float zscale) {
    float sx, cx, sy, cy, sz, cz;
    SinCos(xrot, &sx, &cx);
    SinCos(yrot, &sy, &cy);
    SinCos(zrot, &sz, &cz);
    // R = Ry x Rx x Rz in closed form.
    float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    const float scale[3] = {xscale, yscale, zscale};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out->m[i][j] = r[i][j] * scale[j];
        out->m[i][3] = 0;
    }
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    out->m[3][3] = 1;
}

bool Matrix_Invert(Matrix44* mat) {
    double a[16], inv[16];
    for (int i = 0; i < 16; ++i) a[i] = (&mat->m[0][0])[i];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0) return false;
    for (int i = 0; i < 16; ++i) (&mat->m[0][0])[i] = static_cast<float>(inv[i] / det);
    return true;
}

void Vec3_NormaliseTo(const Vec3* v, Vec3* out) {
    float len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    float f = 1.0f / len;
    *out = {v->x * f, v->y * f, v->z * f};
}

void Vec3_Normalise(Vec3* v) {
    float f = 1.0f / std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    v->x *= f;
    v->y *= f;
    v->z *= f;
}

float DrawDepth = 0.0f;
void Graphics_SetDepth(float depth) {
    if (!g_GraphicsSettings.version2 && !Graphics_3DMode) {
        DrawDepth = 0.0f;
        return;
    }
    DrawDepth = depth < -16000.0f ? -16000.0f : depth > 16000.0f ? 16000.0f : depth;
}
