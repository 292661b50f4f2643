// The checks every value passes on its way into the physics library.
//
// The library as the system's packages build it keeps its assertions: a
// value it would refuse (a degenerate polygon, a negative damping, a joint
// of a body with itself, a position that is not a number) ends the process
// inside it. So nothing reaches it unchecked. Values the library can take
// in a nearer form are brought to it (a negative density or friction becomes
// 0); operations it would refuse are refused here and named, with the text
// of the library's own check, through the replaceable assertion hook, which
// the debug mode points at the runtime's non-fatal error report.
#pragma once

#include <cmath>
#include <cstdint>

struct b2Vec2;
class b2Body;
class b2Fixture;
class b2Shape;

// The physics library's assertion hook: (0, the failed check's text).
// Null unless the debug mode installed one.
extern void (*Physics_AssertHook)(int failed, const wchar_t* text);

// Names a refused operation through the hook and counts it; returns false so
// that callers can `return Physics_Refuse(L"...")`.
bool Physics_Refuse(const wchar_t* check);

inline bool Physics_Finite(double v) {
    return std::isfinite(v);
}
inline bool Physics_Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}
// A value the library reads as a rate or amount that cannot be negative
// (damping, density, friction): not a number and negative give 0.
inline float Physics_NonNegative(float v) {
    return v > 0 && std::isfinite(v) ? v : 0.0f;
}

// Whether the library makes a polygon of these points without failing its
// checks: 3 to 8 finite points of which at least three stay apart after it
// welds points closer than half its slop, spanning an area that its single
// precision sees as positive however far the points lie from the origin.
bool Physics_PolygonUsable(const b2Vec2* points, int32_t count);
// Whether the library can make the mass data of a dynamic body from its
// fixtures, with `added` (a shape and density, or null) bound to it and the
// fixture `changed` (or null) given `changedDensity`. The library sums each
// fixture's mass, centre and inertia about the body origin in single
// precision, then takes the mass times the squared distance of the centre
// off the inertia and fails when that leaves nothing; a sum that overflows,
// or a mass too small to divide by, fails it too. The margins keep clear of
// single precision's rounding.
bool Physics_BodyMassUsable(const b2Body* body, const b2Shape* added, float addedDensity,
                            const b2Fixture* changed, float changedDensity);
// Whether a chain (a loop when `loop`) of these points is one the library
// takes: finite points, at least 2 (3 for a loop), neighbours further apart
// than its slop, the loop's closing edge included.
bool Physics_ChainUsable(const b2Vec2* points, int32_t count, bool loop);
