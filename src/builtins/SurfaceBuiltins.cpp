// The surface built-ins: thin wrappers over the surfaces with their checks
// and messages, and the two operations that live only here (saving a
// surface as a PNG file and copying rectangles between surfaces).
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "gfx/DeviceTexture.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/PngWrite.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "vm/Room.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

bool Missing(int32_t id) {
    if (Surface_Exists(id)) return false;
    Gfx_ReportError("Trying to use non-existing surface.");
    return true;
}

void SwapRB(uint8_t* px, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = px[i * 4];
        px[i * 4] = px[i * 4 + 2];
        px[i * 4 + 2] = b;
    }
}

void Save(int32_t id, const char* name, int x, int y, int w, int h) {
    DeviceTexture* t = Texture_GetHandle(Surface_GetTexture(id));
    if (!t || w < 1 || h < 1) return;
    uint8_t* px = DeviceTexture_ReadPixels(t, x, y, w, h);
    if (!px) return;
    SwapRB(px, static_cast<size_t>(w) * h);
    write_png_file(name, px, w, h);
    Memory_Free(px);
}

uint32_t Pixel(RValue* args, int32_t argc) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return 0;
    uint8_t* px = Surface_ReadPixels(id, ArgInt(args, argc, 1), ArgInt(args, argc, 2), 1, 1);
    if (!px) return 0;
    uint32_t v = static_cast<uint32_t>(px[3]) << 24 | static_cast<uint32_t>(px[0]) << 16 |
                 static_cast<uint32_t>(px[1]) << 8 | px[2];
    Memory_Free(px);
    return v;
}

void Copy(int32_t dest, int x, int y, int32_t source, int sx, int sy, int w, int h) {
    if (Missing(dest) || Missing(source)) return;
    Surface_SetTargetExt(0, dest);
    GPUState_Push();
    DeviceTexture_CopyRect(Texture_GetHandle(Surface_GetTexture(dest)), x, y,
                           Texture_GetHandle(Surface_GetTexture(source)), sx, sy, w, h);
    GPUState_Pop();
    Surface_ResetTarget();
}

float RoomWidth() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0.0f; }
float RoomHeight() { return g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0.0f; }

GFX_BUILTIN(F_SurfaceCreate) {
    int32_t w = ArgInt(args, argc, 0), h = ArgInt(args, argc, 1);
    if (w == 0 || h == 0) Error_Runtime("Can't create a surface with either a width or height of 0");
    Value_SetReal(result, Surface_Create(w, h, -1));
}
GFX_BUILTIN(F_SurfaceCreateSpecial) {
    int32_t w = ArgInt(args, argc, 0), h = ArgInt(args, argc, 1);
    if (w == 0 || h == 0) Error_Runtime("Can't create a surface with either a width or height of 0");
    Value_SetReal(result, Surface_CreateSpecial(w, h, -1, ArgInt(args, argc, 2)));
}
GFX_BUILTIN(F_SurfaceCreateExt) {
    Gfx_ReportError("surface_create_ext() not supported");
    Value_SetReal(result, -1);
}
GFX_BUILTIN(F_SurfaceResize) {
    int32_t id = ArgInt(args, argc, 0), w = ArgInt(args, argc, 1), h = ArgInt(args, argc, 2);
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        Gfx_ReportError("Invalid surface dimensions");
        return;
    }
    if (id == g_AppSurfaceIds.id) {
        g_AppSurfaceIds.newWidth = w;
        g_AppSurfaceIds.newHeight = h;
        g_AppSurfaceIds.resizePending = true;
        Value_SetReal(result, 1);
    } else if (Surface_Exists(id)) {
        if (Surface_Resize(id, w, h)) Value_SetReal(result, 1);
    } else {
        Gfx_ReportError("Surface does not exist");
    }
}
GFX_BUILTIN(F_SurfaceExists) {
    Value_SetReal(result, Surface_Exists(ArgInt(args, argc, 0)) ? 1 : 0);
}
GFX_BUILTIN(F_SurfaceFree) {
    Surface_Free(ArgInt(args, argc, 0), false);
}
GFX_BUILTIN(F_SurfaceGetWidth) {
    Value_SetReal(result, Surface_GetWidth(ArgInt(args, argc, 0)));
}
GFX_BUILTIN(F_SurfaceGetHeight) {
    Value_SetReal(result, Surface_GetHeight(ArgInt(args, argc, 0)));
}
GFX_BUILTIN(F_SurfaceGetTexture) {
    Value_SetPointer(result, Surface_GetTexture(ArgInt(args, argc, 0)));
}
GFX_BUILTIN(F_SurfaceSetTarget) {
    Value_SetReal(result, Surface_SetTargetExt(0, ArgInt(args, argc, 0)) ? 1 : 0);
}
GFX_BUILTIN(F_SurfaceSetTargetExt) {
    Value_SetReal(result, Surface_SetTargetExt(ArgInt(args, argc, 0), ArgInt(args, argc, 1)) ? 1 : 0);
}
GFX_BUILTIN(F_SurfaceResetTarget) {
    Value_SetReal(result, Surface_ResetTarget() ? 1 : 0);
}
GFX_BUILTIN(F_SurfaceDepthDisable) {
    // The registry's flag asks for render targets without depth.
    Surface_DepthDisable = ArgBool(args, argc, 0);
}
GFX_BUILTIN(F_SurfaceGetDepthDisable) {
    Value_SetReal(result, Surface_DepthDisable ? 1 : 0);
}
GFX_BUILTIN(F_DrawSurface) {
    int32_t id = ArgInt(args, argc, 0);
    if (!Missing(id)) Surface_Draw(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
}
GFX_BUILTIN(F_DrawSurfaceExt) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    Surface_DrawExt(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                    ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), static_cast<uint32_t>(ArgInt(args, argc, 6)),
                    ArgFloat(args, argc, 7));
}
GFX_BUILTIN(F_DrawSurfaceStretched) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    Surface_DrawStretched(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                          ArgFloat(args, argc, 4), kWhite, Draw_GetAlpha());
}
GFX_BUILTIN(F_DrawSurfaceStretchedExt) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    Surface_DrawStretched(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                          ArgFloat(args, argc, 4), static_cast<uint32_t>(ArgInt(args, argc, 5)),
                          ArgFloat(args, argc, 6));
}
GFX_BUILTIN(F_DrawSurfacePart) {
    Surface_DrawPart(ArgInt(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                     ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), ArgFloat(args, argc, 6), 1, 1, kWhite,
                     Draw_GetAlpha());
}
GFX_BUILTIN(F_DrawSurfacePartExt) {
    Surface_DrawPart(ArgInt(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                     ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), ArgFloat(args, argc, 6),
                     ArgFloat(args, argc, 7), ArgFloat(args, argc, 8), static_cast<uint32_t>(ArgInt(args, argc, 9)),
                     ArgFloat(args, argc, 10));
}
GFX_BUILTIN(F_DrawSurfaceGeneral) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    auto c = [&](int i) { return static_cast<uint32_t>(ArgInt(args, argc, i)); };
    Surface_DrawGeneral(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                        ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), ArgFloat(args, argc, 6),
                        ArgFloat(args, argc, 7), ArgFloat(args, argc, 8), ArgFloat(args, argc, 9), c(10), c(11), c(12),
                        c(13), ArgFloat(args, argc, 14));
}
GFX_BUILTIN(F_DrawSurfaceTiled) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    Surface_DrawTiled(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), 1, 1, true, true, 0, 0, RoomWidth(),
                      RoomHeight(), kWhite, Draw_GetAlpha());
}
GFX_BUILTIN(F_DrawSurfaceTiledExt) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    Surface_DrawTiled(id, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                      ArgFloat(args, argc, 4), true, true, 0, 0, RoomWidth(), RoomHeight(),
                      static_cast<uint32_t>(ArgInt(args, argc, 5)), ArgFloat(args, argc, 6));
}
GFX_BUILTIN(F_SurfaceSave) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    ArgText name(args, argc, 1);
    Save(id, name.Get(), 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}
GFX_BUILTIN(F_SurfaceSavePart) {
    int32_t id = ArgInt(args, argc, 0);
    if (Missing(id)) return;
    ArgText name(args, argc, 1);
    Save(id, name.Get(), ArgInt(args, argc, 2), ArgInt(args, argc, 3), ArgInt(args, argc, 4), ArgInt(args, argc, 5));
}
GFX_BUILTIN(F_SurfaceGetPixel) {
    Value_SetReal(result, Pixel(args, argc) & 0xFFFFFF);
}
GFX_BUILTIN(F_SurfaceGetPixelExt) {
    Value_SetReal(result, Pixel(args, argc));
}
GFX_BUILTIN(F_SurfaceCopy) {
    int32_t source = ArgInt(args, argc, 3);
    Copy(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2), source, 0, 0, Surface_GetWidth(source),
         Surface_GetHeight(source));
}
GFX_BUILTIN(F_SurfaceCopyPart) {
    Copy(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2), ArgInt(args, argc, 3),
         ArgInt(args, argc, 4), ArgInt(args, argc, 5), ArgInt(args, argc, 6), ArgInt(args, argc, 7));
}
GFX_BUILTIN(F_ShaderEnableCornerId) {
    Shader_CornerIdEnabled = ArgBool(args, argc, 0);
}

const GfxBuiltin kCornerId[] = {{"shader_enable_corner_id", F_ShaderEnableCornerId, 1, 1}};

const GfxBuiltin kSurfaces[] = {
    {"surface_create", F_SurfaceCreate, 2, 1},
    {"surface_create_ext", F_SurfaceCreateExt, 3, 1},
    {"surface_create_special", F_SurfaceCreateSpecial, 3, 1},
    {"surface_resize", F_SurfaceResize, 3, 1},
    {"surface_free", F_SurfaceFree, 1, 1},
    {"surface_exists", F_SurfaceExists, 1, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1, 1},
    {"surface_set_target", F_SurfaceSetTarget, 1, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2, 1},
    {"surface_reset_target", F_SurfaceResetTarget, 0, 1},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0, 1},
    {"draw_surface", F_DrawSurface, 3, 1},
    {"draw_surface_ext", F_DrawSurfaceExt, 8, 1},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5, 1},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7, 1},
    {"draw_surface_part", F_DrawSurfacePart, 7, 1},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11, 1},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15, 1},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3, 1},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7, 1},
    {"surface_save", F_SurfaceSave, 2, 1},
    {"surface_save_part", F_SurfaceSavePart, 6, 1},
    {"surface_getpixel", F_SurfaceGetPixel, 3, 1},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3, 1},
    {"surface_copy", F_SurfaceCopy, 4, 1},
    {"surface_copy_part", F_SurfaceCopyPart, 8, 1},
};

}  // namespace

void SurfaceBuiltins_RegisterCornerId() { Gfx_AddBuiltins(kCornerId); }
void SurfaceBuiltins_Register() { Gfx_AddBuiltins(kSurfaces); }
