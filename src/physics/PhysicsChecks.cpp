#include "physics/PhysicsChecks.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <algorithm>
#include <vector>

#include "physics/PhysicsLimits.h"

void (*Physics_AssertHook)(int failed, const wchar_t* text) = nullptr;
PhysicsCounters g_PhysicsCounters;

bool Physics_Refuse(const wchar_t* check) {
    ++g_PhysicsCounters.refusedValues;
    if (Physics_AssertHook) Physics_AssertHook(0, check);
    return false;
}

namespace {
struct Point {
    double x, y;
};

double Cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The points the library keeps after welding, in double precision; empty
// when a point is not finite or the count is out of the library's range.
std::vector<Point> Welded(const b2Vec2* points, int32_t count) {
    std::vector<Point> kept;
    if (count < 3 || count > POLYGON_MAX_POINTS) return kept;
    // A little wider than the library's weld, so that every pair it welds is
    // welded here too.
    const double weld = 0.5 * b2_linearSlop * 1.01;
    for (int32_t i = 0; i < count; ++i) {
        if (!Physics_Finite(points[i].x, points[i].y)) return {};
        const Point p{points[i].x, points[i].y};
        bool unique = true;
        for (const Point& q : kept) {
            const double dx = p.x - q.x, dy = p.y - q.y;
            if (dx * dx + dy * dy < weld * weld) unique = false;
        }
        if (unique) kept.push_back(p);
    }
    return kept;
}

// The convex hull (monotone chain), counter-clockwise, collinear points left
// out.
std::vector<Point> Hull(std::vector<Point> p) {
    std::sort(p.begin(), p.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// Area, centroid and inertia about the centroid (unit density) of a
// counter-clockwise hull, taken about its first vertex as the library does.
struct HullMass {
    double area, cx, cy, centralInertia, reach;
};
HullMass MassOf(const std::vector<Point>& h) {
    HullMass m{};
    const Point& s = h[0];
    double inertia = 0;
    for (size_t i = 1; i + 1 < h.size(); ++i) {
        const double ex1 = h[i].x - s.x, ey1 = h[i].y - s.y, ex2 = h[i + 1].x - s.x, ey2 = h[i + 1].y - s.y;
        const double d = ex1 * ey2 - ey1 * ex2;
        const double a = 0.5 * d;
        m.area += a;
        m.cx += a * (ex1 + ex2) / 3.0;
        m.cy += a * (ey1 + ey2) / 3.0;
        inertia += (0.25 / 3.0) * d * (ex1 * ex1 + ex2 * ex1 + ex2 * ex2 + ey1 * ey1 + ey2 * ey1 + ey2 * ey2);
    }
    for (const Point& p : h) m.reach = std::max(m.reach, std::hypot(p.x - s.x, p.y - s.y));
    if (m.area <= 0) return m;
    m.cx /= m.area;
    m.cy /= m.area;
    m.centralInertia = inertia - m.area * (m.cx * m.cx + m.cy * m.cy);
    m.cx += s.x;
    m.cy += s.y;
    return m;
}

// Relative margins over the library's single-precision arithmetic: its area
// and inertia sums lose about a dozen units of 2^-24 of the squared sizes
// they add up, so these keep two orders of magnitude clear of that.
constexpr double AREA_MARGIN = 1e-5;
constexpr double INERTIA_MARGIN = 1e-4;
// Masses and inertias whose single-precision sums, products and reciprocals
// stay ordinary numbers.
constexpr double MASS_SMALLEST = 1e-30;
constexpr double MASS_LARGEST = 1e30;
}  // namespace

bool Physics_PolygonUsable(const b2Vec2* points, int32_t count) {
    const std::vector<Point> kept = Welded(points, count);
    if (kept.size() < 3) return false;
    const std::vector<Point> hull = Hull(kept);
    if (hull.size() < 3) return false;
    const HullMass m = MassOf(hull);
    return m.area > 4.0 * b2_epsilon && m.area > AREA_MARGIN * m.reach * m.reach;
}

bool Physics_BodyMassUsable(const b2Body* body, const b2Shape* added, float addedDensity,
                            const b2Fixture* changed, float changedDensity) {
    double mass = 0, cx = 0, cy = 0, inertia = 0;
    auto add = [&](const b2Shape* shape, float density) {
        if (!(density > 0)) return true;
        b2MassData m;
        shape->ComputeMass(&m, density);
        if (!Physics_Finite(m.mass, m.I) || !Physics_Finite(m.center.x, m.center.y)) return false;
        mass += m.mass;
        cx += double(m.mass) * m.center.x;
        cy += double(m.mass) * m.center.y;
        inertia += m.I;
        return true;
    };
    if (body) {
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (!add(f->GetShape(), f == changed ? changedDensity : f->GetDensity())) return false;
    }
    if (added && !add(added, addedDensity)) return false;
    if (mass == 0) return true;
    if (!(mass >= MASS_SMALLEST && mass <= MASS_LARGEST && inertia <= MASS_LARGEST)) return false;
    cx /= mass;
    cy /= mass;
    if (inertia <= 0) return true;
    const double offset = mass * (cx * cx + cy * cy);
    return inertia - offset > INERTIA_MARGIN * inertia && offset <= MASS_LARGEST;
}

bool Physics_ChainUsable(const b2Vec2* points, int32_t count, bool loop) {
    if (count < (loop ? 3 : 2)) return false;
    const double slop2 = double(b2_linearSlop) * b2_linearSlop;
    for (int32_t i = 0; i < count; ++i) {
        if (!Physics_Finite(points[i].x, points[i].y)) return false;
        if (i == 0 && !loop) continue;
        const b2Vec2& a = points[i == 0 ? count - 1 : i - 1];
        const double dx = double(points[i].x) - a.x, dy = double(points[i].y) - a.y;
        // The library compares in single precision: keep clear of its edge.
        if (dx * dx + dy * dy <= slop2 * 1.01) return false;
    }
    return true;
}
