// The camera and view built-ins. The camera family answers -1 for every
// failed call and shows its own text when the argument count differs from
// the registered one; the view family reads and writes the current room's
// views (an index outside 0-7 means view 0).
#include <cmath>
#include <cstdio>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "core/ValueConvert.h"
#include "gfx/Camera.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

bool Count(int32_t argc, int32_t want, const char* name) {
    if (argc == want) return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s() - wrong number of arguments", name);
    Vm_ShowError(text, false);
    return false;
}

// The camera of argument 0 after the count check; the result starts at -1.
CCamera* Cam(RValue* result, int32_t argc, RValue* args, int32_t want, const char* name) {
    Value_SetReal(result, -1);
    if (!Count(argc, want, name)) return nullptr;
    return Camera_Find(Value_GetArgInt32(args, 0));
}

bool ReadMatrix(RValue* args, Matrix44* out) {
    RValue* a = &args[1];
    if (Value_Kind(a) != VALUE_ARRAY || !a->arr) {
        Vm_ReportError("camera_set_view_mat() - array invalid (has it been created properly?)", false);
        return false;
    }
    if (a->arr->rowCount < 1 || a->arr->rows[0].length != 16) {
        Vm_ReportError("camera_set_view_mat() - must be 16 entries in array", false);
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        out->m[i / 4][i % 4] = static_cast<float>(Value_ToReal(&a->arr->rows[0].values[i]));
    }
    return true;
}

void MatrixResult(RValue* result, const Matrix44& m) {
    double v[16];
    for (int i = 0; i < 16; ++i) v[i] = m.m[i / 4][i % 4];
    Value_MakeRealArray(result, 16, v);
}

GFX_BUILTIN(F_CameraCreate) {
    Value_SetReal(result, -1);
    if (argc != 0) {
        Vm_ShowError("camera_create() - doesn't take any arguments", false);
        return;
    }
    if (CCamera* c = Camera_Create()) Value_SetReal(result, c->id);
}
GFX_BUILTIN(F_CameraCreateView) {
    Value_SetReal(result, -1);
    if (argc < 4) {
        Vm_ShowError("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    auto opt = [&](int i, float dflt) { return i < argc ? Value_GetArgFloat(args, i) : dflt; };
    CCamera* c = Camera_Create();
    if (!c) return;
    c->viewX = opt(0, 0);
    c->viewY = opt(1, 0);
    c->viewWidth = opt(2, 0);
    c->viewHeight = opt(3, 0);
    c->angle = opt(4, 0);
    c->target = argc > 5 ? Value_GetArgInt32(args, 5) : -1;
    c->speedX = opt(6, -1);
    c->speedY = opt(7, -1);
    c->borderX = opt(8, 0);
    c->borderY = opt(9, 0);
    Camera_BuildOrtho(c, c->viewX + c->viewWidth / 2, c->viewY + c->viewHeight / 2);
    Value_SetReal(result, c->id);
}
GFX_BUILTIN(F_CameraDestroy) {
    Value_SetReal(result, -1);
    if (!Count(argc, 1, "camera_destroy")) return;
    Camera_Destroy(Value_GetArgInt32(args, 0));
}
GFX_BUILTIN(F_CameraApply) {
    if (CCamera* c = Cam(result, argc, args, 1, "camera_apply")) Camera_Apply(c);
}
GFX_BUILTIN(F_CameraGetActive) {
    CCamera* c = Camera_GetActive();
    Value_SetReal(result, c ? c->id : -1);
}
GFX_BUILTIN(F_CameraGetDefault) { Value_SetReal(result, Camera_Find(Camera_DefaultId) ? Camera_DefaultId : -1); }
GFX_BUILTIN(F_CameraSetDefault) {
    int32_t id = ArgInt(args, argc, 0);
    if (Camera_Find(id)) Camera_DefaultId = id;
}
GFX_BUILTIN(F_CameraSetViewMat) {
    Matrix44 m;
    if (CCamera* c = Cam(result, argc, args, 2, "camera_set_view_mat"))
        if (ReadMatrix(args, &m)) Camera_SetView(c, m);
}
GFX_BUILTIN(F_CameraSetProjMat) {
    Matrix44 m;
    if (CCamera* c = Cam(result, argc, args, 2, "camera_set_proj_mat"))
        if (ReadMatrix(args, &m)) Camera_SetProjection(c, m);
}

#define CAMERA_SCRIPT_SETTER(fn, field, name)                                     \
    GFX_BUILTIN(fn) {                                                             \
        if (CCamera* c = Cam(result, argc, args, 2, name)) c->field = Value_GetArgInt32(args, 1); \
    }
CAMERA_SCRIPT_SETTER(F_CameraSetUpdateScript, updateScript, "camera_set_update_script")
CAMERA_SCRIPT_SETTER(F_CameraSetBeginScript, beginScript, "camera_set_begin_script")
CAMERA_SCRIPT_SETTER(F_CameraSetEndScript, endScript, "camera_set_end_script")
CAMERA_SCRIPT_SETTER(F_CameraSetViewTarget, target, "camera_set_view_target")

#define CAMERA_PAIR_SETTER(fn, a, b, dirtying, name)                   \
    GFX_BUILTIN(fn) {                                                  \
        if (CCamera* c = Cam(result, argc, args, 3, name)) {           \
            c->a = Value_GetArgFloat(args, 1);                         \
            c->b = Value_GetArgFloat(args, 2);                         \
            if (dirtying) c->dirty = 1;                                \
        }                                                              \
    }
CAMERA_PAIR_SETTER(F_CameraSetViewPos, viewX, viewY, true, "camera_set_view_pos")
CAMERA_PAIR_SETTER(F_CameraSetViewSize, viewWidth, viewHeight, true, "camera_set_view_size")
CAMERA_PAIR_SETTER(F_CameraSetViewSpeed, speedX, speedY, false, "camera_set_view_speed")
CAMERA_PAIR_SETTER(F_CameraSetViewBorder, borderX, borderY, false, "camera_set_view_border")

GFX_BUILTIN(F_CameraSetViewAngle) {
    if (CCamera* c = Cam(result, argc, args, 2, "camera_set_view_angle")) {
        c->angle = Value_GetArgFloat(args, 1);
        c->dirty = 1;
    }
}
GFX_BUILTIN(F_CameraGetViewMat) {
    if (CCamera* c = Cam(result, argc, args, 1, "camera_get_view_mat")) MatrixResult(result, c->view);
}
GFX_BUILTIN(F_CameraGetProjMat) {
    if (CCamera* c = Cam(result, argc, args, 1, "camera_get_proj_mat")) MatrixResult(result, c->projection);
}

#define CAMERA_GETTER(fn, field, name)                                                  \
    GFX_BUILTIN(fn) {                                                                   \
        if (CCamera* c = Cam(result, argc, args, 1, name)) Value_SetReal(result, c->field); \
    }
CAMERA_GETTER(F_CameraGetUpdateScript, updateScript, "camera_get_update_script")
CAMERA_GETTER(F_CameraGetBeginScript, beginScript, "camera_get_begin_script")
CAMERA_GETTER(F_CameraGetEndScript, endScript, "camera_get_end_script")
CAMERA_GETTER(F_CameraGetViewTarget, target, "camera_get_view_target")
CAMERA_GETTER(F_CameraGetViewX, viewX, "camera_get_view_x")
CAMERA_GETTER(F_CameraGetViewY, viewY, "camera_get_view_y")
CAMERA_GETTER(F_CameraGetViewWidth, viewWidth, "camera_get_view_width")
CAMERA_GETTER(F_CameraGetViewHeight, viewHeight, "camera_get_view_height")
CAMERA_GETTER(F_CameraGetViewSpeedX, speedX, "camera_get_view_speed_x")
CAMERA_GETTER(F_CameraGetViewSpeedY, speedY, "camera_get_view_speed_y")
CAMERA_GETTER(F_CameraGetViewBorderX, borderX, "camera_get_view_border_x")
CAMERA_GETTER(F_CameraGetViewBorderY, borderY, "camera_get_view_border_y")
CAMERA_GETTER(F_CameraGetViewAngle, angle, "camera_get_view_angle")

RoomView* View(const RValue* args, int32_t argc) {
    if (!g_CurrentRoom) return nullptr;
    int32_t i = ArgInt(args, argc, 0);
    return &g_CurrentRoom->views[i >= 0 && i < 8 ? i : 0];
}
int32_t Rounded(const RValue* args, int32_t argc) { return static_cast<int32_t>(std::lrint(ArgReal(args, argc, 1))); }

#define VIEW_INT(getter, setter, field)                                              \
    GFX_BUILTIN(getter) {                                                            \
        if (RoomView* v = View(args, argc)) Value_SetReal(result, v->field);         \
    }                                                                                \
    GFX_BUILTIN(setter) {                                                            \
        if (RoomView* v = View(args, argc)) v->field = Rounded(args, argc);          \
    }
VIEW_INT(F_ViewGetXport, F_ViewSetXport, xport)
VIEW_INT(F_ViewGetYport, F_ViewSetYport, yport)
VIEW_INT(F_ViewGetWport, F_ViewSetWport, wport)
VIEW_INT(F_ViewGetHport, F_ViewSetHport, hport)
VIEW_INT(F_ViewGetSurfaceId, F_ViewSetSurfaceId, surfaceId)
VIEW_INT(F_ViewGetCamera, F_ViewSetCamera, cameraId)

GFX_BUILTIN(F_ViewGetVisible) {
    if (RoomView* v = View(args, argc)) Value_SetReal(result, v->visible ? 1 : 0);
}
GFX_BUILTIN(F_ViewSetVisible) {
    if (RoomView* v = View(args, argc)) v->visible = ArgReal(args, argc, 1) > 0.5;
}

const GfxBuiltin kCameras[] = {
    {"camera_create", F_CameraCreate, 0, 1},
    {"camera_create_view", F_CameraCreateView, 4, 1},
    {"camera_destroy", F_CameraDestroy, 1, 1},
    {"camera_apply", F_CameraApply, 1, 1},
    {"camera_get_active", F_CameraGetActive, 0, 1},
    {"camera_get_default", F_CameraGetDefault, 0, 1},
    {"camera_set_default", F_CameraSetDefault, 1, 1},
    {"camera_set_view_mat", F_CameraSetViewMat, 2, 1},
    {"camera_set_proj_mat", F_CameraSetProjMat, 2, 1},
    {"camera_set_update_script", F_CameraSetUpdateScript, 2, 1},
    {"camera_set_begin_script", F_CameraSetBeginScript, 2, 1},
    {"camera_set_end_script", F_CameraSetEndScript, 2, 1},
    {"camera_set_view_pos", F_CameraSetViewPos, 3, 1},
    {"camera_set_view_size", F_CameraSetViewSize, 3, 1},
    {"camera_set_view_speed", F_CameraSetViewSpeed, 3, 1},
    {"camera_set_view_border", F_CameraSetViewBorder, 3, 1},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2, 1},
    {"camera_set_view_target", F_CameraSetViewTarget, 2, 1},
    {"camera_get_view_mat", F_CameraGetViewMat, 1, 1},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1, 1},
    {"camera_get_update_script", F_CameraGetUpdateScript, 1, 1},
    {"camera_get_begin_script", F_CameraGetBeginScript, 1, 1},
    {"camera_get_end_script", F_CameraGetEndScript, 1, 1},
    {"camera_get_view_x", F_CameraGetViewX, 1, 1},
    {"camera_get_view_y", F_CameraGetViewY, 1, 1},
    {"camera_get_view_width", F_CameraGetViewWidth, 1, 1},
    {"camera_get_view_height", F_CameraGetViewHeight, 1, 1},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1, 1},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1, 1},
    {"camera_get_view_border_x", F_CameraGetViewBorderX, 1, 1},
    {"camera_get_view_border_y", F_CameraGetViewBorderY, 1, 1},
    {"camera_get_view_angle", F_CameraGetViewAngle, 1, 1},
    {"camera_get_view_target", F_CameraGetViewTarget, 1, 1},
    {"view_get_camera", F_ViewGetCamera, 1, 1},
    {"view_get_visible", F_ViewGetVisible, 1, 1},
    {"view_get_xport", F_ViewGetXport, 1, 1},
    {"view_get_yport", F_ViewGetYport, 1, 1},
    {"view_get_wport", F_ViewGetWport, 1, 1},
    {"view_get_hport", F_ViewGetHport, 1, 1},
    {"view_get_surface_id", F_ViewGetSurfaceId, 1, 1},
    {"view_set_camera", F_ViewSetCamera, 2, 1},
    {"view_set_visible", F_ViewSetVisible, 2, 1},
    {"view_set_xport", F_ViewSetXport, 2, 1},
    {"view_set_yport", F_ViewSetYport, 2, 1},
    {"view_set_wport", F_ViewSetWport, 2, 1},
    {"view_set_hport", F_ViewSetHport, 2, 1},
    {"view_set_surface_id", F_ViewSetSurfaceId, 2, 1},
};

}  // namespace

void CameraBuiltins_Register() { Gfx_AddBuiltins(kCameras); }
