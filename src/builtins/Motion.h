// Movement and geometry shared by the motion built-ins and the legacy
// actions that stand for them.
#pragma once

#include <cstdint>

class CInstance;

// Up to `tries` random free places in the room (two generator words a try,
// x first), snapped to the grid; self stays when none was free.
void Motion_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t tries);
// Whether self lies on the grid (within 0.001) on the axes with a snap.
bool Motion_PlaceSnapped(CInstance* self, double hsnap, double vsnap);
// Barycentric test in single precision: inside when u, v >= 0 and u + v < 1.
bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
// Source rectangle (v[0..3]) in destination (v[4..7]): 1 inside, 2 meeting,
// 0 apart; both normalised, bounds inclusive.
double Geometry_RectangleInRectangle(const float v[8]);
