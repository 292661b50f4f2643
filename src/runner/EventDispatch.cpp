#include "runner/EventDispatch.h"

#include <cmath>

#include "input/InputState.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "vm/Event.h"
#include "vm/EventListWalk.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/ObjectEventRun.h"
#include "vm/Room.h"
#include "vm/Services.h"

int32_t g_DispatchMouseX = 0, g_DispatchMouseY = 0;
int32_t g_DispatchMousePrevX = 0, g_DispatchMousePrevY = 0;

namespace {
bool Version2() { return g_GameHeaderRead && g_GameHeader.Version2(); }

// The list walk over (kind, sub-kind): `accept` filters the live instances
// of each listed object; `gated` chooses Event_Perform (which lets only
// some events through while a room change is pending) over Event_Execute.
// The handler is found once per listed object (ObjectEventRun).
template <typename Accept>
void Walk(int32_t kind, int32_t subKind, bool countOnce, bool gated, Accept accept) {
    const ObjectEventList* list = Event_GetList(kind, subKind);
    if (!list) return;
    const uint64_t pass = Event_BeginPass();
    const int32_t fixedCount = list->count;
    for (int32_t k = 0; k < (countOnce ? fixedCount : list->count); ++k) {
        const int32_t objectIndex = list->items[k];
        CObject* object = Object_FindByIndex(objectIndex);
        if (!object) continue;
        ObjectEventRun run(object, objectIndex, kind, subKind, gated);
        for (ObjectInstanceNode *node = object->instances.first, *next; node; node = next) {
            next = node->next;
            CInstance* inst = node->instance;
            if (!inst) break;
            if (next) Instance_PrefetchWalk(node, next);
            if (!Event_IsLiveForPass(inst, pass) || !accept(inst)) continue;
            run.Perform(inst);
        }
    }
}

void PlainWalk(int32_t kind, int32_t subKind) {
    Walk(kind, subKind, false, true, [](CInstance*) { return true; });
}

// The list walk performing only where `fire` holds.
template <typename Fire>
void WalkIf(int32_t kind, int32_t subKind, Fire fire) {
    Walk(kind, subKind, false, true, fire);
}

bool SpriteExists(int32_t sprite) {
    SpriteInfo info;
    return sprite >= 0 && g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(sprite, &info);
}

// Whether the instance has a collision shape: its sprite or its mask.
bool HasShape(CInstance* inst) { return SpriteExists(inst->spriteIndex) || SpriteExists(inst->maskIndex); }

void UpdateBox(CInstance* inst) {
    if (inst->bboxDirty) inst->ComputeBoundingBox(false);
}

bool HitsMouse(CInstance* inst) {
    return g_FrameServices.collisionPoint &&
           g_FrameServices.collisionPoint(inst, static_cast<float>(g_DispatchMouseX), static_cast<float>(g_DispatchMouseY));
}

// A view's outline for the outside-view and boundary-view events: four
// corners, their integer bounding rectangle, and a marker that is 0 when
// the plain rectangle tests suffice.
struct ViewOutline {
    float cx[4], cy[4];
    int32_t left, top, right, bottom;
    float marker;
};

int32_t RoundEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

ViewOutline Outline(const RoomView& view, int32_t index) {
    ViewOutline o{};
    if (Version2()) {
        float corners[8];
        if (g_FrameServices.viewCorners && g_FrameServices.viewCorners(index, corners)) {
            float minX = corners[0], maxX = corners[0], minY = corners[1], maxY = corners[1];
            for (int c = 0; c < 4; ++c) {
                o.cx[c] = corners[2 * c];
                o.cy[c] = corners[2 * c + 1];
                minX = std::fmin(minX, o.cx[c]);
                maxX = std::fmax(maxX, o.cx[c]);
                minY = std::fmin(minY, o.cy[c]);
                maxY = std::fmax(maxY, o.cy[c]);
            }
            o.left = static_cast<int32_t>(minX);
            o.right = static_cast<int32_t>(maxX);
            o.top = static_cast<int32_t>(minY);
            o.bottom = static_cast<int32_t>(maxY);
            o.marker = -1;
        }
        return o;
    }
    if (view.angle <= 0.0001f) {
        o.left = RoundEven(view.xview);
        o.top = RoundEven(view.yview);
        o.right = RoundEven(view.xview + view.wview);
        o.bottom = RoundEven(view.yview + view.hview);
        const float xs[4] = {float(o.left), float(o.right), float(o.right), float(o.left)};
        const float ys[4] = {float(o.top), float(o.top), float(o.bottom), float(o.bottom)};
        for (int c = 0; c < 4; ++c) {
            o.cx[c] = xs[c];
            o.cy[c] = ys[c];
        }
        o.marker = 0;
        return o;
    }
    const float t = view.angle * 0.017453292f;
    const float hw = view.wview / 2, hh = view.hview / 2;
    const float cxm = view.xview + hw, cym = view.yview + hh;
    const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {hh, hh, -hh, -hh};
    const float c = std::cos(t), s = std::sin(t);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        o.cx[k] = cxm + dx[k] * c - dy[k] * s;
        o.cy[k] = cym + dx[k] * s + dy[k] * c;
        if (k == 0 || o.cx[k] < minX) minX = o.cx[k];
        if (k == 0 || o.cx[k] > maxX) maxX = o.cx[k];
        if (k == 0 || o.cy[k] < minY) minY = o.cy[k];
        if (k == 0 || o.cy[k] > maxY) maxY = o.cy[k];
    }
    o.left = static_cast<int32_t>(minX);
    o.right = static_cast<int32_t>(maxX);
    o.top = static_cast<int32_t>(minY);
    o.bottom = static_cast<int32_t>(maxY);
    o.marker = view.angle;
    return o;
}

// The side of edge e (from corner e to the next) that a point lies on,
// relative to the inside of the view: 1 beyond, 0 on the line, -1 inside.
int32_t Side(const ViewOutline& o, int32_t e, float px, float py) {
    const int32_t n = (e + 1) & 3, opposite = (e + 2) & 3;
    auto cross = [&](float x, float y) {
        return (o.cx[n] - o.cx[e]) * (y - o.cy[e]) - (o.cy[n] - o.cy[e]) * (x - o.cx[e]);
    };
    const float inside = cross(o.cx[opposite], o.cy[opposite]);
    const float here = cross(px, py);
    if (here == 0) return 0;
    return (here > 0) == (inside > 0) ? -1 : 1;
}

bool BeyondAnyEdge(const ViewOutline& o, float x, float y) {
    for (int32_t e = 0; e < 4; ++e)
        if (Side(o, e, x, y) > 0) return true;
    return false;
}

// All four box corners lie beyond or on one and the same edge.
bool BoxOutsideOneEdge(const ViewOutline& o, const CInstance* i) {
    const float xs[4] = {float(i->bboxLeft), float(i->bboxRight), float(i->bboxRight), float(i->bboxLeft)};
    const float ys[4] = {float(i->bboxTop), float(i->bboxTop), float(i->bboxBottom), float(i->bboxBottom)};
    for (int32_t e = 0; e < 4; ++e) {
        bool all = true;
        for (int k = 0; k < 4 && all; ++k) all = Side(o, e, xs[k], ys[k]) >= 0;
        if (all) return true;
    }
    return false;
}

bool BoxCornerBeyondSomeEdge(const ViewOutline& o, const CInstance* i) {
    const float xs[4] = {float(i->bboxLeft), float(i->bboxRight), float(i->bboxRight), float(i->bboxLeft)};
    const float ys[4] = {float(i->bboxTop), float(i->bboxTop), float(i->bboxBottom), float(i->bboxBottom)};
    for (int k = 0; k < 4; ++k)
        if (BeyondAnyEdge(o, xs[k], ys[k])) return true;
    return false;
}

bool BoxOverlaps(const ViewOutline& o, const CInstance* i) {
    return !(i->bboxRight < o.left || i->bboxLeft > o.right || i->bboxBottom < o.top || i->bboxTop > o.bottom);
}
}  // namespace

void Event_RunStep(int32_t subKind) { Walk(EVENT_STEP, subKind, true, true, [](CInstance*) { return true; }); }

void Event_AlarmStep() {
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm)
        Event_ForEachListed(EVENT_ALARM, alarm, [alarm](CInstance* inst) {
            if (inst->alarm[alarm] >= 0) --inst->alarm[alarm];
            if (inst->alarm[alarm] == 0) Event_Perform(inst, inst, EVENT_ALARM, alarm);
        });
}

void Event_DispatchKeyboard(int32_t keyCode) { PlainWalk(EVENT_KEYBOARD, keyCode); }
void Event_DispatchKeyPress(int32_t keyCode) { PlainWalk(EVENT_KEYPRESS, keyCode); }
void Event_DispatchKeyRelease(int32_t keyCode) { PlainWalk(EVENT_KEYRELEASE, keyCode); }

void Event_KeyboardStep() {
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    const InputStepState& in = g_InputStep;
    for (int32_t key = 8; key <= 255; ++key) {
        const bool pressed = in.keyPressed[key] != 0;
        if (in.keyHeld[key] || pressed) {
            anyHeld = true;
            Event_DispatchKeyboard(key);
            if (pressed) {
                anyPressed = true;
                Event_DispatchKeyPress(key);
            }
        }
        if (in.keyReleased[key]) {
            anyReleased = true;
            Event_DispatchKeyRelease(key);
        }
    }
    Event_DispatchKeyboard(anyHeld ? 1 : 0);
    Event_DispatchKeyPress(anyPressed ? 1 : 0);
    Event_DispatchKeyRelease(anyReleased ? 1 : 0);
}

void Event_DispatchGlobalMouse(int32_t subKind) { PlainWalk(EVENT_MOUSE, subKind); }

void Event_DispatchMouseAt(int32_t subKind) {
    Walk(EVENT_MOUSE, subKind, false, true, [](CInstance* inst) { return HitsMouse(inst); });
}

void Event_MouseEnterLeave() {
    const uint64_t pass = Event_BeginPass();
    for (int32_t sub : {10, 11}) {
        const ObjectEventList* list = Event_GetList(EVENT_MOUSE, sub);
        if (!list) continue;
        for (int32_t k = 0; k < list->count; ++k) {
            CObject* object = Object_FindByIndex(list->items[k]);
            if (!object) continue;
            for (ObjectInstanceNode* node = object->instances.first; node && node->instance; node = node->next) {
                CInstance* inst = node->instance;
                if (inst->marked || inst->deactivated || inst->passStamp >= pass) continue;
                inst->passStamp = pass;
                const uint32_t now = HitsMouse(inst) ? 1 : 2;
                inst->mouseState = ((now ^ (inst->mouseState & 3)) << 2) | now;
            }
        }
    }
    Walk(EVENT_MOUSE, 10, false, true, [](CInstance* i) { return (i->mouseState & 5) == 5; });
    Walk(EVENT_MOUSE, 11, false, true, [](CInstance* i) { return (i->mouseState & 10) == 10; });
}

void Event_MouseStep() {
    if (g_FrameServices.windowVisible && !g_FrameServices.windowVisible()) return;
    if (g_FrameServices.gestureStep) g_FrameServices.gestureStep();
    g_DispatchMousePrevX = g_DispatchMouseX;
    g_DispatchMousePrevY = g_DispatchMouseY;
    double mx = 0, my = 0;
    if (g_GraphicsServices.mouseRoomPosition && g_GraphicsServices.mouseRoomPosition(0, &mx, &my)) {
        g_DispatchMouseX = static_cast<int32_t>(mx);
        g_DispatchMouseY = static_cast<int32_t>(my);
    } else {
        g_DispatchMouseX = g_InputStep.mouseX[0];
        g_DispatchMouseY = g_InputStep.mouseY[0];
    }

    auto heldLoop = [] {
        bool anyDown = false;
        for (int32_t b = 1; b <= 3; ++b) {
            if (Mouse_IsButtonDown(b, 0) || Mouse_IsButtonPressed(b, 0)) {
                Event_DispatchMouseAt(b - 1);
                Event_DispatchGlobalMouse(49 + b);
                anyDown = true;
            }
        }
        if (!anyDown) Event_DispatchMouseAt(3);
    };
    if (!Version2()) heldLoop();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!Mouse_IsButtonPressed(b, 0)) continue;
        Event_DispatchMouseAt(b + 3);
        Event_DispatchGlobalMouse(12);
        Event_DispatchGlobalMouse(52 + b);
    }
    if (Version2()) heldLoop();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!Mouse_IsButtonReleased(b, 0)) continue;
        Event_DispatchMouseAt(b + 6);
        Event_DispatchGlobalMouse(13);
        Event_DispatchGlobalMouse(55 + b);
    }
    Event_MouseEnterLeave();
    if (Mouse_IsWheelUp(0)) Event_DispatchGlobalMouse(60);
    if (Mouse_IsWheelDown(0)) Event_DispatchGlobalMouse(61);
}

void Event_OtherStep() {
    CRoom* room = g_CurrentRoom;
    if (!room) return;
    const float width = static_cast<float>(room->width), height = static_cast<float>(room->height);

    WalkIf(EVENT_OTHER, 0, [&](CInstance* i) {
        bool inside;
        if (HasShape(i)) {
            UpdateBox(i);
            inside = i->bboxRight >= 0 && i->bboxLeft <= room->width && i->bboxBottom >= 0 &&
                     i->bboxTop <= room->height;
        } else {
            inside = i->x >= 0 && i->x <= width && i->y >= 0 && i->y <= height;
        }
        if (inside) {
            i->outsideRoom = 0;
            return false;
        }
        // Once per departure.
        const bool fire = i->outsideRoom == 0;
        i->outsideRoom = 1;
        return fire;
    });
    WalkIf(EVENT_OTHER, 1, [&](CInstance* i) {
        if (HasShape(i)) {
            UpdateBox(i);
            return i->bboxLeft < 0 || i->bboxRight > room->width || i->bboxTop < 0 || i->bboxBottom > room->height;
        }
        return i->x < 0 || i->x > width || i->y < 0 || i->y > height;
    });

    if (!room->viewsEnabled) return;
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const RoomView& view = room->views[v];
        if (!view.visible) continue;
        const ViewOutline o = Outline(view, v);
        WalkIf(EVENT_OTHER, 40 + v, [&](CInstance* i) {
            if (HasShape(i)) {
                UpdateBox(i);
                if (!BoxOverlaps(o, i)) return true;
                return o.marker != 0 && BoxOutsideOneEdge(o, i);
            }
            const bool inRect = i->x >= o.left && i->x <= o.right && i->y >= o.top && i->y <= o.bottom;
            if (!inRect) return true;
            return o.marker != 0 && BeyondAnyEdge(o, i->x, i->y);
        });
        WalkIf(EVENT_OTHER, 50 + v, [&](CInstance* i) {
            if (!HasShape(i)) return false;
            UpdateBox(i);
            if (!BoxOverlaps(o, i)) return false;
            if (o.marker == 0)
                return i->bboxRight >= o.right || i->bboxLeft <= o.left || i->bboxBottom >= o.bottom ||
                       i->bboxTop <= o.top;
            if (BoxOutsideOneEdge(o, i)) return false;
            return BoxCornerBeyondSomeEdge(o, i);
        });
    }
}

void Event_AsyncStep() {
    if (g_FrameServices.asyncStep) g_FrameServices.asyncStep();
}

void Event_DispatchAsync(int32_t subKind) {
    const bool known = (subKind >= 60 && subKind <= 64) || subKind == 67 || (subKind >= 69 && subKind <= 75);
    if (!known) return;
    Walk(EVENT_OTHER, subKind, false, false, [](CInstance*) { return true; });
}

void Event_DispatchNetworking(bool gated) {
    Walk(EVENT_OTHER, 68, false, gated, [](CInstance*) { return true; });
}

void Event_TimelineStep() {
    CRoom* room = g_CurrentRoom;
    if (!room || !g_FrameServices.timelineMoments || !g_FrameServices.timelineMomentTime ||
        !g_FrameServices.timelinePerformMoment)
        return;
    const uint64_t pass = Event_BeginPass();
    for (CInstance *i = room->active.head, *next; i; i = next) {
        next = i->next;
        int32_t moments = 0;
        if (!Event_IsLiveForPass(i, pass) || !i->timelineRunning || i->timelineIndex < 0) continue;
        if (!g_FrameServices.timelineMoments(i->timelineIndex, &moments) || moments < 1) continue;
        const int32_t line = i->timelineIndex;
        auto time = [&](int32_t m) { return g_FrameServices.timelineMomentTime(line, m); };
        // First moment with time >= t (the count when none); last moment
        // with time <= t (-1 when none).
        auto firstAtOrAfter = [&](float t) {
            int32_t m = 0;
            while (m < moments && time(m) < t) ++m;
            return m;
        };
        auto lastAtOrBefore = [&](float t) {
            int32_t m = moments - 1;
            while (m >= 0 && time(m) > t) --m;
            return m;
        };
        const float old = i->timelinePosition, speed = i->timelineSpeed;
        if (speed == 0) {
            for (int32_t m = firstAtOrAfter(i->timelinePrevPosition), end = firstAtOrAfter(old); m < end; ++m)
                g_FrameServices.timelinePerformMoment(i, i, line, m);
        } else if (speed > 0) {
            for (int32_t m = firstAtOrAfter(old), end = firstAtOrAfter(old + speed); m < end; ++m)
                g_FrameServices.timelinePerformMoment(i, i, line, m);
        } else {
            for (int32_t m = lastAtOrBefore(old), stop = firstAtOrAfter(old + speed); m > stop; --m)
                g_FrameServices.timelinePerformMoment(i, i, line, m);
        }
        if (i->timelinePosition == old) i->timelinePosition = old + speed;
        i->timelinePrevPosition = old;
        if (i->timelineLoop) {
            if (speed < 0) {
                if (i->timelinePosition < 0) i->timelinePosition = time(moments - 1);
            } else if (i->timelinePosition > time(moments - 1)) {
                i->timelinePosition = 0;
            }
        }
    }
}
