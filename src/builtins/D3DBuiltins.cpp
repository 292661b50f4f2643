// The transform stack, projection and 3D-mode built-ins of projects without
// the version-2 flag (version-2 projects do not get these names), and the
// registration of every 3D, matrix, GPU-state and light built-in in three
// groups: the first-generation names, the names every project gets, and
// the version-2 names.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/DrawColour.h"
#include "gfx/TextureRegistry.h"
#include "gfx/Transform.h"
#include "gfx/VertexBatch.h"

namespace {

float F(const RValue* a, int32_t argc, int i) { return ArgFloat(a, argc, i); }
Vec3 V(const RValue* a, int32_t argc, int i) { return {F(a, argc, i), F(a, argc, i + 1), F(a, argc, i + 2)}; }
void Truth(RValue* result, bool b) { Value_SetReal(result, b ? 1 : 0); }

Matrix44 Translation(float x, float y, float z) {
    Matrix44 m;
    Matrix_Identity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}
Matrix44 Scaling(float x, float y, float z) {
    Matrix44 m;
    Matrix_Identity(&m);
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}
Matrix44 Rotation(char axis, float degrees) {
    Matrix44 m;
    if (axis == 'x') Matrix_BuildRotationX(&m, degrees);
    else if (axis == 'y') Matrix_BuildRotationY(&m, degrees);
    else Matrix_BuildRotationZ(&m, degrees);
    return m;
}
Matrix44 AxisRotation(const RValue* a, int32_t argc) {
    Vec3 axis = V(a, argc, 0);
    Matrix44 m;
    Matrix_BuildRotationAxis(&m, &axis, -F(a, argc, 3));
    return m;
}

GFX_BUILTIN(F_D3DStart) {
    Graphics_Set3DMode(true);
    Value_SetReal(result, 1);
}
GFX_BUILTIN(F_D3DEnd) {
    Graphics_Set3DMode(false);
    Value_SetReal(result, 1);
}
GFX_BUILTIN(F_D3DSetPerspective) { g_GPUCompanion.perspective = ArgBool(args, argc, 0); }
GFX_BUILTIN(F_D3DSetHidden) { Graphics_SetHidden(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_D3DSetDepth) { Graphics_SetDepth(F(args, argc, 0)); }
GFX_BUILTIN(F_D3DSetZWriteEnable) { Graphics_SetZWriteEnable(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_D3DSetCulling) { Graphics_SetCulling(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_D3DSetShading) { Graphics_SetShading(ArgBool(args, argc, 0)); }
GFX_BUILTIN(F_D3DSetProjection) { Transform_SetProjection(V(args, argc, 0), V(args, argc, 3), V(args, argc, 6)); }
GFX_BUILTIN(F_D3DSetProjectionExt) {
    Transform_SetProjectionExt(V(args, argc, 0), V(args, argc, 3), V(args, argc, 6), F(args, argc, 9),
                               F(args, argc, 10), F(args, argc, 11), F(args, argc, 12));
}
GFX_BUILTIN(F_D3DSetProjectionOrtho) {
    Transform_SetProjectionOrtho(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3),
                                 F(args, argc, 4));
}
GFX_BUILTIN(F_D3DSetProjectionPerspective) {
    Transform_SetProjectionPerspective(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3),
                                       F(args, argc, 4));
}
GFX_BUILTIN(F_SetIdentity) {
    Matrix44 m;
    Matrix_Identity(&m);
    Transform_SetWorld(m, false);
}
GFX_BUILTIN(F_SetTranslation) { Transform_SetWorld(Translation(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2)), false); }
GFX_BUILTIN(F_SetScaling) { Transform_SetWorld(Scaling(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2)), false); }
GFX_BUILTIN(F_SetRotationX) { Transform_SetWorld(Rotation('x', F(args, argc, 0)), false); }
GFX_BUILTIN(F_SetRotationY) { Transform_SetWorld(Rotation('y', F(args, argc, 0)), false); }
GFX_BUILTIN(F_SetRotationZ) { Transform_SetWorld(Rotation('z', F(args, argc, 0)), false); }
GFX_BUILTIN(F_SetRotationAxis) { Transform_SetWorld(AxisRotation(args, argc), false); }
GFX_BUILTIN(F_AddTranslation) { Transform_SetWorld(Translation(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2)), true); }
GFX_BUILTIN(F_AddScaling) { Transform_SetWorld(Scaling(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2)), true); }
GFX_BUILTIN(F_AddRotationX) { Transform_SetWorld(Rotation('x', F(args, argc, 0)), true); }
GFX_BUILTIN(F_AddRotationY) { Transform_SetWorld(Rotation('y', F(args, argc, 0)), true); }
GFX_BUILTIN(F_AddRotationZ) { Transform_SetWorld(Rotation('z', F(args, argc, 0)), true); }
GFX_BUILTIN(F_AddRotationAxis) { Transform_SetWorld(AxisRotation(args, argc), true); }
GFX_BUILTIN(F_StackClear) { TransformStack_Clear(); }
GFX_BUILTIN(F_StackEmpty) { Truth(result, TransformStack_Empty()); }
GFX_BUILTIN(F_StackPush) { Truth(result, TransformStack_Push()); }
GFX_BUILTIN(F_StackPop) { Truth(result, TransformStack_Pop()); }
GFX_BUILTIN(F_StackTop) { Truth(result, TransformStack_Top()); }
GFX_BUILTIN(F_StackDiscard) { Truth(result, TransformStack_Discard()); }
GFX_BUILTIN(F_TransformVertex) {
    Matrix44 w;
    Matrix_Get(MATRIX_WORLD, &w);
    float x = F(args, argc, 0), y = F(args, argc, 1), z = F(args, argc, 2);
    double v[3];
    for (int j = 0; j < 3; ++j) v[j] = x * w.m[0][j] + y * w.m[1][j] + z * w.m[2][j] + w.m[3][j];
    Value_MakeRealArray(result, 3, v);
}

const GfxBuiltin kD3D[] = {
    {"d3d_start", F_D3DStart, 0, 1},
    {"d3d_end", F_D3DEnd, 0, 1},
    {"d3d_set_perspective", F_D3DSetPerspective, 1, 1},
    {"d3d_set_hidden", F_D3DSetHidden, 1, 1},
    {"d3d_set_depth", F_D3DSetDepth, 1, 1},
    {"d3d_set_zwriteenable", F_D3DSetZWriteEnable, 1, 1},
    {"d3d_set_culling", F_D3DSetCulling, 1, 1},
    {"d3d_set_shading", F_D3DSetShading, 1, 1},
    {"d3d_set_projection", F_D3DSetProjection, 9, 1},
    {"d3d_set_projection_ext", F_D3DSetProjectionExt, 13, 1},
    {"d3d_set_projection_ortho", F_D3DSetProjectionOrtho, 5, 1},
    {"d3d_set_projection_perspective", F_D3DSetProjectionPerspective, 5, 1},
    {"d3d_transform_set_identity", F_SetIdentity, 0, 1},
    {"d3d_transform_set_translation", F_SetTranslation, 3, 1},
    {"d3d_transform_set_scaling", F_SetScaling, 3, 1},
    {"d3d_transform_set_rotation_x", F_SetRotationX, 1, 1},
    {"d3d_transform_set_rotation_y", F_SetRotationY, 1, 1},
    {"d3d_transform_set_rotation_z", F_SetRotationZ, 1, 1},
    {"d3d_transform_set_rotation_axis", F_SetRotationAxis, 4, 1},
    {"d3d_transform_add_translation", F_AddTranslation, 3, 1},
    {"d3d_transform_add_scaling", F_AddScaling, 3, 1},
    {"d3d_transform_add_rotation_x", F_AddRotationX, 1, 1},
    {"d3d_transform_add_rotation_y", F_AddRotationY, 1, 1},
    {"d3d_transform_add_rotation_z", F_AddRotationZ, 1, 1},
    {"d3d_transform_add_rotation_axis", F_AddRotationAxis, 4, 1},
    {"d3d_transform_stack_clear", F_StackClear, 0, 1},
    {"d3d_transform_stack_empty", F_StackEmpty, 0, 1},
    {"d3d_transform_stack_push", F_StackPush, 0, 1},
    {"d3d_transform_stack_pop", F_StackPop, 0, 1},
    {"d3d_transform_stack_top", F_StackTop, 0, 1},
    {"d3d_transform_stack_discard", F_StackDiscard, 0, 1},
    {"d3d_transform_vertex", F_TransformVertex, 3, 1},
};

GFX_BUILTIN(F_DrawFlush) {
    Graphics_FlushBatch();
    Value_SetReal(result, 0);
}
GFX_BUILTIN(F_DrawTextureFlush) {
    Graphics_FlushBatch();
    Texture_FlushAll(false);
    Value_SetReal(result, 0);
}
GFX_BUILTIN(F_EnableAlphaBlend) { GPUState_SetRenderState(12, ArgInt(args, argc, 0)); }

const GfxBuiltin kFirstGenerationBlend[] = {
    {"Zuvo_EnableAlphaBlend", F_EnableAlphaBlend, 1, 0},
    {"draw_enable_alphablend", F_EnableAlphaBlend, 1, 0},
};
const GfxBuiltin kFlushes[] = {
    {"draw_texture_flush", F_DrawTextureFlush, 0, 0},
    {"draw_flush", F_DrawFlush, 0, 0},
};

}  // namespace

void D3DBuiltins_Register() {
    const bool version2 = g_GraphicsSettings.version2;
    if (!version2) {
        Gfx_AddBuiltins(kD3D);
        D3DPrimitiveBuiltins_Register();
        LightBuiltins_RegisterFirstGeneration();
        ModelBuiltins_Register();
        Gfx_AddBuiltins(kFirstGenerationBlend);
    }
    MatrixBuiltins_Register();
    Gfx_AddBuiltins(kFlushes);
    if (version2) {
        MatrixStackBuiltins_Register();
        GpuStateBuiltins_Register();
        LightBuiltins_RegisterVersion2();
        DrawColour.colour = 0xFFFFFFFFu;
    }
}
