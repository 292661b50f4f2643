// The motion-planning built-ins: stepping the calling instance towards a
// goal, the potential-field settings, and the motion grids.
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/MotionGrid.h"
#include "builtins/MotionPlanning.h"
#include "builtins/Registrars.h"
#include "resources/PathTable.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {

bool Live(const CInstance* inst) { return inst && !inst->marked && !inst->deactivated; }

// ------------------------------------------------------------------ steps
template <bool (*STEP)(CInstance*, float, float, float, int32_t, bool), bool OBJECT>
void F_Step(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1), step = ArgFloat(args, argc, 2);
    bool reached;
    if (OBJECT)
        reached = STEP(self, x, y, step, ArgInt(args, argc, 3), true);
    else
        reached = STEP(self, x, y, step, TARGET_ALL, ArgBool(args, argc, 3));
    Result_Real(result, reached ? 1 : 0);
}

void F_PotentialSettings(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Motion_PotentialSettings(ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2),
                             ArgBool(args, argc, 3));
}

// ------------------------------------------------------------------ paths
// The path argument, or null after "Trying to assign to a non-existing
// path." (the result then stays undefined).
CPath* PlannedPathArg(const RValue* args, int32_t argc) {
    const int32_t index = ArgInt(args, argc, 0);
    if (Path_Exists(index)) return Path_GetByIndex(index);
    Vm_ReportError("Trying to assign to a non-existing path.", false);
    return nullptr;
}

template <bool OBJECT>
void F_LinearPath(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPath* path = PlannedPathArg(args, argc);
    if (!path) return;
    const float x = ArgFloat(args, argc, 1), y = ArgFloat(args, argc, 2), step = ArgFloat(args, argc, 3);
    const bool found = OBJECT ? Motion_LinearPath(self, path, x, y, step, ArgInt(args, argc, 4), true)
                              : Motion_LinearPath(self, path, x, y, step, TARGET_ALL, ArgBool(args, argc, 4));
    Result_Real(result, found ? 1 : 0);
}

template <bool OBJECT>
void F_PotentialPath(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CPath* path = PlannedPathArg(args, argc);
    if (!path) return;
    const float x = ArgFloat(args, argc, 1), y = ArgFloat(args, argc, 2), step = ArgFloat(args, argc, 3);
    const float factor = ArgFloat(args, argc, 4);
    const bool found =
        OBJECT ? Motion_PotentialPath(self, path, x, y, step, factor, ArgInt(args, argc, 5), true)
               : Motion_PotentialPath(self, path, x, y, step, factor, TARGET_ALL, ArgBool(args, argc, 5));
    Result_Real(result, found ? 1 : 0);
}

// ------------------------------------------------------------------ grids
CGrid* GridArg(RValue* args, int32_t argc) { return MotionGrid_Get(ArgInt(args, argc, 0)); }

void F_GridCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, MotionGrid_Create(ArgInt(args, argc, 0), ArgInt(args, argc, 1), ArgInt(args, argc, 2),
                                          ArgInt(args, argc, 3), ArgInt(args, argc, 4), ArgInt(args, argc, 5)));
}

void F_GridDestroy(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    MotionGrid_Destroy(ArgInt(args, argc, 0));
}

void F_GridClearAll(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CGrid* grid = GridArg(args, argc)) grid->ClearAll();
}

template <bool BLOCK>
void F_GridCell(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CGrid* grid = GridArg(args, argc);
    if (!grid) return;
    if (BLOCK)
        grid->AddCell(ArgInt(args, argc, 1), ArgInt(args, argc, 2));
    else
        grid->ClearCell(ArgInt(args, argc, 1), ArgInt(args, argc, 2));
}

void F_GridGetCell(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CGrid* grid = GridArg(args, argc);
    Result_Real(result, grid ? grid->GetCell(ArgInt(args, argc, 1), ArgInt(args, argc, 2)) : -1);
}

template <bool BLOCK>
void F_GridRectangle(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CGrid* grid = GridArg(args, argc);
    if (!grid) return;
    const int32_t x1 = ArgInt(args, argc, 1), y1 = ArgInt(args, argc, 2);
    const int32_t x2 = ArgInt(args, argc, 3), y2 = ArgInt(args, argc, 4);
    if (BLOCK)
        grid->AddRectangle(x1, y1, x2, y2);
    else
        grid->ClearRectangle(x1, y1, x2, y2);
}

void F_GridAddInstances(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    CGrid* grid = GridArg(args, argc);
    if (!grid) return;
    const bool precise = ArgBool(args, argc, 2);
    InstanceIterator it;
    it.Begin(ArgInt(args, argc, 1), self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current())
        if (Live(inst)) grid->AddInstance(inst, precise);
}

void F_GridPath(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t path = ArgInt(args, argc, 1);
    double length = 0;
    if (!g_ResourceServices.pathLength || !g_ResourceServices.pathLength(path, &length)) {
        Vm_ReportError("Trying to assign to a non-existing path.", false);
        return;
    }
    CGrid* grid = GridArg(args, argc);
    std::vector<GridPoint> points;
    const bool found = grid && g_ResourceServices.pathSetPoints &&
                       grid->FindPath(ArgFloat(args, argc, 2), ArgFloat(args, argc, 3), ArgFloat(args, argc, 4),
                                      ArgFloat(args, argc, 5), ArgBool(args, argc, 6), &points);
    if (found)
        g_ResourceServices.pathSetPoints(path, &points[0].x, static_cast<int32_t>(points.size()));
    Result_Real(result, found ? 1 : 0);
}

void F_GridDraw(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (CGrid* grid = GridArg(args, argc)) grid->Draw();
}

void F_GridToDsGrid(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    MotionGrid_ToDsGrid(ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}

}  // namespace

void MotionPlanningBuiltins_Register() {
    Builtin_AddFunction("mp_linear_step", F_Step<Motion_LinearStep, false>, 4, 0);
    Builtin_AddFunction("mp_linear_step_object", F_Step<Motion_LinearStep, true>, 4, 0);
    Builtin_AddFunction("mp_potential_step", F_Step<Motion_PotentialStep, false>, 4, 0);
    Builtin_AddFunction("mp_potential_step_object", F_Step<Motion_PotentialStep, true>, 4, 0);
    Builtin_AddFunction("mp_potential_settings", F_PotentialSettings, 4, 0);
    Builtin_AddFunction("mp_linear_path", F_LinearPath<false>, 5, 1);
    Builtin_AddFunction("mp_linear_path_object", F_LinearPath<true>, 5, 1);
    Builtin_AddFunction("mp_potential_path", F_PotentialPath<false>, 6, 1);
    Builtin_AddFunction("mp_potential_path_object", F_PotentialPath<true>, 6, 1);
    Builtin_AddFunction("mp_grid_create", F_GridCreate, 6, 1);
    Builtin_AddFunction("mp_grid_destroy", F_GridDestroy, 1, 1);
    Builtin_AddFunction("mp_grid_clear_all", F_GridClearAll, 1, 1);
    Builtin_AddFunction("mp_grid_clear_cell", F_GridCell<false>, 3, 1);
    Builtin_AddFunction("mp_grid_clear_rectangle", F_GridRectangle<false>, 5, 1);
    Builtin_AddFunction("mp_grid_add_cell", F_GridCell<true>, 3, 1);
    Builtin_AddFunction("mp_grid_get_cell", F_GridGetCell, 3, 1);
    Builtin_AddFunction("mp_grid_add_rectangle", F_GridRectangle<true>, 5, 1);
    Builtin_AddFunction("mp_grid_add_instances", F_GridAddInstances, 3, 1);
    Builtin_AddFunction("mp_grid_path", F_GridPath, 7, 1);
    Builtin_AddFunction("mp_grid_draw", F_GridDraw, 1, 1);
    Builtin_AddFunction("mp_grid_to_ds_grid", F_GridToDsGrid, 1, 1);
}
