// The vertex format built-ins: a format built element by element between
// vertex_format_begin and vertex_format_end, and deleted by id.
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "gfx/VertexFormat.h"

namespace {

void AddFixed(const char* name, int32_t type, int32_t usage) {
    switch (VertexFormat_AddFixed(type, usage)) {
        case 1: Gfx_ReportError((std::string(name) + "(): haven't started a new format.").c_str()); break;
        case 2: Gfx_ReportError((std::string(name) + "(): Too many elements").c_str()); break;
        default: break;
    }
}

GFX_BUILTIN(F_VertexFormatBegin) {
    Value_SetReal(result, -1);
    if (argc != 0) {
        Gfx_ReportError("vertex_format_begin(): Illegal argument count");
        return;
    }
    if (!VertexFormat_Begin())
        Gfx_ReportError("vertex_format_begin(): Can't start a new format, still creating another one.");
}
GFX_BUILTIN(F_VertexFormatAddPosition) { AddFixed("vertex_format_add_position", 2, 1); }
GFX_BUILTIN(F_VertexFormatAddPosition3d) { AddFixed("vertex_format_add_position_3d", 3, 1); }
GFX_BUILTIN(F_VertexFormatAddColour) { AddFixed("vertex_format_add_colour", 5, 2); }
GFX_BUILTIN(F_VertexFormatAddNormal) { AddFixed("vertex_format_add_normal", 3, 3); }
GFX_BUILTIN(F_VertexFormatAddTexcoord) { AddFixed("vertex_format_add_textcoord", 2, 4); }
GFX_BUILTIN(F_VertexFormatAddCustom) {
    int32_t type = ArgInt(args, argc, 0), usage = ArgInt(args, argc, 1);
    if (type < 1 || type > 6) {
        Gfx_ReportError("vertex_format_add_custom(): illegal types");
        return;
    }
    if (usage < 1 || usage > 14) {
        Gfx_ReportError("vertex_format_add_custom(): illegal usage");
        return;
    }
    VertexFormat_AddCustom(type, usage);
}
GFX_BUILTIN(F_VertexFormatEnd) {
    int32_t id = VertexFormat_End();
    if (id < 0) {
        Gfx_ReportError("vertex_format_end(): Can't end format, you haven't started one yet.");
        Value_SetReal(result, -1);
        return;
    }
    Value_SetReal(result, id);
}
GFX_BUILTIN(F_VertexFormatDelete) { VertexFormat_Delete(ArgInt(args, argc, 0)); }

const GfxBuiltin kVertexFormatBuiltins[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0, 0},
    {"vertex_format_add_position", F_VertexFormatAddPosition, 0, 0},
    {"vertex_format_add_position_3d", F_VertexFormatAddPosition3d, 0, 0},
    {"vertex_format_add_colour", F_VertexFormatAddColour, 0, 0},
    {"vertex_format_add_color", F_VertexFormatAddColour, 0, 0},
    {"vertex_format_add_normal", F_VertexFormatAddNormal, 0, 0},
    {"vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0, 0},
    {"vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0, 0},
    {"vertex_format_add_custom", F_VertexFormatAddCustom, 2, 0},
    {"vertex_format_end", F_VertexFormatEnd, 0, 0},
    {"vertex_format_delete", F_VertexFormatDelete, 1, 0},
};

}  // namespace

void VertexFormatBuiltins_Register() { Gfx_AddBuiltins(kVertexFormatBuiltins); }
