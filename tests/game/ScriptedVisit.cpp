#include "ScriptedVisit.h"

#include <cmath>

#include "game/GameResources.h"
#include "gfx/ViewArea.h"
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace ScriptedVisit {
namespace {
// The window point that the runtime maps to a room position: the mapping
// through view 0 and the window's scale is linear, so two points fix it.
void WindowPoint(double x, double y, int* wx, int* wy) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    View_WindowToRoom(0, 0, &x0, &y0);
    View_WindowToRoom(1000, 1000, &x1, &y1);
    *wx = int(std::lround((x - x0) * 1000.0 / (x1 - x0)));
    *wy = int(std::lround((y - y0) * 1000.0 / (y1 - y0)));
}
}  // namespace

void Script::Frame(CInstance* self) {
    ++frame_;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (step_ < steps_.size() && steps_[step_](self)) ++step_;
    if (step_ == steps_.size()) Run_RequestGameEnd();
}

CInstance* First(CInstance* any, int32_t object) {
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, object); with.Next();) return s;
    return nullptr;
}

double MenuVar(CInstance* any, int32_t slot) {
    CInstance* menu = First(any, GameObject::Menu);
    return menu && Value_Kind(&Slot(menu, slot)) == VALUE_REAL ? SlotReal(menu, slot) : NAN;
}

void PointAt(double x, double y) {
    int wx = 0, wy = 0;
    WindowPoint(x, y, &wx, &wy);
    Input_OnMouseMove(wx, wy);
}
void Press(double x, double y) {
    int wx = 0, wy = 0;
    WindowPoint(x, y, &wx, &wy);
    Input_OnMouseMove(wx, wy);
    Input_OnMouseDown(1, wx, wy);
}
void Release(double x, double y) {
    int wx = 0, wy = 0;
    WindowPoint(x, y, &wx, &wy);
    Input_OnMouseMove(wx, wy);
    Input_OnMouseUp(1, wx, wy);
}

}  // namespace ScriptedVisit
