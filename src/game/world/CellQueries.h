// The cell questions for native callers that ask them many times a step
// (every walking sub-step): the same answers as the scripts CheckIfSolid and
// CheckIfMovementFree, without a script call around each.
#pragma once

class CInstance;

// Whether (px, py) is solid for `self`.
bool Cell_Solid(CInstance* self, CInstance* other, double px, double py);
// Whether the footprint of half-width w standing on (px, py) is free.
bool Cell_MovementFree(CInstance* self, CInstance* other, double px, double py, double w);
