// The first-generation 3D primitive and shape built-ins: a primitive
// built vertex by vertex in eight vertex forms, and the ready-made block,
// cylinder, cone, ellipsoid, wall and floor. Numbers are read as single
// precision, colours as 32-bit integers; none sets a result.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "gfx/Prim3D.h"

namespace {

float F(const RValue* args, int32_t argc, int i) { return ArgFloat(args, argc, i); }
intptr_t Texture(const RValue* args, int32_t argc, int i) {
    return i < argc ? Value_GetArgPtrOrInt(args, i) : -1;
}
uint32_t Explicit(const RValue* args, int32_t argc, int colour) {
    return Prim3D_Colour(static_cast<uint32_t>(ArgInt(args, argc, colour)), F(args, argc, colour + 1));
}

GFX_BUILTIN(F_PrimitiveBegin) { Prim3D_Begin(ArgInt(args, argc, 0), -1); }
GFX_BUILTIN(F_PrimitiveBeginTexture) { Prim3D_Begin(ArgInt(args, argc, 0), Texture(args, argc, 1)); }
GFX_BUILTIN(F_PrimitiveEnd) { Prim3D_Submit(); }

GFX_BUILTIN(F_Vertex) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), 0, 0, 0, Prim3D_DrawColour(), 0, 0, false);
}
GFX_BUILTIN(F_VertexColour) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), 0, 0, 0, Explicit(args, argc, 3), 0, 0, false);
}
GFX_BUILTIN(F_VertexTexture) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), 0, 0, 0, Prim3D_DrawColour(), F(args, argc, 3),
                  F(args, argc, 4), true);
}
GFX_BUILTIN(F_VertexTextureColour) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), 0, 0, 0, Explicit(args, argc, 5),
                  F(args, argc, 3), F(args, argc, 4), true);
}
GFX_BUILTIN(F_VertexNormal) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                  F(args, argc, 5), Prim3D_DrawColour(), 0, 0, false);
}
GFX_BUILTIN(F_VertexNormalColour) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                  F(args, argc, 5), Explicit(args, argc, 6), 0, 0, false);
}
GFX_BUILTIN(F_VertexNormalTexture) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                  F(args, argc, 5), Prim3D_DrawColour(), F(args, argc, 6), F(args, argc, 7), true);
}
GFX_BUILTIN(F_VertexNormalTextureColour) {
    Prim3D_Vertex(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                  F(args, argc, 5), Explicit(args, argc, 8), F(args, argc, 6), F(args, argc, 7), true);
}

#define SHAPE_ARGS                                                                                       \
    F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4), F(args, argc, 5), \
        Texture(args, argc, 6), F(args, argc, 7), F(args, argc, 8)

GFX_BUILTIN(F_DrawBlock) { Prim3D_Block(SHAPE_ARGS); }
GFX_BUILTIN(F_DrawCylinder) { Prim3D_Cylinder(SHAPE_ARGS, ArgBool(args, argc, 9), ArgInt(args, argc, 10)); }
GFX_BUILTIN(F_DrawCone) { Prim3D_Cone(SHAPE_ARGS, ArgBool(args, argc, 9), ArgInt(args, argc, 10)); }
GFX_BUILTIN(F_DrawEllipsoid) { Prim3D_Ellipsoid(SHAPE_ARGS, ArgInt(args, argc, 9)); }
GFX_BUILTIN(F_DrawWall) { Prim3D_Wall(SHAPE_ARGS); }
GFX_BUILTIN(F_DrawFloor) { Prim3D_Floor(SHAPE_ARGS); }

const GfxBuiltin kPrimitives[] = {
    {"d3d_primitive_begin", F_PrimitiveBegin, 1, 1},
    {"d3d_primitive_begin_texture", F_PrimitiveBeginTexture, 2, 1},
    {"d3d_primitive_end", F_PrimitiveEnd, 0, 1},
    {"d3d_vertex", F_Vertex, 3, 1},
    {"d3d_vertex_color", F_VertexColour, 5, 1},
    {"d3d_vertex_colour", F_VertexColour, 5, 1},
    {"d3d_vertex_texture", F_VertexTexture, 5, 1},
    {"d3d_vertex_texture_color", F_VertexTextureColour, 7, 1},
    {"d3d_vertex_texture_colour", F_VertexTextureColour, 7, 1},
    {"d3d_vertex_normal", F_VertexNormal, 6, 1},
    {"d3d_vertex_normal_color", F_VertexNormalColour, 8, 1},
    {"d3d_vertex_normal_colour", F_VertexNormalColour, 8, 1},
    {"d3d_vertex_normal_texture", F_VertexNormalTexture, 8, 1},
    {"d3d_vertex_normal_texture_color", F_VertexNormalTextureColour, 10, 1},
    {"d3d_vertex_normal_texture_colour", F_VertexNormalTextureColour, 10, 1},
    {"d3d_draw_block", F_DrawBlock, 9, 1},
    {"d3d_draw_cylinder", F_DrawCylinder, 11, 1},
    {"d3d_draw_cone", F_DrawCone, 11, 1},
    {"d3d_draw_ellipsoid", F_DrawEllipsoid, 10, 1},
    {"d3d_draw_wall", F_DrawWall, 9, 1},
    {"d3d_draw_floor", F_DrawFloor, 9, 1},
};

}  // namespace

void D3DPrimitiveBuiltins_Register() { Gfx_AddBuiltins(kPrimitives); }
