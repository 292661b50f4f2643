// Stepping an instance towards a goal while avoiding other instances: the
// straight-line planner and the potential-field planner.
//
// The obstacles are chosen by a target and a flag: for all instances (-3)
// every instance blocks when the flag is set and only solid ones otherwise;
// any other target blocks with its own instances only.
#pragma once

#include <cstddef>
#include <cstdint>

class CInstance;
class CPath;

// The most points a planner puts into a path: a goal so far away, or a step
// so small, that the walk would not end in reasonable time finds no path.
constexpr size_t MOTION_PATH_STEP_LIMIT = 100000;

struct PotentialSettings {
    float maxRotation = 30;   // largest turn away from the current direction, degrees
    float rotationStep = 10;  // between the directions tried on either side of the goal
    float lookAhead = 3;      // the step is multiplied by this to test the space ahead
    bool turnOnSpot = true;   // with no way open, turn by the maximum rotation
};
extern PotentialSettings g_PotentialSettings;

// Numbers below 1 are stored as 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool turnOnSpot);
bool Motion_IsFree(CInstance* self, float x, float y, int32_t target, bool all);
// Moves self at most one step straight towards (x, y) when the point it
// would reach is free; true when the goal lay within the step (also when
// that last move was blocked).
bool Motion_LinearStep(CInstance* self, float x, float y, float step, int32_t target, bool all);
// Takes one step in `direction` when it turns self by no more than the
// maximum rotation and both the step and the look-ahead point are free.
bool Motion_PotentialTry(float direction, CInstance* self, float step, int32_t target, bool all);
// One step towards (x, y), trying directions ever further from the goal's
// on both sides; true when the goal was reached.
bool Motion_PotentialStep(CInstance* self, float x, float y, float step, int32_t target, bool all);
// Fills `path` (straight, open, speed 100) with the way the straight-line
// or the potential-field planner would walk self towards (x, y); true when
// it reaches the goal. Self's position and direction are put back.
bool Motion_LinearPath(CInstance* self, CPath* path, float x, float y, float step, int32_t target, bool all);
// Gives up once the way is `factor` times longer than the straight line, or
// after 100 steps that did not move self.
bool Motion_PotentialPath(CInstance* self, CPath* path, float x, float y, float step, float factor, int32_t target,
                          bool all);
