// A scripted visit to the game: steps run one a frame, each waiting for what
// the game shows; presses and releases of the left button at room positions,
// mapped back to the window points that the runtime maps to them; the
// menu's state read when there may be no menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CInstance;

namespace ScriptedVisit {

// Steps run from a routine called once a frame (the data initialiser's
// begin step): a step returning false is tried again next frame; after the
// last the game is asked to end.
class Script {
public:
    void Frame(CInstance* self);
    void Then(std::function<bool(CInstance*)> step) { steps_.push_back(std::move(step)); }
    // The next `frames` frames run no step.
    void Wait(int frames) { wait_ = frames; }
    int FrameNumber() const { return frame_; }

private:
    std::vector<std::function<bool(CInstance*)>> steps_;
    size_t step_ = 0;
    int wait_ = 0;
    int frame_ = 0;
};

// The first instance of `object` (or of a child of it), or null.
CInstance* First(CInstance* any, int32_t object);

// The menu's instance variable `slot`, or NaN without a menu or a value.
double MenuVar(CInstance* any, int32_t slot);

// The pointer moved to the room position (x, y) of view 0; with the left
// button pressed or released there.
void PointAt(double x, double y);
void Press(double x, double y);
void Release(double x, double y);

}  // namespace ScriptedVisit
