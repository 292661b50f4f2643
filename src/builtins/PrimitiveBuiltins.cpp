// The 2D primitive built-ins and the primitives built vertex by vertex. None
// of them sets a result.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "core/ValueArgs.h"
#include "gfx/Colour.h"
#include "gfx/Primitives.h"
#include "vm/Services.h"

void (*Draw_PathHook)(int32_t path, float x, float y, bool absolute) = nullptr;

namespace {

float F(const RValue* a, int32_t argc, int i) { return ArgFloat(a, argc, i); }
uint32_t C(const RValue* a, int32_t argc, int i) { return static_cast<uint32_t>(ArgInt(a, argc, i)); }
bool B(const RValue* a, int32_t argc, int i) { return ArgBool(a, argc, i); }

GFX_BUILTIN(F_DrawClear) { Draw_Clear(C(args, argc, 0) | 0xFF000000u); }
GFX_BUILTIN(F_DrawClearAlpha) { Draw_ClearAlpha(C(args, argc, 0), F(args, argc, 1)); }
GFX_BUILTIN(F_DrawPoint) { Draw_Point(F(args, argc, 0), F(args, argc, 1)); }
GFX_BUILTIN(F_DrawPointColour) { Draw_PointColour(F(args, argc, 0), F(args, argc, 1), C(args, argc, 2)); }
GFX_BUILTIN(F_DrawLine) { Draw_Line(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3)); }
GFX_BUILTIN(F_DrawLineColour) {
    Draw_LineColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), C(args, argc, 4),
                    C(args, argc, 5));
}
GFX_BUILTIN(F_DrawLineWidth) {
    Draw_LineWidth(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4));
}
GFX_BUILTIN(F_DrawLineWidthColour) {
    Draw_LineWidthColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                         C(args, argc, 5), C(args, argc, 6));
}
GFX_BUILTIN(F_DrawTriangle) {
    Draw_Triangle(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                  F(args, argc, 5), F(args, argc, 6) > 0);
}
GFX_BUILTIN(F_DrawTriangleColour) {
    Draw_TriangleColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                        F(args, argc, 5), C(args, argc, 6), C(args, argc, 7), C(args, argc, 8), B(args, argc, 9));
}
GFX_BUILTIN(F_DrawRectangle) {
    Draw_Rectangle(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), B(args, argc, 4));
}
GFX_BUILTIN(F_DrawRectangleColour) {
    Draw_RectangleColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), C(args, argc, 4),
                         C(args, argc, 5), C(args, argc, 6), C(args, argc, 7), B(args, argc, 8));
}
GFX_BUILTIN(F_DrawRoundRect) {
    Draw_RoundRect(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), 10, 10, B(args, argc, 4));
}
GFX_BUILTIN(F_DrawRoundRectExt) {
    Draw_RoundRect(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                   F(args, argc, 5), F(args, argc, 6) > 0);
}
GFX_BUILTIN(F_DrawRoundRectColour) {
    Draw_RoundRectColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), 10, 10,
                         C(args, argc, 4), C(args, argc, 5), B(args, argc, 6));
}
GFX_BUILTIN(F_DrawRoundRectColourExt) {
    Draw_RoundRectColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                         F(args, argc, 5), C(args, argc, 6), C(args, argc, 7), B(args, argc, 8));
}
GFX_BUILTIN(F_DrawCircle) { Draw_Circle(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), B(args, argc, 3)); }
GFX_BUILTIN(F_DrawCircleColour) {
    Draw_CircleColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), C(args, argc, 3), C(args, argc, 4),
                      B(args, argc, 5));
}
GFX_BUILTIN(F_DrawEllipse) {
    Draw_Ellipse(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), B(args, argc, 4));
}
GFX_BUILTIN(F_DrawEllipseColour) {
    Draw_EllipseColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), C(args, argc, 4),
                       C(args, argc, 5), B(args, argc, 6));
}
GFX_BUILTIN(F_DrawArrow) {
    Draw_Arrow(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4));
}
GFX_BUILTIN(F_DrawButton) {
    Draw_Button(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), B(args, argc, 4));
}
GFX_BUILTIN(F_DrawHealthbar) {
    uint32_t minC = C(args, argc, 6), maxC = C(args, argc, 7);
    Draw_Healthbar(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), F(args, argc, 4),
                   C(args, argc, 5), minC, Colour_Merge(minC, maxC, 0.5f), maxC, ArgInt(args, argc, 8),
                   B(args, argc, 9), B(args, argc, 10));
}
GFX_BUILTIN(F_DrawPath) {
    int32_t path = ArgInt(args, argc, 0);
    double length = 0;
    if (!g_ResourceServices.pathLength || !g_ResourceServices.pathLength(path, &length)) {
        Gfx_ReportError("Trying to drawn non-existing path.");
        return;
    }
    if (Draw_PathHook) Draw_PathHook(path, F(args, argc, 1), F(args, argc, 2), B(args, argc, 3));
}
GFX_BUILTIN(F_DrawSetCirclePrecision) { Draw_SetCirclePrecision(ArgInt(args, argc, 0)); }

GFX_BUILTIN(F_PrimitiveBegin) { Draw_PrimitiveBegin(ArgInt(args, argc, 0), -1); }
GFX_BUILTIN(F_PrimitiveBeginTexture) {
    Draw_PrimitiveBegin(ArgInt(args, argc, 0), argc > 1 ? Value_GetArgPtrOrInt(args, 1) : -1);
}
GFX_BUILTIN(F_Vertex) { Draw_Vertex(F(args, argc, 0), F(args, argc, 1)); }
GFX_BUILTIN(F_VertexColour) {
    Draw_VertexColour(F(args, argc, 0), F(args, argc, 1), C(args, argc, 2), F(args, argc, 3));
}
GFX_BUILTIN(F_VertexTexture) { Draw_VertexTexture(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3)); }
GFX_BUILTIN(F_VertexTextureColour) {
    Draw_VertexTextureColour(F(args, argc, 0), F(args, argc, 1), F(args, argc, 2), F(args, argc, 3), C(args, argc, 4),
                             F(args, argc, 5));
}
GFX_BUILTIN(F_PrimitiveEnd) { Draw_PrimitiveEnd(); }

const GfxBuiltin kShapes[] = {
    {"draw_clear", F_DrawClear, 1, 0},
    {"draw_clear_alpha", F_DrawClearAlpha, 2, 0},
    {"draw_point", F_DrawPoint, 2, 0},
    {"draw_line", F_DrawLine, 4, 0},
    {"draw_line_width", F_DrawLineWidth, 5, 0},
    {"draw_rectangle", F_DrawRectangle, 5, 0},
    {"draw_roundrect", F_DrawRoundRect, 5, 0},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7, 0},
    {"draw_triangle", F_DrawTriangle, 7, 0},
    {"draw_circle", F_DrawCircle, 4, 0},
    {"draw_ellipse", F_DrawEllipse, 5, 0},
    {"draw_arrow", F_DrawArrow, 5, 0},
    {"draw_button", F_DrawButton, 5, 0},
    {"draw_healthbar", F_DrawHealthbar, 11, 0},
    {"draw_path", F_DrawPath, 4, 0},
    {"draw_point_color", F_DrawPointColour, 3, 1},
    {"draw_point_colour", F_DrawPointColour, 3, 1},
    {"draw_line_color", F_DrawLineColour, 6, 1},
    {"draw_line_colour", F_DrawLineColour, 6, 1},
    {"draw_line_width_color", F_DrawLineWidthColour, 7, 1},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7, 1},
    {"draw_rectangle_color", F_DrawRectangleColour, 9, 1},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9, 1},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7, 1},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7, 1},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9, 1},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 9, 1},
    {"draw_triangle_color", F_DrawTriangleColour, 10, 1},
    {"draw_triangle_colour", F_DrawTriangleColour, 10, 1},
    {"draw_circle_color", F_DrawCircleColour, 6, 1},
    {"draw_circle_colour", F_DrawCircleColour, 6, 1},
    {"draw_ellipse_color", F_DrawEllipseColour, 7, 1},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7, 1},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1, 1},
    {"draw_primitive_begin", F_PrimitiveBegin, 1, 1},
    {"draw_primitive_begin_texture", F_PrimitiveBeginTexture, 2, 1},
    {"draw_primitive_end", F_PrimitiveEnd, 0, 1},
    {"draw_vertex", F_Vertex, 2, 1},
    {"draw_vertex_color", F_VertexColour, 4, 1},
    {"draw_vertex_colour", F_VertexColour, 4, 1},
    {"draw_vertex_texture", F_VertexTexture, 4, 1},
    {"draw_vertex_texture_color", F_VertexTextureColour, 6, 1},
    {"draw_vertex_texture_colour", F_VertexTextureColour, 6, 1},
};

}  // namespace

void PrimitiveBuiltins_Register() { Gfx_AddBuiltins(kShapes); }
