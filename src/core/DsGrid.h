// CDS_Grid: width x height script values behind ds_grid_*.
//
// Cell (x, y) is cells[x + y * width]; every cell is always a stored value,
// real 0 when new. A grid with no columns or no rows has no cell array.
// Rectangles are two corners in any order, clipped to the grid; a disk is a
// real centre and radius covering the cells within the radius, searched in
// its clipped bounding box. Both are visited column by column (x outer, y
// inner), which decides which cell a search or a tie finds first.
#pragma once

#include <cstdint>

#include "core/DsCommon.h"

// While on (the start state), the minimum and maximum searches warn when
// they compare strings with other values; tsl_release_mode turns it off.
extern bool g_DsGridCheckedMode;

enum DsCellOp : int32_t { DS_CELL_SET = 1, DS_CELL_ADD = 2, DS_CELL_MULTIPLY = 3 };

// Applies a cell operation: set copies; add joins two strings, sets when
// exactly one is a string, else stores the real sum; multiply does nothing
// with a string, else stores the real product.
void DS_ApplyCellOp(RValue* cell, int32_t op, RValue* value);

struct DsGridArea {
    int32_t x1, y1, x2, y2;  // clipped, inclusive; empty when x1 > x2 or y1 > y2
};

class CDS_Grid {
public:
    // Sizes beyond this many cells are refused (the cell array would pass
    // the memory manager's block limit).
    static constexpr int64_t MAX_CELLS = 1 << 26;

    CDS_Grid(int32_t w = 0, int32_t h = 0) { SetSize(w, h); }
    ~CDS_Grid() { SetSize(0, 0); }
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    static bool ValidSize(int32_t w, int32_t h) { return w >= 0 && h >= 0 && int64_t(w) * h <= MAX_CELLS; }

    // A size that is not valid gives a grid without cells.
    void SetSize(int32_t w, int32_t h);
    // An invalid size changes nothing.
    void Resize(int32_t w, int32_t h);
    void Copy(const CDS_Grid* source);
    void Clear(const RValue* value);
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    RValue* Cell(int32_t x, int32_t y) { return &cells[x + y * width]; }
    // The caller guarantees that (x, y) lies in the grid.
    void SetCell(int32_t x, int32_t y, const RValue* value) { DS_Store(Cell(x, y), value); }

    // Out of the grid: the console line naming `gridIndex`, and no change.
    void CellOp(int32_t gridIndex, int32_t op, int32_t x, int32_t y, RValue* value);
    void RegionOp(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, RValue* value);
    void DiskOp(int32_t op, double xm, double ym, double r, RValue* value);
    void GridRegionOp(int32_t op, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t xpos, int32_t ypos);

    double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    double GetDiskSum(double xm, double ym, double r);
    double GetDiskMean(double xm, double ym, double r);
    // The result receives a copy of the best cell; it stays as it was when
    // the area holds no cell.
    void GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetDiskMax(RValue* result, double xm, double ym, double r);
    void GetDiskMin(RValue* result, double xm, double ym, double r);
    // The first cell equal to the value in visiting order; false when none.
    bool FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value, int32_t* x,
                   int32_t* y);
    bool FindValueDisk(double xm, double ym, double r, const RValue* value, int32_t* x, int32_t* y);

    void Sort(int32_t column, bool ascending);
    void Shuffle();
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkValue mark, void* context);

    DsGridArea ClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    DsGridArea ClipDiskBox(double xm, double ym, double r) const;
    static bool InDisk(int32_t x, int32_t y, double xm, double ym, double r) {
        return (y - ym) * (y - ym) + (x - xm) * (x - xm) <= r * r;
    }

    RValue* cells = nullptr;
    int32_t width = 0;
    int32_t height = 0;

private:
    // Visits the cells of the area (optionally only those in the disk) in
    // visiting order; the visitor returns false to stop.
    template <typename Visit>
    void ForEach(const DsGridArea& a, const double* disk, Visit visit);
    void Extreme(RValue* result, const DsGridArea& a, const double* disk, bool maximum, const char* name);
};

// A new ds_grid in the first free slot of the grid table; its index.
int32_t DS_GridCreate(int32_t width, int32_t height);
