#include "builtins/MotionGrid.h"

#include <algorithm>
#include <cstring>

#include "core/DsGrid.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "gfx/Primitives.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {

// Beyond this the cells would not fit the memory a game may ask for.
constexpr int64_t MAX_CELLS = int64_t(1) << 26;
constexpr uint32_t COLOUR_BLOCKED = 255;
constexpr uint32_t COLOUR_FREE = 32768;

std::vector<CGrid*> s_Grids;

// The search queue: a ring of cell indices that starts at 4096 entries and
// doubles when full, keeping its order.
struct SearchQueue {
    std::vector<int32_t> ring;
    size_t read = 0, write = 0, count = 0;

    void Clear() { read = write = count = 0; }
    void Push(int32_t cell) {
        if (ring.empty()) ring.resize(4096);
        if (count == ring.size()) {
            std::vector<int32_t> grown(ring.size() * 2);
            for (size_t i = 0; i < count; ++i) grown[i] = ring[(read + i) % ring.size()];
            ring.swap(grown);
            read = 0;
            write = count;
        }
        ring[write] = cell;
        write = (write + 1) % ring.size();
        ++count;
    }
    int32_t Pop() {
        const int32_t cell = ring[read];
        read = (read + 1) % ring.size();
        --count;
        return cell;
    }
};
SearchQueue s_Queue;

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : left(left), top(top), cellWidth(cellWidth), cellHeight(cellHeight), columns(columns), rows(rows) {
    cellTotal = columns * rows;
    cells = static_cast<int32_t*>(MEMORY_ALLOC(uint64_t(std::max(cellTotal, 1)) * sizeof(int32_t), true));
    ClearAll();
}

CGrid::~CGrid() { Memory_Free(cells); }

void CGrid::ClearAll() { std::memset(cells, 0, sizeof(int32_t) * size_t(cellTotal)); }

void CGrid::SetCell(int32_t column, int32_t row, int32_t value) {
    if (column >= 0 && column < columns && row >= 0 && row < rows) cells[column * rows + row] = value;
}

int32_t CGrid::GetCell(int32_t column, int32_t row) const {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return -1;
    return cells[column * rows + row];
}

void CGrid::Span(int64_t a, int64_t b, bool horizontal, int32_t* first, int32_t* last) const {
    const int64_t origin = horizontal ? left : top, size = horizontal ? cellWidth : cellHeight;
    const int64_t count = horizontal ? columns : rows;
    // Division truncates toward zero, as the cell of a coordinate does.
    const int64_t lo = std::max<int64_t>((std::min(a, b) - origin) / size, 0);
    const int64_t hi = std::min<int64_t>((std::max(a, b) - origin) / size, count - 1);
    *first = static_cast<int32_t>(std::min<int64_t>(lo, count));
    *last = static_cast<int32_t>(std::max<int64_t>(hi, -1));
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    int32_t c0, c1, r0, r1;
    Span(x1, x2, true, &c0, &c1);
    Span(y1, y2, false, &r0, &r1);
    for (int32_t c = c0; c <= c1; ++c)
        for (int32_t r = r0; r <= r1; ++r) cells[c * rows + r] = value;
}

void CGrid::AddInstance(CInstance* inst, bool precise) {
    inst->ComputeBoundingBox(true);
    int32_t c0, c1, r0, r1;
    Span(inst->bboxLeft, inst->bboxRight, true, &c0, &c1);
    Span(inst->bboxTop, inst->bboxBottom, false, &r0, &r1);
    for (int32_t c = c0; c <= c1; ++c)
        for (int32_t r = r0; r <= r1; ++r) {
            int32_t& cell = cells[c * rows + r];
            if (!precise) {
                cell = -1;
                continue;
            }
            if (cell == -1) continue;
            const float x = float(int64_t(left) + int64_t(c) * cellWidth);
            const float y = float(int64_t(top) + int64_t(r) * cellHeight);
            if (inst->CollisionRectangle(x, y, x + float(cellWidth) - 1, y + float(cellHeight) - 1, true)) cell = -1;
        }
}

bool CGrid::Inside(float x, float y) const {
    return double(x) >= left && double(x) < double(left) + double(columns) * cellWidth && double(y) >= top &&
           double(y) < double(top) + double(rows) * cellHeight;
}

int32_t CGrid::CellOf(float x, float y) const {
    const int64_t column = int64_t((double(x) - left) / cellWidth), row = int64_t((double(y) - top) / cellHeight);
    return static_cast<int32_t>(column * rows + row);
}

bool CGrid::FindPath(float xs, float ys, float xg, float yg, bool diagonal, std::vector<GridPoint>* points) {
    s_Queue.Clear();
    if (!Inside(xs, ys) || !Inside(xg, yg)) return false;
    const int32_t start = CellOf(xs, ys), goal = CellOf(xg, yg);
    if (cells[start] == -1 || cells[goal] == -1) return false;
    cells[start] = 1;
    s_Queue.Push(start);
    bool found = false;
    while (s_Queue.count > 0) {
        const int32_t at = s_Queue.Pop();
        if (at == goal) {
            BuildPath(start, goal, {xs, ys}, {xg, yg}, diagonal, points);
            found = true;
            break;
        }
        const int32_t c = at / rows, r = at % rows, v = cells[at];
        const bool hasLeft = c > 0, hasRight = c < columns - 1, hasUp = r > 0, hasDown = r < rows - 1;
        const bool l = hasLeft && cells[at - rows] == 0, rt = hasRight && cells[at + rows] == 0;
        const bool u = hasUp && cells[at - 1] == 0, d = hasDown && cells[at + 1] == 0;
        const bool dl = hasDown && hasLeft && cells[at - rows + 1] == 0;
        const bool ul = hasUp && hasLeft && cells[at - rows - 1] == 0;
        const bool dr = hasDown && hasRight && cells[at + rows + 1] == 0;
        const bool ur = hasUp && hasRight && cells[at + rows - 1] == 0;
        auto reach = [&](bool noted, int32_t cell) {
            if (!noted) return;
            cells[cell] = v + 1;
            s_Queue.Push(cell);
        };
        reach(l, at - rows);
        reach(rt, at + rows);
        reach(u, at - 1);
        reach(d, at + 1);
        if (diagonal) {
            // A diagonal never cuts a corner.
            reach(dl && d && l, at - rows + 1);
            reach(ul && u && l, at - rows - 1);
            reach(dr && d && rt, at + rows + 1);
            reach(ur && u && rt, at + rows - 1);
        }
    }
    for (int32_t i = 0; i < cellTotal; ++i)
        if (cells[i] > 0) cells[i] = 0;
    return found;
}

void CGrid::BuildPath(int32_t start, int32_t goal, GridPoint from, GridPoint to, bool diagonal,
                      std::vector<GridPoint>* points) const {
    points->clear();
    points->push_back(to);
    int32_t at = goal;
    while (at != start) {
        const int32_t c = at / rows, r = at % rows, want = cells[at] - 1;
        struct Step {
            int32_t dc, dr;
        };
        static const Step ORTHOGONAL[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        static const Step DIAGONAL[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        int32_t next = -1;
        auto look = [&](const Step* steps) {
            for (int32_t i = 0; i < 4 && next < 0; ++i)
                if (GetCell(c + steps[i].dc, r + steps[i].dr) == want) next = (c + steps[i].dc) * rows + r + steps[i].dr;
        };
        look(ORTHOGONAL);
        if (diagonal) look(DIAGONAL);
        if (next < 0) break;  // cannot happen on a finished search: every reached cell has a predecessor
        at = next;
        if (at != start)
            points->push_back({float(int64_t(left) + int64_t(at / rows) * cellWidth + cellWidth / 2),
                               float(int64_t(top) + int64_t(at % rows) * cellHeight + cellHeight / 2)});
    }
    points->push_back(from);
    std::reverse(points->begin(), points->end());
}

void CGrid::Draw() const {
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            const uint32_t colour = cells[c * rows + r] == -1 ? COLOUR_BLOCKED : COLOUR_FREE;
            const float x = float(int64_t(left) + int64_t(c) * cellWidth);
            const float y = float(int64_t(top) + int64_t(r) * cellHeight);
            Draw_RectangleColour(x, y, x + float(cellWidth), y + float(cellHeight), colour, colour, colour, colour,
                                 false);
        }
}

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    if (int64_t(columns) * rows > MAX_CELLS) return -1;
    CGrid* grid = new CGrid(left, top, columns, rows, std::max(cellWidth, 1), std::max(cellHeight, 1));
    for (size_t i = 0; i < s_Grids.size(); ++i)
        if (!s_Grids[i]) {
            s_Grids[i] = grid;
            return static_cast<int32_t>(i);
        }
    s_Grids.push_back(grid);
    return static_cast<int32_t>(s_Grids.size() - 1);
}

CGrid* MotionGrid_Get(int32_t index) {
    return index >= 0 && size_t(index) < s_Grids.size() ? s_Grids[size_t(index)] : nullptr;
}

void MotionGrid_Destroy(int32_t index) {
    if (CGrid* grid = MotionGrid_Get(index)) {
        delete grid;
        s_Grids[size_t(index)] = nullptr;
    }
}

void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid) {
    CGrid* source = MotionGrid_Get(grid);
    CDS_Grid* target = DS_GridAt(dsGrid);
    if (!source || !target) {
        Vm_ReportError("Invalid source or destination grid", false);
        return;
    }
    if (target->width != source->columns || target->height != source->rows) {
        Vm_ReportError("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t c = 0; c < source->columns; ++c)
        for (int32_t r = 0; r < source->rows; ++r) {
            const RValue value = Value_Real(source->cells[c * source->rows + r]);
            target->SetCell(c, r, &value);
        }
}

void MotionGrid_FreeAll() {
    for (CGrid* grid : s_Grids) delete grid;
    s_Grids.clear();
    s_Queue = SearchQueue{};
}
