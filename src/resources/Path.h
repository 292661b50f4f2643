// The path resource: control points (position and speed, 100 being normal
// speed) joined by straight lines or by a smooth curve, open or closed.
//
// Every change to the control points, the kind, the closed flag or the
// precision rebuilds the internal points: the polyline actually followed,
// each point carrying its running distance from the first. A position at a
// fraction of the length is then a search over those distances and a linear
// mix between two neighbours. The internal points and both lengths always
// match the control points after any public operation.
#pragma once

#include <cstdint>

class DataReader;

struct PathPoint {  // 12 bytes, as in the data file
    float x, y, speed;
};

struct PathInternalPoint {  // 16 bytes
    float x, y, speed;
    float distance;  // from the first internal point
};

struct PathPosition {
    float x, y, speed;
};

// Subdivision depth of smooth paths.
constexpr int32_t PATH_PRECISION_MAX = 8;
// The most internal points a path builds; a path whose curve would need
// more stops at this many, so that a huge path read from a file or built
// by a script cannot exhaust memory.
constexpr int32_t PATH_INTERNAL_POINT_LIMIT = 1 << 24;
// The most control points a path holds (their array stays below 4 GB).
constexpr int32_t PATH_POINT_LIMIT = 1 << 26;
// The most samples draw_path queues for one path: one batch of vertices.
constexpr int32_t PATH_DRAW_SAMPLE_LIMIT = 65535;

class CPath {
public:
    CPath() = default;
    virtual ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // The PATH entry at `entry`, read through the chunk's reader: kind,
    // closed, precision and the points. The precision is kept to 0..8: a
    // depth outside it would let the curve subdivide without end. Raises
    // DataFileError for an entry that leaves the chunk.
    bool LoadFromData(const DataReader& chunk, uint32_t entry);
    void Assign(const CPath* other);
    void Clear();

    int32_t AddPoint(float x, float y, float speed);
    void InsertPoint(int32_t index, float x, float y, float speed);
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    // {0, 0, 1} for an index outside the points.
    PathPoint GetPoint(int32_t index) const;
    void Append(const CPath* other);
    // Replaces the points by `count` (x, y) pairs at speed 100, straight and
    // open: the planners' result.
    void SetPoints(const float* xy, int32_t count);

    void SetKind(uint32_t kind);  // above 1 gives 0
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);  // clamped to 0..8

    void Reverse();
    void Shift(float dx, float dy);
    void Mirror();
    void Flip();
    void Rotate(float angle);  // degrees, about the centre
    void Rescale(float sx, float sy);
    void GetCentre(float* x, float* y) const;

    PathPosition GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }
    float GetSpeed(float t) const { return GetPosition(t).speed; }

    float GetLength() const { return length; }
    float GetTimeLength() const { return timeLength; }
    int32_t GetPointCount() const { return pointCount; }
    int32_t GetKind() const { return kind; }
    bool GetClosed() const { return closed != 0; }
    int32_t GetPrecision() const { return precision; }
    int32_t GetInternalCount() const { return internalCount; }
    const PathInternalPoint* GetInternalPoints() const { return internalPoints; }

    // draw_path: a line strip in the draw colour at the 2D depth; unless
    // `absolute`, moved so that the start lies on (x, y).
    void Draw(float x, float y, bool absolute) const;

private:
    void Rebuild();
    void BuildStraight();
    void BuildSmooth();
    void Subdivide(int32_t depth, PathInternalPoint s, PathInternalPoint c, PathInternalPoint e);
    void ComputeLengths();
    bool AddInternal(PathInternalPoint p);  // by value: p may lie in the array it grows
    bool ReservePoints(int64_t count, int64_t capacity);
    // Shift by -centre, change every point, shift back, rebuild.
    template <typename F>
    void TransformAboutCentre(F change);

    int32_t pointCapacity = 0;
    PathPoint* points = nullptr;
    int32_t internalCapacity = 0;
    PathInternalPoint* internalPoints = nullptr;
    int32_t pointCount = 0;
    int32_t kind = 0;
    uint8_t closed = 1;
    int32_t precision = 4;
    int32_t internalCount = 0;
    float length = 0;
    float timeLength = 0;
};
