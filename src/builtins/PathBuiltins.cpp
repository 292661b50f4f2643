// The path built-ins: queries, positions along a path, point editing,
// whole-path transforms, creation, copying and deletion. Queries of a path
// that does not exist give -1 (0 for path_get_closed, "<undefined>" for
// names); the changing built-ins do nothing.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/Path.h"
#include "resources/PathTable.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

CPath* PathArg(const RValue* a, int32_t argc, int i = 0) {
    const int32_t index = ArgInt(a, argc, i);
    return Path_Exists(index) ? Path_GetByIndex(index) : nullptr;
}

// A query: the value of `field` for an existing path, else `missing`.
template <typename F>
void Query(RValue* r, const RValue* a, int32_t argc, double missing, F field) {
    const CPath* p = PathArg(a, argc);
    Result_Real(r, p ? static_cast<double>(field(p)) : missing);
}

#define PATH_QUERY(fn, missing, expr)                                                      \
    void fn(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {                     \
        Query(r, a, argc, missing, [&](const CPath* p) { return expr; });                 \
    }
PATH_QUERY(F_PathGetLength, -1, p->GetLength())
PATH_QUERY(F_PathGetTime, -1, static_cast<float>(p->GetTimeLength() * ArgFloat(a, argc, 1)))
PATH_QUERY(F_PathGetKind, -1, p->GetKind())
PATH_QUERY(F_PathGetClosed, 0, p->GetClosed() ? 1 : 0)
PATH_QUERY(F_PathGetPrecision, -1, p->GetPrecision())
PATH_QUERY(F_PathGetNumber, -1, p->GetPointCount())
PATH_QUERY(F_PathGetPointX, -1, p->GetPoint(ArgInt(a, argc, 1)).x)
PATH_QUERY(F_PathGetPointY, -1, p->GetPoint(ArgInt(a, argc, 1)).y)
PATH_QUERY(F_PathGetPointSpeed, -1, p->GetPoint(ArgInt(a, argc, 1)).speed)
PATH_QUERY(F_PathGetX, -1, p->GetX(ArgFloat(a, argc, 1)))
PATH_QUERY(F_PathGetY, -1, p->GetY(ArgFloat(a, argc, 1)))
PATH_QUERY(F_PathGetSpeed, -1, p->GetSpeed(ArgFloat(a, argc, 1)))
#undef PATH_QUERY

// A change of an existing path; nothing when the index names none.
#define PATH_CHANGE(fn, expr)                                          \
    void fn(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {   \
        if (CPath* p = PathArg(a, argc)) expr;                         \
    }
PATH_CHANGE(F_PathSetKind, p->SetKind(static_cast<uint32_t>(ArgInt(a, argc, 1))))
PATH_CHANGE(F_PathSetClosed, p->SetClosed(ArgBool(a, argc, 1)))
PATH_CHANGE(F_PathSetPrecision, p->SetPrecision(ArgInt(a, argc, 1)))
PATH_CHANGE(F_PathAddPoint, p->AddPoint(ArgFloat(a, argc, 1), ArgFloat(a, argc, 2), ArgFloat(a, argc, 3)))
PATH_CHANGE(F_PathInsertPoint, p->InsertPoint(ArgInt(a, argc, 1), ArgFloat(a, argc, 2), ArgFloat(a, argc, 3),
                                              ArgFloat(a, argc, 4)))
PATH_CHANGE(F_PathChangePoint, p->ChangePoint(ArgInt(a, argc, 1), ArgFloat(a, argc, 2), ArgFloat(a, argc, 3),
                                              ArgFloat(a, argc, 4)))
PATH_CHANGE(F_PathDeletePoint, p->DeletePoint(ArgInt(a, argc, 1)))
PATH_CHANGE(F_PathClearPoints, p->Clear())
PATH_CHANGE(F_PathReverse, p->Reverse())
PATH_CHANGE(F_PathMirror, p->Mirror())
PATH_CHANGE(F_PathFlip, p->Flip())
PATH_CHANGE(F_PathRotate, p->Rotate(ArgFloat(a, argc, 1)))
PATH_CHANGE(F_PathRescale, p->Rescale(ArgFloat(a, argc, 1), ArgFloat(a, argc, 2)))
PATH_CHANGE(F_PathShift, p->Shift(ArgFloat(a, argc, 1), ArgFloat(a, argc, 2)))
#undef PATH_CHANGE

void F_PathGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Path_GetName(ArgInt(a, argc, 0)));
}

void F_PathExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Path_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_PathAdd(RValue* r, CInstance*, CInstance*, int32_t, Args) { Result_Real(r, Path_AddNew()); }

void F_PathDuplicate(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!Path_Exists(index)) {
        Vm_ReportError("Trying to duplicate non-existing path.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, Path_Duplicate(index));
}

void F_PathAssign(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    if (!Path_Assign(ArgInt(a, argc, 0), ArgInt(a, argc, 1))) Vm_ReportError("Error assigning a path.", false);
}

void F_PathAppend(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CPath* destination = PathArg(a, argc, 0);
    const CPath* source = PathArg(a, argc, 1);
    if (!destination)
        Vm_ReportError("Appending to non-existing path.", false);
    else if (!source)
        Vm_ReportError("Appending a non-existing path.", false);
    else
        destination->Append(source);
}

void F_PathDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    if (!Path_Exists(index)) {
        Vm_ReportError("Trying to delete non-existing path.", false);
        Result_Real(r, 0);
        return;
    }
    Result_Real(r, Path_Remove(index) ? 1 : 0);
}

void DrawPath(int32_t index, float x, float y, bool absolute) {
    if (const CPath* p = Path_Exists(index) ? Path_GetByIndex(index) : nullptr) p->Draw(x, y, absolute);
}

constexpr GfxBuiltin kPaths[] = {
    {"path_name", F_PathGetName, 1, 0},
    {"path_get_name", F_PathGetName, 1, 0},
    {"path_exists", F_PathExists, 1, 0},
    {"path_get_length", F_PathGetLength, 1, 0},
    {"path_get_time", F_PathGetTime, 2, 0},
    {"path_get_kind", F_PathGetKind, 1, 0},
    {"path_get_closed", F_PathGetClosed, 1, 0},
    {"path_get_precision", F_PathGetPrecision, 1, 0},
    {"path_get_number", F_PathGetNumber, 1, 0},
    {"path_get_point_x", F_PathGetPointX, 2, 0},
    {"path_get_point_y", F_PathGetPointY, 2, 0},
    {"path_get_point_speed", F_PathGetPointSpeed, 2, 0},
    {"path_get_x", F_PathGetX, 2, 0},
    {"path_get_y", F_PathGetY, 2, 0},
    {"path_get_speed", F_PathGetSpeed, 2, 0},
    {"path_set_kind", F_PathSetKind, 2, 1},
    {"path_set_closed", F_PathSetClosed, 2, 1},
    {"path_set_precision", F_PathSetPrecision, 2, 1},
    {"path_add", F_PathAdd, 0, 1},
    {"path_duplicate", F_PathDuplicate, 1, 1},
    {"path_assign", F_PathAssign, 2, 1},
    {"path_append", F_PathAppend, 2, 1},
    {"path_delete", F_PathDelete, 1, 1},
    {"path_add_point", F_PathAddPoint, 4, 1},
    {"path_insert_point", F_PathInsertPoint, 5, 1},
    {"path_change_point", F_PathChangePoint, 5, 1},
    {"path_delete_point", F_PathDeletePoint, 2, 1},
    {"path_clear_points", F_PathClearPoints, 1, 1},
    {"path_reverse", F_PathReverse, 1, 1},
    {"path_mirror", F_PathMirror, 1, 1},
    {"path_flip", F_PathFlip, 1, 1},
    {"path_rotate", F_PathRotate, 2, 1},
    {"path_rescale", F_PathRescale, 3, 1},
    {"path_shift", F_PathShift, 3, 1},
};
}  // namespace

void PathBuiltins_Register() {
    Gfx_AddBuiltins(kPaths);
    Draw_PathHook = DrawPath;
}
