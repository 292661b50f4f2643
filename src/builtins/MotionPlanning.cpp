#include "builtins/MotionPlanning.h"

#include <cmath>
#include <vector>

#include "resources/Path.h"

#include "vm/CollisionQuery.h"
#include "vm/DirectCalls.h"
#include "vm/Instance.h"
#include "vm/Limits.h"

PotentialSettings g_PotentialSettings;

namespace {

constexpr float PI_SINGLE = 3.1415927f;

// Into [0, 360); the remainder first, so that a huge angle takes no time.
float Wrap(float d) {
    d = std::fmod(d, 360.0f);
    if (d <= 0) d += 360;
    if (d >= 360) d -= 360;
    return d;
}

void MoveTo(CInstance* self, float x, float y) {
    self->SetDirection(Math_PointDirection(self->x, self->y, x, y));
    self->SetPosition(x, y);
}

float Distance(const CInstance* self, float x, float y) {
    const double dx = double(x) - self->x, dy = double(y) - self->y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool turnOnSpot) {
    // Written so that a NaN is raised too.
    g_PotentialSettings.maxRotation = maxRotation >= 1 ? maxRotation : 1;
    g_PotentialSettings.rotationStep = rotationStep >= 1 ? rotationStep : 1;
    g_PotentialSettings.lookAhead = lookAhead >= 1 ? lookAhead : 1;
    g_PotentialSettings.turnOnSpot = turnOnSpot;
}

bool Motion_IsFree(CInstance* self, float x, float y, int32_t target, bool all) {
    if (target == TARGET_ALL) return all ? Collision_PlaceEmpty(self, x, y) : Collision_PlaceFree(self, x, y);
    return !Collision_PlaceMeeting(self, target, x, y);
}

bool Motion_LinearStep(CInstance* self, float x, float y, float step, int32_t target, bool all) {
    if (!self) return false;
    if (self->x == x && self->y == y) return true;
    const float dist = Distance(self, x, y);
    bool reached = false;
    float nx = x, ny = y;
    if (step >= dist) {
        reached = true;
    } else {
        nx = self->x + (x - self->x) * step / dist;
        ny = self->y + (y - self->y) * step / dist;
    }
    if (Motion_IsFree(self, nx, ny, target, all)) MoveTo(self, nx, ny);
    return reached;
}

bool Motion_PotentialTry(float direction, CInstance* self, float step, int32_t target, bool all) {
    if (!std::isfinite(direction)) return false;
    direction = Wrap(direction);
    float turn = std::fabs(Wrap(self->direction) - direction);
    if (turn > 180) turn = 360 - turn;
    if (turn > g_PotentialSettings.maxRotation) return false;
    const float a = direction * PI_SINGLE / 180;
    const float c = std::cos(a), s = std::sin(a);
    const float ahead = step * g_PotentialSettings.lookAhead;
    if (!Motion_IsFree(self, self->x + c * ahead, self->y - s * ahead, target, all)) return false;
    const float nx = self->x + c * step, ny = self->y - s * step;
    if (!Motion_IsFree(self, nx, ny, target, all)) return false;
    self->SetDirection(direction);
    self->SetPosition(nx, ny);
    return true;
}

bool Motion_PotentialStep(CInstance* self, float x, float y, float step, int32_t target, bool all) {
    if (!self) return false;
    if (self->x == x && self->y == y) return true;
    if (Distance(self, x, y) <= step) {
        if (Motion_IsFree(self, x, y, target, all)) MoveTo(self, x, y);
        return true;
    }
    const float goal = Math_PointDirection(self->x, self->y, x, y);
    const float rotationStep = g_PotentialSettings.rotationStep;
    for (float m = 0; m < 180; m += rotationStep)
        if (Motion_PotentialTry(goal - m, self, step, target, all) ||
            Motion_PotentialTry(goal + m, self, step, target, all))
            return false;
    if (g_PotentialSettings.turnOnSpot) self->SetDirection(self->direction + g_PotentialSettings.maxRotation);
    return false;
}

// ------------------------------------------------------------------ paths
namespace {

// The planners collect the points and write them once at the end: the
// result is the path that adding the points one by one would make (straight,
// open, speed 100), without rebuilding it after every point.
class PlannedPath {
public:
    explicit PlannedPath(CInstance* self) : self_(self), x_(self->x), y_(self->y), direction_(self->direction) {}
    void Add(float x, float y) {
        if (!xy_.empty()) {
            const float dx = x - xy_[xy_.size() - 2], dy = y - xy_.back();
            length_ += std::sqrt(dx * dx + dy * dy);
        }
        xy_.push_back(x);
        xy_.push_back(y);
    }
    void AddSelf() { Add(self_->x, self_->y); }
    float Length() const { return length_; }
    size_t Points() const { return xy_.size() / 2; }
    // Writes the path and puts self back where it was.
    bool Finish(CPath* path, bool found) {
        path->SetPoints(xy_.data(), static_cast<int32_t>(Points()));
        self_->SetPosition(x_, y_);
        self_->SetDirection(direction_);
        return found;
    }

private:
    CInstance* self_;
    float x_, y_, direction_;
    float length_ = 0;
    std::vector<float> xy_;
};

}  // namespace

bool Motion_LinearPath(CInstance* self, CPath* path, float x, float y, float step, int32_t target, bool all) {
    if (!self || !path || !(step > 0)) return false;
    PlannedPath planned(self);
    while (planned.Points() < MOTION_PATH_STEP_LIMIT) {
        planned.AddSelf();
        const float ox = self->x, oy = self->y;
        if (Motion_LinearStep(self, x, y, step, target, all)) {
            planned.Add(x, y);
            return planned.Finish(path, true);
        }
        if (self->x == ox && self->y == oy) break;
    }
    return planned.Finish(path, false);
}

bool Motion_PotentialPath(CInstance* self, CPath* path, float x, float y, float step, float factor, int32_t target,
                          bool all) {
    if (!self || !path || factor < 1 || !(step > 0)) return false;
    PlannedPath planned(self);
    planned.AddSelf();
    const float limit = Distance(self, x, y) * factor;
    float previous = planned.Length();
    int32_t unchanged = 0;
    while (planned.Points() < MOTION_PATH_STEP_LIMIT) {
        if (Motion_PotentialStep(self, x, y, step, target, all)) {
            planned.Add(x, y);
            return planned.Finish(path, true);
        }
        planned.AddSelf();
        if (planned.Length() > limit) break;
        if (planned.Length() == previous) {
            if (++unchanged > 100) break;
        } else {
            unchanged = 0;
        }
        previous = planned.Length();
    }
    return planned.Finish(path, false);
}
