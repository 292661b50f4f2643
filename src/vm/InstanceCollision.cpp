// Instance bounding boxes and the collision tests of one instance against a
// point, a rectangle, an ellipse, a line or another instance.
//
// The box is recomputed lazily (bboxDirty) from the mask sprite, position,
// scales and angle. Every test first rejects on that axis-aligned box; only
// then, and only for masks that ask for it, come the rotated-box test and
// the per-pixel test of the resources.
#include <cmath>
#include <utility>

#include "vm/CollisionMask.h"
#include "vm/CollisionTree.h"
#include "vm/Instance.h"
#include "vm/Services.h"
#include "vm/Profiler.h"

CollisionMaskServices g_CollisionMaskServices;
bool g_CollisionIntegerMode = false;

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;

constexpr float BOX_LIMIT = 1073741760.0f;  // below 2^30, a float

// Round to nearest with halves to even, or truncate toward zero: boxes
// truncate in tree mode without the integer option.
int32_t Rt(float v) {
    if (!std::isfinite(v)) return 0;
    const bool truncate = g_GameInfo.collisionTree && !g_CollisionIntegerMode;
    const float r = truncate ? std::trunc(v) : std::nearbyint(v);
    // Far-off coordinates stop at a billion pixels, where the box
    // arithmetic (edges minus one, widths) still fits 32 bits.
    if (r >= BOX_LIMIT) return static_cast<int32_t>(BOX_LIMIT);
    if (r <= -BOX_LIMIT) return -static_cast<int32_t>(BOX_LIMIT);
    return static_cast<int32_t>(r);
}

int32_t Trunc(float v) {
    if (!std::isfinite(v) || std::fabs(v) >= 2147483520.0f) return 0;
    return static_cast<int32_t>(v);
}

int32_t RoundInt(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 2147483520.0) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

float Radians(float degrees) { return static_cast<float>(degrees * PI_SINGLE / 180.0); }

int32_t Frame(const CInstance* inst) {
    const float f = std::floor(inst->imageIndex);
    return std::isfinite(f) && std::fabs(f) < 2.0e9f ? static_cast<int32_t>(f) : 0;
}

MaskRect BoxOf(const CInstance* inst) { return {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom}; }

MaskPlacement PlacementOf(const CInstance* inst, bool exact) {
    MaskPlacement at;
    at.frame = Frame(inst);
    at.x = exact ? inst->x : std::nearbyint(inst->x);
    at.y = exact ? inst->y : std::nearbyint(inst->y);
    at.xscale = inst->imageXScale;
    at.yscale = inst->imageYScale;
    at.angle = inst->imageAngle;
    at.box = BoxOf(inst);
    return at;
}

// The skeleton's pose box, when the instance has one.
bool SkeletonBox(CInstance* inst) {
    if (!inst->skeleton || !g_CollisionMaskServices.skeletonBox) return false;
    MaskRect box;
    if (!g_CollisionMaskServices.skeletonBox(inst, &box)) return false;
    inst->bboxLeft = box.left;
    inst->bboxTop = box.top;
    inst->bboxRight = box.right;
    inst->bboxBottom = box.bottom;
    inst->bboxDirty = 0;
    inst->precise = 1;
    return true;
}

void BringUpToDate(CInstance* inst) {
    SkeletonBox(inst);
    if (inst->bboxDirty) Collision_ComputeBoundingBox(inst, true);
}

bool MaskWithFrames(const CInstance* inst, int32_t* index, MaskSprite* sprite) {
    return Collision_MaskSprite(inst, index, sprite) && sprite->frameCount > 0;
}

// ---------------------------------------------------------------- rotated boxes
struct Axis {
    float x, y;
};

void EdgeNormals(const double c[8], Axis out[2]) {
    for (int e = 0; e < 2; ++e) {
        const float dx = static_cast<float>(c[2 * e + 2] - c[2 * e]);
        const float dy = static_cast<float>(c[2 * e + 3] - c[2 * e + 1]);
        const float len = std::sqrt(dx * dx + dy * dy);
        out[e] = len > 0 ? Axis{-dy / len, dx / len} : Axis{0, 0};
    }
}

void Project(const Axis& a, const double* points, int count, float* lo, float* hi) {
    *lo = *hi = a.x * static_cast<float>(points[0]) + a.y * static_cast<float>(points[1]);
    for (int i = 1; i < count; ++i) {
        const float p = a.x * static_cast<float>(points[2 * i]) + a.y * static_cast<float>(points[2 * i + 1]);
        if (p < *lo) *lo = p;
        if (p > *hi) *hi = p;
    }
}

// True unless the axis separates the two point sets; touching separates.
bool OverlapOn(const Axis& a, const double* p, int pn, const double* q, int qn) {
    float pLo, pHi, qLo, qHi;
    Project(a, p, pn, &pLo, &pHi);
    Project(a, q, qn, &qLo, &qHi);
    return !(qLo >= pHi || pLo >= qHi);
}

}  // namespace

bool Collision_MaskSprite(const CInstance* inst, int32_t* index, MaskSprite* out) {
    const int32_t mask = inst->maskIndex >= 0 ? inst->maskIndex : inst->spriteIndex;
    *index = mask;
    return mask >= 0 && g_CollisionMaskServices.sprite && g_CollisionMaskServices.sprite(mask, out);
}

void Collision_ComputeBoundingBox(CInstance* inst, bool queueTreeUpdate) {
    const MaskRect old = BoxOf(inst);
    int32_t index;
    MaskSprite s;
    if (!Collision_MaskSprite(inst, &index, &s)) {
        inst->bboxLeft = inst->bboxRight = Trunc(inst->x);
        inst->bboxTop = inst->bboxBottom = Trunc(inst->y);
        inst->precise = 0;
    } else {
        const float L = static_cast<float>(s.box.left), T = static_cast<float>(s.box.top);
        const float R = static_cast<float>(s.box.right), B = static_cast<float>(s.box.bottom);
        const float ox = static_cast<float>(s.xOrigin), oy = static_cast<float>(s.yOrigin);
        const float sx = inst->imageXScale, sy = inst->imageYScale;
        if (inst->imageAngle == 0) {
            const float w = R - L + 1, h = B - T + 1;
            int32_t left = Rt((L - ox) * sx + inst->x);
            int32_t right = Rt(w * sx + static_cast<float>(left));
            if (right < left) std::swap(left, right);
            int32_t top = Rt((T - oy) * sy + inst->y);
            int32_t bottom = Rt(h * sy + static_cast<float>(top));
            if (bottom < top) std::swap(top, bottom);
            inst->bboxLeft = left;
            inst->bboxTop = top;
            inst->bboxRight = right - 1;
            inst->bboxBottom = bottom - 1;
        } else {
            const float a = Radians(inst->imageAngle);
            const float c = std::cos(a), sn = std::sin(a);
            const float xa = (std::fmin(L, R) - ox) * sx, xb = (std::fmax(L, R) - ox + 1) * sx;
            const float ya = (std::fmin(T, B) - oy) * sy, yb = (std::fmax(T, B) - oy + 1) * sy;
            inst->bboxLeft = Rt(inst->x + std::fmin(c * xa, c * xb) + std::fmin(sn * ya, sn * yb));
            inst->bboxRight = Rt(inst->x + std::fmax(c * xa, c * xb) + std::fmax(sn * ya, sn * yb)) - 1;
            inst->bboxTop = Rt(inst->y + std::fmin(c * ya, c * yb) - std::fmax(sn * xa, sn * xb));
            inst->bboxBottom = Rt(inst->y + std::fmax(c * ya, c * yb) - std::fmin(sn * xa, sn * xb)) - 1;
        }
        inst->precise = s.precise ? 1 : 0;
    }
    inst->bboxDirty = 0;
    if (queueTreeUpdate) Collision_UpdateInstance(inst, old);
}

// ---------------------------------------------------------------- CInstance tests
void CInstance::GetOrientedBox(double corners[8]) {
    int32_t index;
    MaskSprite s{};
    Collision_MaskSprite(this, &index, &s);
    const float L = static_cast<float>(s.box.left), T = static_cast<float>(s.box.top);
    const float R = static_cast<float>(s.box.right), B = static_cast<float>(s.box.bottom);
    const float ox = static_cast<float>(s.xOrigin), oy = static_cast<float>(s.yOrigin);
    const float xa = (std::fmin(L, R) - ox) * imageXScale, xb = (std::fmax(L, R) - ox + 1) * imageXScale;
    const float ya = (std::fmin(T, B) - oy) * imageYScale, yb = (std::fmax(T, B) - oy + 1) * imageYScale;
    const float a = Radians(imageAngle);
    const float c = std::cos(-a), sn = std::sin(-a);
    const float dx[4] = {xa, xb, xb, xa}, dy[4] = {ya, ya, yb, yb};
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = std::nearbyint(x + c * dx[i] - sn * dy[i]);
        corners[2 * i + 1] = std::nearbyint(y + c * dy[i] + sn * dx[i]);
    }
}

bool CInstance::CollisionOrientedBoxes(CInstance* other) {
    double a[8], b[8];
    GetOrientedBox(a);
    other->GetOrientedBox(b);
    Axis axes[4];
    EdgeNormals(a, axes);
    EdgeNormals(b, axes + 2);
    for (const Axis& axis : axes)
        if (!OverlapOn(axis, a, 4, b, 4)) return false;
    return true;
}

bool CInstance::CollisionOrientedBoxLine(float x1, float y1, float x2, float y2) {
    double box[8];
    GetOrientedBox(box);
    const double line[4] = {x1, y1, x2, y2};
    Axis axes[3];
    EdgeNormals(box, axes);
    int count = 2;
    // A line of no length has no normal of its own: the box's axes decide.
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) axes[count++] = Axis{-dy / len, dx / len};
    for (int i = 0; i < count; ++i)
        if (!OverlapOn(axes[i], box, 4, line, 2)) return false;
    return true;
}

bool CInstance::CollisionPoint(float px, float py, bool preciseTest) {
    BringUpToDate(this);
    if (px >= static_cast<float>(bboxRight) + 1 || px < static_cast<float>(bboxLeft) ||
        py >= static_cast<float>(bboxBottom) + 1 || py < static_cast<float>(bboxTop) || marked)
        return false;
    int32_t index;
    MaskSprite s;
    if (!MaskWithFrames(this, &index, &s)) return false;
    if (!preciseTest || !s.precise) return true;
    if (skeleton && g_CollisionMaskServices.skeletonPoint) return g_CollisionMaskServices.skeletonPoint(this, px, py);
    if (!g_CollisionMaskServices.point) return true;
    return g_CollisionMaskServices.point(index, PlacementOf(this, false), RoundInt(px), RoundInt(py));
}

namespace {

struct Ordered {
    float minX, minY, maxX, maxY;
};

Ordered Order(float x1, float y1, float x2, float y2) {
    return {std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)};
}

bool RejectRect(const CInstance* inst, const Ordered& r) {
    return static_cast<float>(inst->bboxRight) + 1 <= r.minX || static_cast<float>(inst->bboxLeft) > r.maxX ||
           static_cast<float>(inst->bboxBottom) + 1 <= r.minY || static_cast<float>(inst->bboxTop) > r.maxY ||
           inst->marked;
}

MaskRect Rounded(const Ordered& r) {
    return {RoundInt(r.minX), RoundInt(r.minY), RoundInt(r.maxX), RoundInt(r.maxY)};
}

// Whether a point lies in the ellipse inscribed in an integer rectangle, with
// its centre and radii halved in integers.
bool Rect_PointInEllipse(const MaskRect& r, double px, double py) {
    const int32_t cx = (r.right + r.left) / 2, rx = (r.right - r.left) / 2;
    const int32_t cy = (r.bottom + r.top) / 2, ry = (r.bottom - r.top) / 2;
    const double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v <= 1.0;
}

}  // namespace

bool CInstance::CollisionRectangle(float x1, float y1, float x2, float y2, bool preciseTest) {
    BringUpToDate(this);
    const Ordered r = Order(x1, y1, x2, y2);
    if (RejectRect(this, r)) return false;
    if (!preciseTest || !precise) return true;
    int32_t index;
    MaskSprite s;
    if (!MaskWithFrames(this, &index, &s)) return false;
    if (skeleton && g_CollisionMaskServices.skeletonRectangle)
        return g_CollisionMaskServices.skeletonRectangle(this, Rounded(r));
    if (!g_CollisionMaskServices.rectangle) return true;
    return g_CollisionMaskServices.rectangle(index, PlacementOf(this, false), Rounded(r));
}

bool CInstance::CollisionEllipse(float x1, float y1, float x2, float y2, bool preciseTest) {
    BringUpToDate(this);
    const Ordered r = Order(x1, y1, x2, y2);
    if (RejectRect(this, r)) return false;
    if (RoundInt(x1) == RoundInt(x2) || RoundInt(y1) == RoundInt(y2))
        return CollisionRectangle(x1, y1, x2, y2, preciseTest);
    const MaskRect e = Rounded(r);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const bool centreInside = (cx >= static_cast<float>(bboxLeft) && cx <= static_cast<float>(bboxRight)) ||
                              (cy >= static_cast<float>(bboxTop) && cy <= static_cast<float>(bboxBottom));
    if (!centreInside && !Rect_PointInEllipse(e, bboxLeft, bboxTop) && !Rect_PointInEllipse(e, bboxLeft, bboxBottom) &&
        !Rect_PointInEllipse(e, bboxRight, bboxTop) && !Rect_PointInEllipse(e, bboxRight, bboxBottom))
        return false;
    if (!preciseTest || !precise) return true;
    if (skeleton && g_CollisionMaskServices.skeletonEllipse) return g_CollisionMaskServices.skeletonEllipse(this, e);
    int32_t index;
    MaskSprite s;
    if (!MaskWithFrames(this, &index, &s)) return false;
    if (!g_CollisionMaskServices.ellipse) return true;
    return g_CollisionMaskServices.ellipse(index, PlacementOf(this, false), e);
}

bool CInstance::CollisionLine(float x1, float y1, float x2, float y2, bool preciseTest) {
    BringUpToDate(this);
    if (RejectRect(this, Order(x1, y1, x2, y2))) return false;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float left = static_cast<float>(bboxLeft), right1 = static_cast<float>(bboxRight) + 1;
    if (left > x1) {
        y1 += (y2 - y1 + 1) / (x2 - x1 + 1) * (left - x1);
        x1 = left;
    }
    if (right1 < x2) {
        y2 += (y2 - y1 + 1) / (x2 - x1 + 1) * (right1 - x2);
        x2 = right1;
    }
    const float top = static_cast<float>(bboxTop), bottom1 = static_cast<float>(bboxBottom) + 1;
    if ((y1 < top && y2 < top) || (y1 >= bottom1 && y2 >= bottom1)) return false;
    int32_t index;
    MaskSprite s;
    if (!MaskWithFrames(this, &index, &s)) return false;
    if ((s.precise || s.rotatedRect) && !CollisionOrientedBoxLine(x1, y1, x2, y2)) return false;
    if (!preciseTest || !precise) return true;
    if (skeleton && g_CollisionMaskServices.skeletonLine) return g_CollisionMaskServices.skeletonLine(this, x1, y1, x2, y2);
    if (!g_CollisionMaskServices.line) return true;
    return g_CollisionMaskServices.line(index, PlacementOf(this, false), RoundInt(x1), RoundInt(y1), RoundInt(x2),
                                        RoundInt(y2));
}

bool CInstance::CollisionInstance(CInstance* other, bool preciseTest) {
    if (!other || other == this || marked || other->marked) return false;
    ProfilerScope profile(PROFILER_SECTION, PROFILE_COLLISION_INSTANCE);
    if (skeleton) return CollisionSkeleton(other, preciseTest);
    if (other->skeleton) return other->CollisionSkeleton(this, preciseTest);
    BringUpToDate(this);
    BringUpToDate(other);
    if (!(other->bboxLeft < bboxRight + 1 && bboxLeft < other->bboxRight + 1 && other->bboxTop < bboxBottom + 1 &&
          bboxTop < other->bboxBottom + 1))
        return false;
    int32_t a, b;
    MaskSprite sa, sb;
    if (!MaskWithFrames(this, &a, &sa) || !MaskWithFrames(other, &b, &sb)) return false;
    if ((sa.precise || sa.rotatedRect || sb.precise || sb.rotatedRect) && !CollisionOrientedBoxes(other)) return false;
    if (!preciseTest || (!sa.precise && !sb.precise)) return true;
    if (!g_CollisionMaskServices.masks) return true;
    const bool exact = g_GameInfo.collisionTree && !g_CollisionIntegerMode;
    ProfilerScope precise(PROFILER_SECTION, PROFILE_PRECISE_COLLISION);
    return g_CollisionMaskServices.masks(a, PlacementOf(this, exact), b, PlacementOf(other, exact));
}

bool CInstance::CollisionSkeleton(CInstance* other, bool preciseTest) {
    SkeletonBox(this);
    if (other->skeleton) SkeletonBox(other);
    if (bboxDirty) Collision_ComputeBoundingBox(this, true);
    if (other->bboxDirty) Collision_ComputeBoundingBox(other, true);
    if (!(other->bboxLeft < bboxRight + 1 && bboxLeft < other->bboxRight + 1 && other->bboxTop < bboxBottom + 1 &&
          bboxTop < other->bboxBottom + 1))
        return false;
    int32_t b;
    MaskSprite sb;
    if (!MaskWithFrames(other, &b, &sb)) return false;
    MaskSprite own{};
    const bool ownPrecise = g_CollisionMaskServices.sprite && g_CollisionMaskServices.sprite(spriteIndex, &own) &&
                            own.precise;
    if (!preciseTest || (!ownPrecise && !sb.precise)) return true;
    if (other->skeleton)
        return g_CollisionMaskServices.skeletonCollide ? g_CollisionMaskServices.skeletonCollide(this, other) : true;
    return g_CollisionMaskServices.skeletonCollideSprite
               ? g_CollisionMaskServices.skeletonCollideSprite(this, b, PlacementOf(other, false))
               : true;
}
