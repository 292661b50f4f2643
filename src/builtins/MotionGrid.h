// Motion-planning grids: a room area cut into cells that are free (0) or
// blocked (-1), searched breadth-first for a way between two points. Grids
// live in a table; a grid's id is its slot.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;

struct GridPoint {
    float x, y;
    bool operator==(const GridPoint&) const = default;
};

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    void ClearAll();
    void ClearCell(int32_t column, int32_t row) { SetCell(column, row, 0); }
    void AddCell(int32_t column, int32_t row) { SetCell(column, row, -1); }
    int32_t GetCell(int32_t column, int32_t row) const;  // -1 outside the grid
    void ClearRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { SetRectangle(x1, y1, x2, y2, 0); }
    void AddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { SetRectangle(x1, y1, x2, y2, -1); }
    // Blocks the cells under the instance's box; with `precise` only those
    // whose rectangle its mask meets.
    void AddInstance(CInstance* inst, bool precise);
    // A way over free cells from the start's cell to the goal's (room
    // coordinates, fractions kept): the start, the centres of the cells
    // between and the goal. False, with `points` untouched, when there is none.
    bool FindPath(float xs, float ys, float xg, float yg, bool diagonal, std::vector<GridPoint>* points);
    void Draw() const;

    int32_t left, top;
    int32_t cellWidth, cellHeight;
    int32_t columns, rows;
    int32_t* cells;  // column x rows + row: 0 free, -1 blocked, > 0 reached in a search
    int32_t cellTotal;

private:
    void SetCell(int32_t column, int32_t row, int32_t value);
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    // The cell range covering [a, b] along one axis, clamped to the grid;
    // empty when first > last.
    void Span(int64_t a, int64_t b, bool horizontal, int32_t* first, int32_t* last) const;
    bool Inside(float x, float y) const;
    int32_t CellOf(float x, float y) const;  // of a point inside the grid
    void BuildPath(int32_t start, int32_t goal, GridPoint from, GridPoint to, bool diagonal,
                   std::vector<GridPoint>* points) const;
};

// -1 when the grid would be too large to hold. Cell sizes below 1 count as 1.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight);
void MotionGrid_Destroy(int32_t index);
CGrid* MotionGrid_Get(int32_t index);  // null outside the table or for an empty slot
// Copies the cells into a ds_grid of the same size, with the messages of a
// bad index or size.
void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid);
void MotionGrid_FreeAll();
