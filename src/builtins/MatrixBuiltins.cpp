// The matrix built-ins: the current view, projection and world matrices as
// arrays of 16 reals (row by row), the builders, products and point
// transforms, the frustum of the current view and projection, and the
// script's own stack of matrices (version-2 projects).
#include <cmath>
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "core/ValueConvert.h"
#include "core/Error.h"
#include "gfx/Matrix.h"
#include "gfx/ViewArea.h"
#include "vm/Services.h"

namespace {

constexpr int STACK_ENTRIES = 51;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

struct MatrixStack {
    Matrix44 entries[STACK_ENTRIES];
    int top;
};
MatrixStack s_Stack;

struct Plane {
    float a, b, c, d;
};
Plane s_Frustum[6];

void Fatal(const char* message) { Vm_ReportError(message, true); }
void Report(const char* message) { Vm_ReportError(message, false); }

// The first row of an array value holding at least 16 elements, or null.
const ArrayRow* MatrixRow(const RValue* v, bool exactly16) {
    if (Value_Kind(v) != VALUE_ARRAY || !v->arr || v->arr->rowCount < 1) return nullptr;
    const ArrayRow* row = &v->arr->rows[0];
    if (exactly16 ? row->length != 16 : row->length < 16) return nullptr;
    return row;
}

Matrix44 FromRow(const ArrayRow* row) {
    Matrix44 m;
    for (int k = 0; k < 16; ++k) m.m[k / 4][k % 4] = static_cast<float>(Value_ToReal(&row->values[k]));
    return m;
}

void Result(RValue* result, const Matrix44& m) {
    double v[16];
    for (int k = 0; k < 16; ++k) v[k] = m.m[k / 4][k % 4];
    Value_MakeRealArray(result, 16, v);
}

float F(const RValue* args, int32_t argc, int i) { return ArgFloat(args, argc, i); }

GFX_BUILTIN(F_MatrixGet) {
    const int32_t kind = ArgInt(args, argc, 0);
    if (kind < 0 || kind > 2) {
        Fatal("Illegal matrix type");
        return;
    }
    Matrix44 m;
    Matrix_Get(kind, &m);
    Result(result, m);
}

GFX_BUILTIN(F_MatrixSet) {
    const int32_t kind = ArgInt(args, argc, 0);
    if (kind < 0 || kind > 2) {
        Fatal("Illegal matrix type");
        return;
    }
    const ArrayRow* row = argc > 1 ? MatrixRow(&args[1], true) : nullptr;
    if (!row) {
        Fatal("Illegal matrix");
        return;
    }
    const Matrix44 m = FromRow(row);
    Matrix_Set(kind, &m);
    if (kind == MATRIX_WORLD) Graphics_InvalidateCullRect();
}

GFX_BUILTIN(F_MatrixBuildIdentity) {
    Matrix44 m;
    Matrix_Identity(&m);
    Result(result, m);
}

GFX_BUILTIN(F_MatrixBuild) {
    if (argc != 9) {
        Fatal("Illegal argument count or type");
        return;
    }
    Matrix44 m;
    Matrix_Build(&m, F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                 F(args, argc, 5), F(args, argc, 6), F(args, argc, 7), F(args, argc, 8));
    Result(result, m);
}

GFX_BUILTIN(F_MatrixBuildLookAt) {
    const Vec3 from{F(args, argc, 0), F(args, argc, 1), F(args, argc, 2)};
    const Vec3 to{F(args, argc, 3), F(args, argc, 4), F(args, argc, 5)};
    const Vec3 up{F(args, argc, 6), F(args, argc, 7), F(args, argc, 8)};
    Matrix44 m;
    Matrix_BuildLookAt(&m, &from, &to, &up);
    Result(result, m);
}

GFX_BUILTIN(F_MatrixBuildOrtho) {
    Matrix44 m;
    Matrix_BuildOrtho(&m, F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3));
    Result(result, m);
}

GFX_BUILTIN(F_MatrixBuildPerspective) {
    const float w = F(args, argc, 0), h = F(args, argc, 1);
    if (w == 0 || h == 0) {
        Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    Matrix44 m;
    Matrix_BuildPerspective(&m, w, h, F(args, argc, 2), F(args, argc, 3));
    Result(result, m);
}

GFX_BUILTIN(F_MatrixBuildPerspectiveFov) {
    const float fov = F(args, argc, 0), aspect = F(args, argc, 1);
    if (fov == 0 || aspect == 0) {
        Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    Matrix44 m;
    Matrix_BuildPerspectiveFov(&m, fov * DEGREES_TO_RADIANS, aspect, F(args, argc, 2), F(args, argc, 3));
    Result(result, m);
}

GFX_BUILTIN(F_MatrixMultiply) {
    if (argc != 2) {
        Error_Runtime("Illegal argument count expected 2 got %d", argc);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (Value_Kind(&args[i]) != VALUE_ARRAY) {
            Error_Runtime("Illegal argument type expected array");
            return;
        }
        if (!MatrixRow(&args[i], true)) {
            Error_Runtime("Illegal matrix expected array with 16 elements");
            return;
        }
    }
    const Matrix44 a = FromRow(MatrixRow(&args[0], true)), b = FromRow(MatrixRow(&args[1], true));
    Matrix44 out;
    Matrix_Multiply(&out, &a, &b);
    Result(result, out);
}

GFX_BUILTIN(F_MatrixTransformVertex) {
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_ARRAY) {
        Fatal("Illegal argument type");
        return;
    }
    // A row shorter than 16 is read as far as it goes; the rest counts 0.
    Matrix44 m{};
    if (args[0].arr && args[0].arr->rowCount > 0) {
        const ArrayRow& row = args[0].arr->rows[0];
        for (int k = 0; k < 16 && k < row.length; ++k)
            m.m[k / 4][k % 4] = static_cast<float>(Value_ToReal(&row.values[k]));
    }
    const float x = F(args, argc, 1), y = F(args, argc, 2), z = F(args, argc, 3);
    double v[3];
    for (int j = 0; j < 3; ++j)
        v[j] = static_cast<float>(x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j]);
    Value_MakeRealArray(result, 3, v);
}

GFX_BUILTIN(F_FrustumBuild) {
    Matrix44 view, projection, m;
    Matrix_Get(MATRIX_VIEW, &view);
    Matrix_Get(MATRIX_PROJECTION, &projection);
    Matrix_Multiply(&m, &view, &projection);
    auto column = [&](int k) { return Plane{m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]}; };
    auto plus = [](Plane p, Plane q) { return Plane{p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d}; };
    auto minus = [](Plane p, Plane q) { return Plane{p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d}; };
    const Plane c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    s_Frustum[0] = plus(c3, c0);
    s_Frustum[1] = minus(c3, c0);
    s_Frustum[2] = minus(c3, c1);
    s_Frustum[3] = plus(c3, c1);
    s_Frustum[4] = c2;
    s_Frustum[5] = minus(c3, c2);
    for (Plane& p : s_Frustum) {
        const float length = std::sqrt(static_cast<float>(p.a * p.a + p.b * p.b + p.c * p.c));
        p = Plane{p.a / length, p.b / length, p.c / length, p.d / length};
    }
    Result_Real(result, 0);
}

GFX_BUILTIN(F_FrustumTestSphere) {
    const float x = F(args, argc, 0), y = F(args, argc, 1), z = F(args, argc, 2), r = F(args, argc, 3);
    for (const Plane& p : s_Frustum) {
        float d = p.a * x + p.b * y + p.c * z;
        d = d + p.d;
        d = d + r;
        if (d < 0) {
            Result_Real(result, 0);
            return;
        }
    }
    Result_Real(result, 1);
}

// ---------------------------------------------------------------- the script's stack
GFX_BUILTIN(F_MatrixStackPush) {
    MatrixStack& s = s_Stack;
    if (s.top >= STACK_ENTRIES - 1) {
        Fatal("matrix_stack_push() - stack is full");
        return;
    }
    if (argc == 0) {
        s.entries[s.top + 1] = s.entries[s.top];
        ++s.top;
        return;
    }
    if (Value_Kind(&args[0]) != VALUE_ARRAY) {
        Report("matrix_stack_push() - argument must be matrix");
        return;
    }
    const ArrayRow* row = MatrixRow(&args[0], true);
    if (!row) {
        Fatal("matrix_stack_multiply() - matrix not valid");
        return;
    }
    const Matrix44 m = FromRow(row);
    Matrix44 product;
    Matrix_Multiply(&product, &m, &s.entries[s.top]);
    s.entries[++s.top] = product;
}

GFX_BUILTIN(F_MatrixStackPop) {
    MatrixStack& s = s_Stack;
    if (--s.top < 0) {
        Matrix_Identity(&s.entries[0]);
        s.top = 0;
    }
}

GFX_BUILTIN(F_MatrixStackSet) {
    if (argc != 1 || Value_Kind(&args[0]) != VALUE_ARRAY) {
        Report("matrix_stack_set() - expects matrix");
        return;
    }
    const ArrayRow* row = MatrixRow(&args[0], true);
    if (!row) {
        Fatal("matrix_stack_set() - Illegal matrix");
        return;
    }
    s_Stack.entries[s_Stack.top] = FromRow(row);
}

GFX_BUILTIN(F_MatrixStackClear) {
    Matrix_Identity(&s_Stack.entries[0]);
    s_Stack.top = 0;
}
GFX_BUILTIN(F_MatrixStackTop) { Result(result, s_Stack.entries[s_Stack.top]); }
GFX_BUILTIN(F_MatrixStackIsEmpty) { Result_Real(result, s_Stack.top == 0 ? 1 : 0); }

const GfxBuiltin kMatrices[] = {
    {"matrix_get", F_MatrixGet, 1, 1},
    {"matrix_set", F_MatrixSet, 2, 1},
    {"matrix_build_identity", F_MatrixBuildIdentity, 0, 1},
    {"matrix_build", F_MatrixBuild, 9, 1},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9, 1},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4, 1},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4, 1},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4, 1},
    {"matrix_multiply", F_MatrixMultiply, 2, 1},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4, 1},
    {"frustum_build", F_FrustumBuild, 0, 1},
    {"frustum_test_sphere", F_FrustumTestSphere, 4, 1},
};

const GfxBuiltin kMatrixStack[] = {
    {"matrix_stack_push", F_MatrixStackPush, 0, 1},
    {"matrix_stack_pop", F_MatrixStackPop, 0, 1},
    {"matrix_stack_set", F_MatrixStackSet, 1, 1},
    {"matrix_stack_clear", F_MatrixStackClear, 0, 1},
    {"matrix_stack_top", F_MatrixStackTop, 0, 1},
    {"matrix_stack_is_empty", F_MatrixStackIsEmpty, 0, 1},
};

}  // namespace

void MatrixBuiltins_Register() { Gfx_AddBuiltins(kMatrices); }

void MatrixStackBuiltins_Register() {
    Gfx_AddBuiltins(kMatrixStack);
    Matrix_Identity(&s_Stack.entries[0]);
    s_Stack.top = 0;
}
