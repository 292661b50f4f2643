// ds_grid_*: main-thread only. ds_grid_get and ds_grid_set exist as a
// checked pair (id and bounds checked, a console line for a cell outside the
// grid) and an unchecked pair that tsl_release_mode selects.
#include "builtins/BuiltinArgs.h"
#include "builtins/DsBuiltins.h"
#include "core/Console.h"
#include "core/DsGrid.h"
#include "core/ValueArgs.h"
#include "files/PlatformBuiltins.h"
#include "vm/BuiltinFunction.h"

namespace {

CDS_Grid* GridArg(const RValue* args, int index = 0) {
    return static_cast<CDS_Grid*>(DS_CheckedArg(&g_DsGridTable, args, index));
}

int32_t I(const RValue* args, int index) {
    return Value_GetArgInt32(args, index);
}
double R(const RValue* args, int index) {
    return Value_GetArgReal(args, index);
}

// The checked accessors' cell, or null after the console line.
RValue* CheckedCell(CDS_Grid* g, const RValue* args) {
    const int32_t x = I(args, 1), y = I(args, 2);
    if (g->Contains(x, y)) return g->Cell(x, y);
    g_OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", I(args, 0), x,
                            y, g->width, g->height);
    return nullptr;
}

DS_BUILTIN(F_DsGridCreate) {
    Value_SetReal(result, DS_GridCreate(I(args, 0), I(args, 1)));
}

DS_BUILTIN(F_DsGridDestroy) {
    if (GridArg(args)) DS_DestroyAnyAt(&g_DsGridTable, I(args, 0));
}

DS_BUILTIN(F_DsGridCopy) {
    CDS_Grid* dest = GridArg(args);
    if (!dest) return;
    if (CDS_Grid* src = GridArg(args, 1)) dest->Copy(src);
}

DS_BUILTIN(F_DsGridResize) {
    if (CDS_Grid* g = GridArg(args)) g->Resize(I(args, 1), I(args, 2));
}

DS_BUILTIN(F_DsGridWidth) {
    Value_SetReal(result, 0);
    if (CDS_Grid* g = GridArg(args)) Value_SetReal(result, g->width);
}

DS_BUILTIN(F_DsGridHeight) {
    Value_SetReal(result, 0);
    if (CDS_Grid* g = GridArg(args)) Value_SetReal(result, g->height);
}

DS_BUILTIN(F_DsGridClear) {
    if (CDS_Grid* g = GridArg(args)) g->Clear(&args[1]);
}

DS_BUILTIN(F_DsGridSet) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    if (RValue* cell = CheckedCell(g, args)) DS_Store(cell, &args[3]);
}

DS_BUILTIN(F_DsGridSetPre) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    if (RValue* cell = CheckedCell(g, args)) DS_Store(cell, &args[3]);
    Value_Assign(result, &args[3]);
}

DS_BUILTIN(F_DsGridSetPost) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    if (RValue* cell = CheckedCell(g, args)) {
        Value_Assign(result, cell);
        DS_Store(cell, &args[3]);
    }
}

DS_BUILTIN(F_DsGridGet) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    if (RValue* cell = CheckedCell(g, args)) Value_Assign(result, cell);
}

// The unchecked pair reports nothing; it still touches no cell outside a grid.
RValue* UncheckedCell(const RValue* args) {
    auto* g = static_cast<CDS_Grid*>(DS_Slot(&g_DsGridTable, I(args, 0)));
    const int32_t x = I(args, 1), y = I(args, 2);
    return g && g->Contains(x, y) ? g->Cell(x, y) : nullptr;
}

DS_BUILTIN(F_DsGridSetUnchecked) {
    if (RValue* cell = UncheckedCell(args)) DS_Store(cell, &args[3]);
}

DS_BUILTIN(F_DsGridGetUnchecked) {
    if (RValue* cell = UncheckedCell(args)) Value_Assign(result, cell);
}

DS_BUILTIN(F_DsGridAdd) {
    if (CDS_Grid* g = GridArg(args)) g->CellOp(I(args, 0), DS_CELL_ADD, I(args, 1), I(args, 2), &args[3]);
}

DS_BUILTIN(F_DsGridMultiply) {
    if (CDS_Grid* g = GridArg(args))
        g->CellOp(I(args, 0), DS_CELL_MULTIPLY, I(args, 1), I(args, 2), &args[3]);
}

template <int32_t Op>
DS_BUILTIN(F_DsGridRegion) {
    if (CDS_Grid* g = GridArg(args))
        g->RegionOp(Op, I(args, 1), I(args, 2), I(args, 3), I(args, 4), &args[5]);
}

template <int32_t Op>
DS_BUILTIN(F_DsGridDisk) {
    if (CDS_Grid* g = GridArg(args)) g->DiskOp(Op, R(args, 1), R(args, 2), R(args, 3), &args[4]);
}

template <int32_t Op>
DS_BUILTIN(F_DsGridGridRegion) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    if (CDS_Grid* src = GridArg(args, 1))
        g->GridRegionOp(Op, src, I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6), I(args, 7));
}

DS_BUILTIN(F_DsGridGetSum) {
    Value_SetReal(result, 0);
    if (CDS_Grid* g = GridArg(args))
        Value_SetReal(result, g->GetSum(I(args, 1), I(args, 2), I(args, 3), I(args, 4)));
}

DS_BUILTIN(F_DsGridGetMean) {
    if (CDS_Grid* g = GridArg(args))
        Value_SetReal(result, g->GetMean(I(args, 1), I(args, 2), I(args, 3), I(args, 4)));
}

DS_BUILTIN(F_DsGridGetMax) {
    if (CDS_Grid* g = GridArg(args)) g->GetMax(result, I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}

DS_BUILTIN(F_DsGridGetMin) {
    if (CDS_Grid* g = GridArg(args)) g->GetMin(result, I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}

DS_BUILTIN(F_DsGridGetDiskSum) {
    if (CDS_Grid* g = GridArg(args)) Value_SetReal(result, g->GetDiskSum(R(args, 1), R(args, 2), R(args, 3)));
}

DS_BUILTIN(F_DsGridGetDiskMean) {
    if (CDS_Grid* g = GridArg(args))
        Value_SetReal(result, g->GetDiskMean(R(args, 1), R(args, 2), R(args, 3)));
}

DS_BUILTIN(F_DsGridGetDiskMax) {
    if (CDS_Grid* g = GridArg(args)) g->GetDiskMax(result, R(args, 1), R(args, 2), R(args, 3));
}

DS_BUILTIN(F_DsGridGetDiskMin) {
    if (CDS_Grid* g = GridArg(args)) g->GetDiskMin(result, R(args, 1), R(args, 2), R(args, 3));
}

// What a value search answers: 0 exists, 1 x, 2 y.
template <int What>
void Answer(RValue* result, bool found, int32_t x, int32_t y) {
    if (What == 0)
        Value_SetReal(result, found ? 1 : 0);
    else
        Value_SetReal(result, found ? (What == 1 ? x : y) : -1);
}

template <int What>
DS_BUILTIN(F_DsGridValue) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    int32_t x = -1, y = -1;
    const bool found = g->FindValue(I(args, 1), I(args, 2), I(args, 3), I(args, 4), &args[5], &x, &y);
    Answer<What>(result, found, x, y);
}

template <int What>
DS_BUILTIN(F_DsGridValueDisk) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    int32_t x = -1, y = -1;
    const bool found = g->FindValueDisk(R(args, 1), R(args, 2), R(args, 3), &args[4], &x, &y);
    Answer<What>(result, found, x, y);
}

DS_BUILTIN(F_DsGridShuffle) {
    if (CDS_Grid* g = GridArg(args)) g->Shuffle();
}

DS_BUILTIN(F_DsGridWrite) {
    if (CDS_Grid* g = GridArg(args)) DS_ResultText(result, g->WriteToString());
}

DS_BUILTIN(F_DsGridRead) {
    CDS_Grid* g = GridArg(args);
    if (!g) return;
    const ArgText text(args, argc, 1);
    if (!text.Missing()) g->ReadFromString(text.Get(), DS_LegacyArg(argc, args));
}

DS_BUILTIN(F_DsGridSort) {
    if (CDS_Grid* g = GridArg(args)) g->Sort(I(args, 1), Value_GetArgBool(args, 2));
}

const DsBuiltinEntry kGridBuiltins[] = {
    {"ds_grid_create", F_DsGridCreate, 2},
    {"ds_grid_destroy", F_DsGridDestroy, 1},
    {"ds_grid_copy", F_DsGridCopy, 2},
    {"ds_grid_resize", F_DsGridResize, 3},
    {"ds_grid_width", F_DsGridWidth, 1},
    {"ds_grid_height", F_DsGridHeight, 1},
    {"ds_grid_clear", F_DsGridClear, 2},
    {"ds_grid_set", F_DsGridSet, 4},
    {"ds_grid_set_pre", F_DsGridSetPre, 4},
    {"ds_grid_set_post", F_DsGridSetPost, 4},
    {"ds_grid_add", F_DsGridAdd, 4},
    {"ds_grid_multiply", F_DsGridMultiply, 4},
    {"ds_grid_set_region", F_DsGridRegion<DS_CELL_SET>, 6},
    {"ds_grid_add_region", F_DsGridRegion<DS_CELL_ADD>, 6},
    {"ds_grid_multiply_region", F_DsGridRegion<DS_CELL_MULTIPLY>, 6},
    {"ds_grid_set_disk", F_DsGridDisk<DS_CELL_SET>, 5},
    {"ds_grid_add_disk", F_DsGridDisk<DS_CELL_ADD>, 5},
    {"ds_grid_multiply_disk", F_DsGridDisk<DS_CELL_MULTIPLY>, 5},
    {"ds_grid_set_grid_region", F_DsGridGridRegion<DS_CELL_SET>, 8},
    {"ds_grid_add_grid_region", F_DsGridGridRegion<DS_CELL_ADD>, 8},
    {"ds_grid_multiply_grid_region", F_DsGridGridRegion<DS_CELL_MULTIPLY>, 8},
    {"ds_grid_get", F_DsGridGet, 3},
    {"ds_grid_get_sum", F_DsGridGetSum, 5},
    {"ds_grid_get_max", F_DsGridGetMax, 5},
    {"ds_grid_get_min", F_DsGridGetMin, 5},
    {"ds_grid_get_mean", F_DsGridGetMean, 5},
    {"ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4},
    {"ds_grid_get_disk_max", F_DsGridGetDiskMax, 4},
    {"ds_grid_get_disk_min", F_DsGridGetDiskMin, 4},
    {"ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4},
    {"ds_grid_value_exists", F_DsGridValue<0>, 6},
    {"ds_grid_value_x", F_DsGridValue<1>, 6},
    {"ds_grid_value_y", F_DsGridValue<2>, 6},
    {"ds_grid_value_disk_exists", F_DsGridValueDisk<0>, 5},
    {"ds_grid_value_disk_x", F_DsGridValueDisk<1>, 5},
    {"ds_grid_value_disk_y", F_DsGridValueDisk<2>, 5},
    {"ds_grid_shuffle", F_DsGridShuffle, 1},
    {"ds_grid_write", F_DsGridWrite, 1},
    {"ds_grid_read", F_DsGridRead, 2},
    {"ds_grid_sort", F_DsGridSort, 3},
};

}  // namespace

std::span<const DsBuiltinEntry> DS_GridBuiltins() {
    return kGridBuiltins;
}

void DS_SelectGridAccessors(bool checked) {
    g_DsGridCheckedMode = checked;
    Builtin_ReplaceFunction("ds_grid_set", checked ? F_DsGridSet : F_DsGridSetUnchecked);
    Builtin_ReplaceFunction("ds_grid_get", checked ? F_DsGridGet : F_DsGridGetUnchecked);
}

void DS_AddGridReleaseSwitches() {
    Platform_AddReleaseModeSwitch("ds_grid_set", F_DsGridSet, F_DsGridSetUnchecked);
    Platform_AddReleaseModeSwitch("ds_grid_get", F_DsGridGet, F_DsGridGetUnchecked);
}
