#include "core/DsGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "core/ValueConvert.h"

bool g_DsGridCheckedMode = true;

namespace {

constexpr const char* kTag = "Files/Support/Support_Data_Structures";
constexpr int32_t kTagWritten = 602;
constexpr int32_t kTagOld = 601;

bool IsString(const RValue* v) {
    return v->kind == VALUE_STRING;
}

double AsReal(RValue* v) {
    return v->kind == VALUE_REAL ? v->real : Value_ToReal(v);
}

void SetRealResult(RValue* cell, double d) {
    Value_Release(cell);
    cell->real = d;
    cell->flags = 0;
    cell->kind = VALUE_REAL;
}

}  // namespace

void DS_ApplyCellOp(RValue* cell, int32_t op, RValue* value) {
    switch (op) {
        case DS_CELL_SET:
            DS_Store(cell, value);
            break;
        case DS_CELL_ADD:
            if (IsString(cell) && IsString(value)) {
                const char* a = cell->str ? cell->str->text : nullptr;
                const char* b = value->str ? value->str->text : nullptr;
                char* joined = String_Concat(a ? a : "", b ? b : "");
                Value_SetString(cell, joined);
                Memory_Free(joined);
            } else if (IsString(cell) || IsString(value)) {
                DS_Store(cell, value);
            } else {
                SetRealResult(cell, AsReal(cell) + AsReal(value));
            }
            break;
        case DS_CELL_MULTIPLY:
            if (!IsString(cell) && !IsString(value)) SetRealResult(cell, AsReal(cell) * AsReal(value));
            break;
        default:
            break;
    }
}

void CDS_Grid::SetSize(int32_t w, int32_t h) {
    if (cells) {
        for (int64_t i = 0; i < int64_t(width) * height; ++i) Value_Release(&cells[i]);
        Memory_Free(cells);
        cells = nullptr;
    }
    if (!ValidSize(w, h)) w = h = 0;
    width = w;
    height = h;
    if (w > 0 && h > 0) {
        const size_t bytes = size_t(w) * size_t(h) * sizeof(RValue);
        cells = static_cast<RValue*>(Memory_Alloc(bytes, kTag, 1012, true));
        std::memset(cells, 0, bytes);
    }
}

void CDS_Grid::Resize(int32_t w, int32_t h) {
    if (!ValidSize(w, h)) return;
    RValue* old = cells;
    const int32_t oldWidth = width, oldHeight = height;
    cells = nullptr;
    width = height = 0;
    SetSize(w, h);
    if (cells && old)
        for (int32_t x = 0; x < std::min(w, oldWidth); ++x)
            for (int32_t y = 0; y < std::min(h, oldHeight); ++y) DS_Store(Cell(x, y), &old[x + y * oldWidth]);
    if (old) {
        for (int64_t i = 0; i < int64_t(oldWidth) * oldHeight; ++i) Value_Release(&old[i]);
        Memory_Free(old);
    }
}

void CDS_Grid::Copy(const CDS_Grid* source) {
    if (!source || source == this) return;
    SetSize(source->width, source->height);
    for (int64_t i = 0; i < int64_t(width) * height; ++i) DS_Store(&cells[i], &source->cells[i]);
}

void CDS_Grid::Clear(const RValue* value) {
    for (int64_t i = 0; i < int64_t(width) * height; ++i) DS_Store(&cells[i], value);
}

DsGridArea CDS_Grid::ClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return {std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)),
            std::min(width - 1, std::max(x1, x2)), std::min(height - 1, std::max(y1, y2))};
}

DsGridArea CDS_Grid::ClipDiskBox(double xm, double ym, double r) const {
    // Clamped as reals first: a centre or radius far outside the grid must
    // not overflow the integer conversion.
    auto low = [](double v) { return int32_t(std::min(std::max(0.0, std::floor(v)), double(INT32_MAX))); };
    auto high = [](double v, int32_t limit) { return int32_t(std::min(double(limit), std::ceil(v))); };
    const double left = xm - r, right = xm + r, top = ym - r, bottom = ym + r;
    if (!(left <= right) || !(top <= bottom) || right < 0 || bottom < 0) return {0, 0, -1, -1};
    return {low(left), low(top), high(right, width - 1), high(bottom, height - 1)};
}

template <typename Visit>
void CDS_Grid::ForEach(const DsGridArea& a, const double* disk, Visit visit) {
    // A grid may have columns and no rows (or the reverse): no cell to visit.
    if (a.x1 > a.x2 || a.y1 > a.y2) return;
    for (int32_t x = a.x1; x <= a.x2; ++x)
        for (int32_t y = a.y1; y <= a.y2; ++y)
            if (!disk || InDisk(x, y, disk[0], disk[1], disk[2]))
                if (!visit(x, y, Cell(x, y))) return;
}

void CDS_Grid::CellOp(int32_t gridIndex, int32_t op, int32_t x, int32_t y, RValue* value) {
    if (!Contains(x, y)) {
        g_OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridIndex,
                                x, y, width, height);
        return;
    }
    DS_ApplyCellOp(Cell(x, y), op, value);
}

void CDS_Grid::RegionOp(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, RValue* value) {
    ForEach(ClipRect(x1, y1, x2, y2), nullptr, [&](int32_t, int32_t, RValue* cell) {
        DS_ApplyCellOp(cell, op, value);
        return true;
    });
}

void CDS_Grid::DiskOp(int32_t op, double xm, double ym, double r, RValue* value) {
    const double disk[3] = {xm, ym, r};
    ForEach(ClipDiskBox(xm, ym, r), disk, [&](int32_t, int32_t, RValue* cell) {
        DS_ApplyCellOp(cell, op, value);
        return true;
    });
}

void CDS_Grid::GridRegionOp(int32_t op, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t xpos, int32_t ypos) {
    const DsGridArea a = source->ClipRect(x1, y1, x2, y2);
    int64_t sx = a.x1, sy = a.y1, ex = a.x2, ey = a.y2;
    int64_t px = xpos, py = ypos;
    if (px < 0) {
        sx -= px;
        px = 0;
    }
    if (py < 0) {
        sy -= py;
        py = 0;
    }
    if (px + (ex - sx) > width - 1) ex = width - 1 - px + sx;
    if (py + (ey - sy) > height - 1) ey = height - 1 - py + sy;
    if (sx > ex || sy > ey) return;

    // A source that is this grid must be read before it is overwritten:
    // walk away from the direction of the shift.
    const bool leftward = sx < px, upward = sy < py;
    for (int64_t ci = 0; ci <= ex - sx; ++ci) {
        const int64_t i = leftward ? ex - ci : sx + ci;
        for (int64_t cj = 0; cj <= ey - sy; ++cj) {
            const int64_t j = upward ? ey - cj : sy + cj;
            const int64_t dx = px + i - sx, dy = py + j - sy;
            if (i < 0 || j < 0 || i >= source->width || j >= source->height) continue;
            if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            DS_ApplyCellOp(Cell(int32_t(dx), int32_t(dy)), op, source->Cell(int32_t(i), int32_t(j)));
        }
    }
}

double CDS_Grid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double sum = 0;
    ForEach(ClipRect(x1, y1, x2, y2), nullptr, [&](int32_t, int32_t, RValue* cell) {
        sum += Value_GetArgReal(cell, 0);
        return true;
    });
    return sum;
}

double CDS_Grid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double sum = 0;
    int64_t n = 0;
    ForEach(ClipRect(x1, y1, x2, y2), nullptr, [&](int32_t, int32_t, RValue* cell) {
        if (cell->kind == VALUE_REAL) sum += cell->real, ++n;
        return true;
    });
    return n ? sum / double(n) : 0;
}

double CDS_Grid::GetDiskSum(double xm, double ym, double r) {
    const double disk[3] = {xm, ym, r};
    double sum = 0;
    ForEach(ClipDiskBox(xm, ym, r), disk, [&](int32_t, int32_t, RValue* cell) {
        if (cell->kind == VALUE_REAL) sum += cell->real;
        return true;
    });
    return sum;
}

double CDS_Grid::GetDiskMean(double xm, double ym, double r) {
    const double disk[3] = {xm, ym, r};
    double sum = 0;
    int64_t n = 0;
    ForEach(ClipDiskBox(xm, ym, r), disk, [&](int32_t, int32_t, RValue* cell) {
        if (cell->kind == VALUE_REAL) sum += cell->real, ++n;
        return true;
    });
    return n ? sum / double(n) : 0;
}

void CDS_Grid::Extreme(RValue* result, const DsGridArea& a, const double* disk, bool maximum,
                       const char* name) {
    RValue* best = nullptr;
    bool mix = false;
    ForEach(a, disk, [&](int32_t, int32_t, RValue* cell) {
        if (!best) {
            best = cell;
            return true;
        }
        if (g_DsGridCheckedMode && IsString(best) != IsString(cell)) mix = true;
        const int r = DS_Compare(best, cell);
        if (maximum ? r < 0 : r > 0) best = cell;
        return true;
    });
    if (mix)
        g_OutputConsole->Output("Warning:: %s called on grid with mix of strings and numerical values\n",
                                name);
    if (best) Value_Assign(result, best);
}

void CDS_Grid::GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Extreme(result, ClipRect(x1, y1, x2, y2), nullptr, true, "ds_grid_get_max");
}
void CDS_Grid::GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Extreme(result, ClipRect(x1, y1, x2, y2), nullptr, false, "ds_grid_get_min");
}
void CDS_Grid::GetDiskMax(RValue* result, double xm, double ym, double r) {
    const double disk[3] = {xm, ym, r};
    Extreme(result, ClipDiskBox(xm, ym, r), disk, true, "ds_grid_get_disk_max");
}
void CDS_Grid::GetDiskMin(RValue* result, double xm, double ym, double r) {
    const double disk[3] = {xm, ym, r};
    Extreme(result, ClipDiskBox(xm, ym, r), disk, false, "ds_grid_get_disk_min");
}

bool CDS_Grid::FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value, int32_t* x,
                         int32_t* y) {
    bool found = false;
    ForEach(ClipRect(x1, y1, x2, y2), nullptr, [&](int32_t cx, int32_t cy, RValue* cell) {
        if (DS_Compare(cell, value) != 0) return true;
        *x = cx, *y = cy, found = true;
        return false;
    });
    return found;
}

bool CDS_Grid::FindValueDisk(double xm, double ym, double r, const RValue* value, int32_t* x, int32_t* y) {
    const double disk[3] = {xm, ym, r};
    bool found = false;
    ForEach(ClipDiskBox(xm, ym, r), disk, [&](int32_t cx, int32_t cy, RValue* cell) {
        if (DS_Compare(cell, value) != 0) return true;
        *x = cx, *y = cy, found = true;
        return false;
    });
    return found;
}

void CDS_Grid::Sort(int32_t column, bool ascending) {
    if (column < 0 || column >= width || height < 2) return;
    std::vector<int32_t> order(static_cast<size_t>(height));
    for (int32_t i = 0; i < height; ++i) order[size_t(i)] = i;
    const int sign = ascending ? 1 : -1;
    // Rows that compare equal may end in any order; a stable merge keeps the
    // sort safe whatever the comparisons of mixed kinds answer.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return DS_Compare(Cell(column, a), Cell(column, b)) * sign < 0;
    });
    std::vector<RValue> aside(cells, cells + int64_t(width) * height);
    for (int32_t i = 0; i < height; ++i) {
        const int32_t from = order[size_t(i)];
        if (from == i) continue;
        for (int32_t x = 0; x < width; ++x) cells[x + i * width] = aside[size_t(x + from * width)];
    }
}

void CDS_Grid::Shuffle() {
    if (!cells) return;
    const int64_t rounds = int64_t(width) * height * 8;
    for (int64_t k = 0; k < rounds; ++k) {
        const int32_t x1 = DS_RandomIntBelow(width);
        const int32_t x2 = DS_RandomIntBelow(width);
        const int32_t y1 = DS_RandomIntBelow(height);
        const int32_t y2 = DS_RandomIntBelow(height);
        if (x1 != x2 || y1 != y2) std::swap(*Cell(x1, y1), *Cell(x2, y2));
    }
}

char* CDS_Grid::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, kTagWritten);
    Stream_WriteInt32(&s, width);
    Stream_WriteInt32(&s, height);
    if (cells)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) WriteValue(&s, &cells[x + y * width]);
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_Grid::ReadFromString(const char* text, bool legacy) {
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t w = Stream_ReadInt32(s);
    const int32_t h = Stream_ReadInt32(s);
    const bool accepted =
        (tag == kTagWritten || tag == kTagOld) && ValidSize(w, h) && int64_t(w) * h <= DS_ValuesLeft(s);
    if (accepted) {
        SetSize(w, h);
        const int32_t layout = legacy ? DS_LAYOUT_LEGACY : tag == kTagOld ? DS_LAYOUT_OLD : DS_LAYOUT_CURRENT;
        if (cells)
            for (int32_t x = 0; x < width; ++x)
                for (int32_t y = 0; y < height; ++y) ReadValue(Cell(x, y), s, layout);
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_Grid::MarkObjects(DsMarkValue mark, void* context) {
    for (int64_t i = 0; i < int64_t(width) * height; ++i) mark(&cells[i], context);
}

int32_t DS_GridCreate(int32_t width, int32_t height) {
    const int32_t index = DS_ReserveIndex(&g_DsGridTable);
    g_DsGridTable.items[index] = new CDS_Grid(width, height);
    return index;
}
