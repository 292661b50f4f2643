#include "resources/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Memory.h"
#include "gfx/DrawColour.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/VertexBatch.h"
#include "runner/DataFile.h"

namespace {
constexpr const char* PATH_FILE = "Files/Path/Path_Class";
constexpr float PI_F = 3.1415927f;
constexpr int PRIMITIVE_LINE_STRIP = 3;

PathInternalPoint Internal(const PathPoint& p) { return {p.x, p.y, p.speed, 0}; }

PathInternalPoint Mid(const PathInternalPoint& a, const PathInternalPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2, 0};
}

float SquaredDistance(const PathInternalPoint& a, const PathInternalPoint& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Rounds to the nearest integer, halves to even; values beyond the draw
// limit (infinite and NaN lengths among them) give the limit.
int32_t RoundHalfEven(float v) {
    if (!(v < static_cast<float>(PATH_DRAW_SAMPLE_LIMIT))) return std::isnan(v) ? 0 : PATH_DRAW_SAMPLE_LIMIT;
    if (v <= 0) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}
}  // namespace

CPath::~CPath() { Clear(); }

bool CPath::LoadFromData(const DataReader& chunk, uint32_t entry) {
    chunk.Need(entry, 20, "path entry");
    const uint32_t count = chunk.U32(entry + 16, "path point count");
    chunk.Need(entry + 20ull, count * 12ull, "path points");
    Clear();
    kind = chunk.I32(entry + 4, "path kind");
    closed = chunk.U32(entry + 8, "path closed") != 0;
    precision = std::clamp(chunk.I32(entry + 12, "path precision"), 0, PATH_PRECISION_MAX);
    if (count > static_cast<uint32_t>(PATH_POINT_LIMIT)) throw DataFileError("PATH: too many points in a path");
    if (count && ReservePoints(count, count)) {
        std::memcpy(points, chunk.Ptr(entry + 20), count * sizeof(PathPoint));
        pointCount = static_cast<int32_t>(count);
    }
    Rebuild();
    return true;
}

void CPath::Assign(const CPath* other) {
    if (!other || other == this) return;
    kind = other->kind;
    closed = other->closed;
    precision = other->precision;
    pointCount = 0;
    if (other->pointCount && ReservePoints(other->pointCount, other->pointCount)) {
        std::memcpy(points, other->points, other->pointCount * sizeof(PathPoint));
        pointCount = other->pointCount;
    }
    Rebuild();
}

void CPath::Clear() {
    Memory_Free(points);
    Memory_Free(internalPoints);
    points = nullptr;
    internalPoints = nullptr;
    pointCount = pointCapacity = internalCount = internalCapacity = 0;
    Rebuild();
}

bool CPath::ReservePoints(int64_t count, int64_t capacity) {
    if (count <= pointCapacity) return true;
    if (count > PATH_POINT_LIMIT) return false;
    capacity = std::min<int64_t>(capacity, PATH_POINT_LIMIT);
    points = static_cast<PathPoint*>(
        Memory_Realloc(points, static_cast<uint32_t>(capacity * sizeof(PathPoint)), PATH_FILE, __LINE__));
    pointCapacity = static_cast<int32_t>(capacity);
    return true;
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    if (!ReservePoints(pointCount + 1ll, pointCount + 6ll)) return pointCount - 1;
    points[pointCount++] = {x, y, speed};
    Rebuild();
    return pointCount - 1;
}

void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index > pointCount || !ReservePoints(pointCount + 1ll, pointCount + 6ll)) return;
    std::memmove(points + index + 1, points + index, (pointCount - index) * sizeof(PathPoint));
    points[index] = {x, y, speed};
    ++pointCount;
    Rebuild();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= pointCount) return;
    points[index] = {x, y, speed};
    Rebuild();
}

void CPath::DeletePoint(int32_t index) {
    if (index < 0 || index >= pointCount) return;
    std::memmove(points + index, points + index + 1, (pointCount - index - 1) * sizeof(PathPoint));
    --pointCount;
    Rebuild();
}

PathPoint CPath::GetPoint(int32_t index) const {
    if (index < 0 || index >= pointCount) return {0, 0, 1};
    return points[index];
}

void CPath::Append(const CPath* other) {
    if (!other || other->pointCount == 0) return;
    // Appending a path to itself copies the points as they were.
    const int32_t n = other->pointCount;
    if (!ReservePoints(static_cast<int64_t>(pointCount) + n, static_cast<int64_t>(pointCount) + n)) return;
    std::memmove(points + pointCount, other->points, n * sizeof(PathPoint));
    pointCount += n;
    Rebuild();
}

void CPath::SetPoints(const float* xy, int32_t count) {
    pointCount = 0;
    kind = 0;
    closed = 0;
    if (count > 0 && ReservePoints(count, count)) {
        for (int32_t i = 0; i < count; ++i) points[i] = {xy[2 * i], xy[2 * i + 1], 100};
        pointCount = count;
    }
    Rebuild();
}

void CPath::SetKind(uint32_t k) {
    kind = k > 1 ? 0 : static_cast<int32_t>(k);
    Rebuild();
}

void CPath::SetClosed(bool c) {
    closed = c;
    Rebuild();
}

void CPath::SetPrecision(int32_t p) {
    precision = std::clamp(p, 0, PATH_PRECISION_MAX);
    Rebuild();
}

void CPath::Reverse() {
    if (pointCount < 2) return;
    std::reverse(points, points + pointCount);
    Rebuild();
}

void CPath::Shift(float dx, float dy) {
    for (int32_t i = 0; i < pointCount; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    Rebuild();
}

template <typename F>
void CPath::TransformAboutCentre(F change) {
    float cx, cy;
    GetCentre(&cx, &cy);
    for (int32_t i = 0; i < pointCount; ++i) {
        float x = points[i].x - cx, y = points[i].y - cy;
        change(x, y);
        points[i].x = x + cx;
        points[i].y = y + cy;
    }
    Rebuild();
}

void CPath::Mirror() {
    TransformAboutCentre([](float& x, float&) { x = -x; });
}

void CPath::Flip() {
    TransformAboutCentre([](float&, float& y) { y = -y; });
}

void CPath::Rotate(float angle) {
    const float a = angle * PI_F / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    TransformAboutCentre([c, s](float& x, float& y) {
        const float nx = c * x + s * y;
        y = c * y - s * x;
        x = nx;
    });
}

void CPath::Rescale(float sx, float sy) {
    TransformAboutCentre([sx, sy](float& x, float& y) {
        x *= sx;
        y *= sy;
    });
}

void CPath::GetCentre(float* x, float* y) const {
    if (pointCount == 0) {
        *x = *y = 0;
        return;
    }
    float minX = 100000000.0f, minY = 100000000.0f, maxX = -100000000.0f, maxY = -100000000.0f;
    for (int32_t i = 0; i < pointCount; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    *x = (minX + maxX) / 2;
    *y = (minY + maxY) / 2;
}

// ------------------------------------------------------------ building
void CPath::Rebuild() {
    internalCount = 0;
    if (kind == 1)
        BuildSmooth();
    else
        BuildStraight();
    ComputeLengths();
}

bool CPath::AddInternal(PathInternalPoint p) {
    if (internalCount >= internalCapacity) {
        if (internalCount >= PATH_INTERNAL_POINT_LIMIT) return false;
        // Ten more at least, half as many again for long curves, so that a
        // rebuild stays linear in the points it makes.
        const int64_t wanted = std::max<int64_t>(internalCount + 10ll, internalCount + internalCount / 2ll);
        const int32_t capacity = static_cast<int32_t>(std::min<int64_t>(wanted, PATH_INTERNAL_POINT_LIMIT));
        internalPoints = static_cast<PathInternalPoint*>(Memory_Realloc(
            internalPoints, static_cast<uint32_t>(capacity * sizeof(PathInternalPoint)), PATH_FILE, __LINE__));
        internalCapacity = capacity;
    }
    internalPoints[internalCount++] = p;
    return true;
}

void CPath::BuildStraight() {
    for (int32_t i = 0; i < pointCount; ++i) AddInternal(Internal(points[i]));
    if (closed && pointCount > 0) AddInternal(Internal(points[0]));
}

void CPath::BuildSmooth() {
    const int32_t n = pointCount;
    if (n == 0) return;
    if (!closed) AddInternal(Internal(points[0]));
    const int32_t last = closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathInternalPoint prev = Internal(points[(i - 1) % n]);
        const PathInternalPoint cur = Internal(points[i % n]);
        const PathInternalPoint next = Internal(points[(i + 1) % n]);
        Subdivide(precision, Mid(prev, cur), cur, Mid(cur, next));
    }
    if (!closed) {
        AddInternal(Internal(points[n - 1]));
    } else if (internalCount > 0) {
        AddInternal(internalPoints[0]);
    } else {
        // No curve points (precision 0): the path is its first point, so
        // that positions on it stay where the path is.
        AddInternal(Internal(points[0]));
    }
}

void CPath::Subdivide(int32_t depth, PathInternalPoint s, PathInternalPoint c, PathInternalPoint e) {
    while (depth != 0) {
        const PathInternalPoint m = {(s.x + 2 * c.x + e.x) / 4, (s.y + 2 * c.y + e.y) / 4,
                                     (s.speed + 2 * c.speed + e.speed) / 4, 0};
        if (SquaredDistance(s, c) > 16) Subdivide(depth - 1, s, Mid(s, c), m);
        if (!AddInternal(m)) return;
        if (SquaredDistance(c, e) <= 16) return;
        --depth;
        c = Mid(c, e);
        s = m;
    }
}

void CPath::ComputeLengths() {
    length = 0;
    timeLength = 0;
    if (internalCount == 0) return;
    internalPoints[0].distance = 0;
    for (int32_t i = 1; i < internalCount; ++i) {
        PathInternalPoint& p = internalPoints[i];
        const PathInternalPoint& q = internalPoints[i - 1];
        const float dx = p.x - q.x, dy = p.y - q.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        length += d;
        p.distance = length;
        timeLength += d / ((q.speed + p.speed) * 0.5f / 100.0f);
    }
}

// ------------------------------------------------------------ positions
PathPosition CPath::GetPosition(float t) const {
    if (internalCount == 0) return {0, 0, 100};
    const PathInternalPoint* p = internalPoints;
    if (internalCount == 1 || length == 0 || t <= 0) return {p[0].x, p[0].y, p[0].speed};
    const int32_t n = internalCount;
    if (t >= 1) return {p[n - 1].x, p[n - 1].y, p[n - 1].speed};
    const float target = length * t;
    // Linear search over the running distances, four points a pass while
    // five remain: the first i whose next point lies beyond the target.
    int32_t i = 0;
    while (i + 4 < n - 1 && !(p[i + 1].distance > target) && !(p[i + 2].distance > target) &&
           !(p[i + 3].distance > target) && !(p[i + 4].distance > target))
        i += 4;
    while (i < n - 2 && !(p[i + 1].distance > target)) ++i;
    const PathInternalPoint& a = p[i];
    const PathInternalPoint& b = p[i + 1];
    if (a.distance == b.distance) return {a.x, a.y, a.speed};
    const float f = (target - a.distance) / (b.distance - a.distance);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

void CPath::Draw(float x, float y, bool absolute) const {
    int32_t count = RoundHalfEven(length * 0.25f);
    if (count == 0) return;
    if (closed && count < PATH_DRAW_SAMPLE_LIMIT) ++count;
    float ox = 0, oy = 0;
    if (!absolute) {
        const PathPosition start = GetPosition(0);
        ox = x - start.x;
        oy = y - start.y;
    }
    auto* v = static_cast<VertexPosColour*>(
        Graphics_AllocVerts(PRIMITIVE_LINE_STRIP, Graphics_WhitePixelDevice, 16, count));
    if (!v) return;
    const uint32_t colour = DrawColour.colour;
    for (int32_t k = 0; k < count; ++k) {
        const PathPosition p = GetPosition(static_cast<float>(k) / static_cast<float>(count));
        v[k] = {p.x + ox, p.y + oy, DrawDepth, colour};
    }
}
