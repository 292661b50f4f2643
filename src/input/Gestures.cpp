#include "input/Gestures.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/Globals.h"
#include "core/Time.h"
#include "gfx/ViewArea.h"
#include "input/InputState.h"
#include "input/IoEvents.h"
#include "files/IoHooks.h"
#include "files/PlatformServices.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

GestureSettings g_GestureSettings;

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES_TO_RADIANS = 0.017453292;
constexpr double RADIANS_TO_DEGREES = 57.2957763671875;
constexpr int RING_SAMPLES = 64;

struct TouchSample {
    int64_t time;
    int32_t x, y;  // window pixels
    float ix, iy;  // inches
};

struct TouchTrack {
    int32_t device;
    int32_t id;
    TouchSample first;
    TouchSample ring[RING_SAMPLES];  // the newest samples; when full the oldest goes
    int32_t head = 0;                // the oldest sample
    int32_t count = 0;
    bool released = false;

    // Sample k counted back from the newest (0 is the newest).
    const TouchSample& Back(int32_t k) const { return ring[(head + count - 1 - k) % RING_SAMPLES]; }
    const TouchSample& Newest() const { return Back(0); }
};

struct QueuedEvent {
    int32_t type;
    int32_t map;
    CDS_Map* mapRecord;  // the map as made, so that one the game destroyed is not destroyed again
    std::vector<int32_t> instances;
};

class CGesture;

std::vector<TouchTrack*> s_Tracks;
std::vector<CGesture*> s_Gestures;
std::vector<QueuedEvent> s_Events;
int32_t s_NextTouchId = 0;
int32_t s_NextGestureId = 0;
double s_DpiX = 96, s_DpiY = 96;

bool Held(int32_t device) {
    return Mouse_IsButtonDown(1, device) != 0;
}

TouchSample Sample(int64_t now, int32_t x, int32_t y) {
    return TouchSample{now, x, y, static_cast<float>(x / s_DpiX), static_cast<float>(y / s_DpiY)};
}

void AddSample(TouchTrack* t, const TouchSample& s) {
    if (t->count == RING_SAMPLES) {
        t->head = (t->head + 1) % RING_SAMPLES;
        --t->count;
    }
    t->ring[(t->head + t->count) % RING_SAMPLES] = s;
    ++t->count;
}

TouchTrack* FindTrack(int32_t id) {
    for (TouchTrack* t : s_Tracks)
        if (t->id == id) return t;
    return nullptr;
}

bool HasTrack(int32_t device) {
    for (TouchTrack* t : s_Tracks)
        if (t->device == device) return true;
    return false;
}

double InchesOf(double dx, double dy) {
    return std::hypot(dx / s_DpiX, dy / s_DpiY);
}

// The angle of the line from a to b (inches), measured from the downward
// axis and running the full circle.
double LineAngle(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    const double a = std::acos(dy / length);
    return dx < 0 ? 2 * PI - a : a;
}

// Gesture_ConvertPoint: room coordinates through a view (-1: the room's
// own mapping), as integers.
void ToRoom(int32_t view, int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
    *rx = x;
    *ry = y;
    if (view >= 0)
        View_WindowToRoomInView(view, x, y, rx, ry);
    else
        View_WindowToRoom(x, y, rx, ry);
}

void ToGui(double x, double y, double* gx, double* gy) {
    float fx = 0, fy = 0;
    Mouse_WindowToGui(static_cast<float>(x), static_cast<float>(y), &fx, &fy);
    *gx = fx;
    *gy = fy;
}

// Adds to `ids` the instances of the objects handling any of `types` whose
// collision mask holds the window point, each once.
void CollectInstances(std::vector<int32_t>* ids, std::initializer_list<int32_t> types, int32_t view,
                      int32_t x, int32_t y) {
    int32_t rx = 0, ry = 0;
    ToRoom(view, x, y, &rx, &ry);
    for (int32_t type : types) {
        IoEvent_ForHandlers(EVENT_GESTURE, type, [&](CInstance* inst) {
            for (int32_t id : *ids)
                if (id == inst->id) return;
            if (inst->CollisionPoint(static_cast<float>(rx), static_cast<float>(ry), true))
                ids->push_back(inst->id);
        });
    }
}

struct MapEntries {
    std::vector<std::string> keys;
    std::vector<double> values;
    void Add(const char* key, double value) {
        keys.emplace_back(key);
        values.push_back(value);
    }
};

void Queue(int32_t type, const MapEntries& entries, std::vector<int32_t> instances) {
    std::vector<DsNamedValue> named;
    for (size_t i = 0; i < entries.keys.size(); ++i)
        named.push_back(DsNamedValue{entries.keys[i].c_str(), entries.values[i], nullptr});
    const int32_t map = DS_MapCreateWithEntries(static_cast<int32_t>(named.size()), named.data());
    s_Events.push_back(QueuedEvent{type, map, DS_MapAt(map), std::move(instances)});
}

void DestroyEvents() {
    for (QueuedEvent& e : s_Events)
        if (DS_MapAt(e.map) == e.mapRecord && e.mapRecord) DS_MapDestroy(e.map);
    s_Events.clear();
}

void Spawn(CGesture* gesture);

// ---------------------------------------------------------------- gestures
class CGesture {
public:
    explicit CGesture(int32_t kind) : id(s_NextGestureId++), type(kind) {}
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t touch) const = 0;
    virtual int32_t FingerCount() const = 0;

    void Begin(int64_t now) {
        state = 0;
        stateTime = lastUpdate = now;
    }
    void Finish() { state = -1; }

    int32_t id;
    int32_t type;  // 0 unknown, 1 tap, 2 double tap, 3 drag, 4 pinch, 5 rotate
    std::vector<int32_t> instances;
    int32_t state = -2;
    int64_t stateTime = 0;
    int64_t lastUpdate = 0;
};

class CSingleFingerGesture : public CGesture {
public:
    CSingleFingerGesture(int32_t kind, int32_t dev, int64_t now, int32_t x, int32_t y, int32_t sx, int32_t sy)
        : CGesture(kind), device(dev), curX(x), curY(y), prevX(x), prevY(y), startX(sx), startY(sy) {
        Begin(now);
    }
    bool UsesDevice(int32_t d) const override { return d == device; }
    bool UsesTouch(int32_t) const override { return false; }
    int32_t FingerCount() const override { return 1; }

    void UpdatePosition(int64_t) {
        if (!Held(device)) return;
        prevX = curX;
        prevY = curY;
        curX = Mouse_GetRawX(device);
        curY = Mouse_GetRawY(device);
        moveX = curX - prevX;
        moveY = curY - prevY;
        if (view == -1) view = View_FindAtWindowPoint(curX, curY);
    }

    // While held: still a press, neither held too long nor moved too far.
    bool WithinDragLimits(int64_t now) const {
        return now - stateTime <= g_GestureSettings.dragTime &&
               InchesOf(moveX, moveY) <= g_GestureSettings.dragDistance;
    }

    // Held past the drag limits: the press turns into a drag from where it began.
    void StartDrag(int64_t now);

    MapEntries MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const {
        int32_t rx, ry, prx, pry, srx, sry;
        ToRoom(view, x, y, &rx, &ry);
        ToRoom(view, px, py, &prx, &pry);
        ToRoom(view, startX, startY, &srx, &sry);
        double gx, gy, pgx, pgy, sgx, sgy;
        ToGui(x, y, &gx, &gy);
        ToGui(px, py, &pgx, &pgy);
        ToGui(startX, startY, &sgx, &sgy);
        MapEntries m;
        m.Add("gesture", id);
        m.Add("touch", device);
        m.Add("posX", rx);
        m.Add("posY", ry);
        m.Add("rawposX", x);
        m.Add("rawposY", y);
        m.Add("guiposX", gx);
        m.Add("guiposY", gy);
        m.Add("diffX", rx - prx);
        m.Add("diffY", ry - pry);
        m.Add("rawdiffX", x - px);
        m.Add("rawdiffY", y - py);
        m.Add("guidiffX", gx - pgx);
        m.Add("guidiffY", gy - pgy);
        m.Add("rawstartposX", startX);
        m.Add("rawstartposY", startY);
        m.Add("guistartposX", sgx);
        m.Add("guistartposY", sgy);
        m.Add("viewstartposX", srx);
        m.Add("viewstartposY", sry);
        return m;
    }

    // A tap event at a point, with its count.
    void QueueTap(int32_t x, int32_t y, int32_t px, int32_t py, int32_t count) {
        MapEntries m = MakeEventMap(x, y, px, py);
        m.Add("tapcount", count);
        std::vector<int32_t> list;
        CollectInstances(&list, {GESTURE_TAP}, view, x, y);
        Queue(GESTURE_TAP, m, std::move(list));
    }

    int32_t device;
    int32_t view = -1;
    int32_t curX, curY, prevX, prevY, startX, startY;
    int32_t moveX = 0, moveY = 0;
};

class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int32_t dev, int64_t now, int32_t sx, int32_t sy)
        : CSingleFingerGesture(3, dev, now, sx, sy, sx, sy) {}

    void Update(int64_t now) override {
        UpdatePosition(now);
        if (state == 0) {
            CollectInstances(&instances,
                             {GESTURE_DRAG_START, GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK}, view,
                             startX, startY);
            Queue(GESTURE_DRAG_START, MakeEventMap(startX, startY, startX, startY), instances);
            state = 1;
            return;
        }
        if (Held(device)) {
            if (curX != prevX || curY != prevY)
                Queue(GESTURE_DRAGGING, MakeEventMap(curX, curY, prevX, prevY), instances);
            return;
        }
        const double seconds = static_cast<double>(now - lastUpdate) / 1000000.0;
        double vx = 0, vy = 0;
        if (seconds > 0) {
            vx = (curX - prevX) / s_DpiX / seconds;
            vy = (curY - prevY) / s_DpiY / seconds;
        }
        const bool flick = std::hypot(vx, vy) > g_GestureSettings.flickSpeed;
        MapEntries m = MakeEventMap(curX, curY, prevX, prevY);
        m.Add("isflick", flick ? 1 : 0);
        Queue(GESTURE_DRAG_END, m, instances);
        if (flick) {
            std::vector<int32_t> list = instances;
            CollectInstances(&list, {GESTURE_FLICK}, view, curX, curY);
            Queue(GESTURE_FLICK, MakeEventMap(curX, curY, prevX, prevY), std::move(list));
        }
        Finish();
    }
};

void CSingleFingerGesture::StartDrag(int64_t now) { Spawn(new CGestureDrag(device, now, startX, startY)); }

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int32_t kind, int32_t dev, int64_t now, int32_t x, int32_t y, int32_t sx, int32_t sy)
        : CSingleFingerGesture(kind, dev, now, x, y, sx, sy) {}

    void Update(int64_t now) override {
        UpdatePosition(now);
        if (g_GestureSettings.tapCount)
            UpdateCounting(now);
        else
            UpdateSingle(now);
    }

    int32_t tapCount = 0;

protected:
    bool NearStart() const {
        return InchesOf(curX - startX, curY - startY) < g_GestureSettings.doubleTapDistance;
    }

private:
    void UpdateCounting(int64_t now);
    void UpdateSingle(int64_t now);
};

class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int32_t dev, int64_t now, int32_t x, int32_t y)
        : CGestureTap(2, dev, now, x, y, x, y) {}

    void Update(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (WithinDragLimits(now)) return;
            if (!g_GestureSettings.tapCount) {
                StartDrag(now);
                QueueTap(startX, startY, startX, startY, 1);
            }
            Finish();
            return;
        }
        std::vector<int32_t> list;
        CollectInstances(&list, {GESTURE_DOUBLE_TAP}, view, curX, curY);
        Queue(GESTURE_DOUBLE_TAP, MakeEventMap(curX, curY, prevX, prevY), std::move(list));
        Finish();
    }
};

void CGestureTap::UpdateCounting(int64_t now) {
    switch (state) {
        case 0:
            tapCount = 1;
            QueueTap(curX, curY, prevX, prevY, tapCount);
            state = 1;
            stateTime = now;
            break;
        case 1:
            if (now - stateTime > g_GestureSettings.doubleTapTime) {
                Finish();
            } else if (Held(device)) {
                if (!NearStart()) {
                    Finish();
                    break;
                }
                state = 2;
                stateTime = now;
                if (tapCount == 1) Spawn(new CGestureDoubleTap(device, now, curX, curY));
            }
            break;
        case 2:
            if (Held(device)) {
                if (WithinDragLimits(now)) break;
                StartDrag(now);
                Finish();
            } else {
                ++tapCount;
                QueueTap(curX, curY, prevX, prevY, tapCount);
                state = 1;
                stateTime = now;
            }
            break;
        default:
            break;
    }
}

void CGestureTap::UpdateSingle(int64_t now) {
    if (now - stateTime <= g_GestureSettings.doubleTapTime) {
        if (!Held(device)) return;
        if (NearStart()) {
            Spawn(new CGestureDoubleTap(device, now, curX, curY));
            Finish();
            return;
        }
    }
    QueueTap(curX, curY, prevX, prevY, 1);
    Finish();
}

class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int32_t dev, int64_t now, int32_t x, int32_t y)
        : CSingleFingerGesture(0, dev, now, x, y, x, y) {}

    void Update(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (WithinDragLimits(now)) return;
            StartDrag(now);
        } else {
            Spawn(new CGestureTap(1, device, now, curX, curY, startX, startY));
        }
        Finish();
    }
};

// Pinch and rotate: two touches, found through the touch list; the gesture
// ends when either is gone or released.
class CTwoFingerGesture : public CGesture {
public:
    CTwoFingerGesture(int32_t kind, int32_t a, int32_t b, int64_t now)
        : CGesture(kind), touch1(a), touch2(b) {
        Begin(now);
    }
    bool UsesDevice(int32_t d) const override {
        const TouchTrack* a = FindTrack(touch1);
        const TouchTrack* b = FindTrack(touch2);
        return (a && a->device == d) || (b && b->device == d);
    }
    bool UsesTouch(int32_t t) const override { return t == touch1 || t == touch2; }
    int32_t FingerCount() const override { return 2; }

    // State 0 starts the gesture, state 1 follows the two points until
    // either touch is gone or released.
    void Update(int64_t) override {
        const bool ending = Refresh();
        if (state == 0 && ending) {
            Finish();
        } else if (state == 0) {
            Start();
            state = 1;
        } else if (ending) {
            End();
            Finish();
        } else {
            Step();
        }
    }
    virtual void Start() = 0;
    virtual void End() = 0;
    virtual void Step() = 0;

    // Takes in the newest points; true when the gesture has to end.
    bool Refresh() {
        const TouchTrack* a = FindTrack(touch1);
        const TouchTrack* b = FindTrack(touch2);
        if (!a || !b || a->released || b->released) return true;
        p1 = a->Newest();
        p2 = b->Newest();
        device1 = a->device;
        device2 = b->device;
        moved = Moved(*a) || Moved(*b);
        return false;
    }

    // The map of both points and the centre, under `centre` names
    // ("midpoint" or "pivot"), with two measures.
    MapEntries MakeMap(const char* centre, const char* measure1, double value1, const char* measure2,
                       double value2) const {
        MapEntries m;
        m.Add("gesture", id);
        m.Add("touch1", device1);
        m.Add("touch2", device2);
        const TouchSample* points[2] = {&p1, &p2};
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i + 1);
            int32_t rx, ry;
            ToRoom(view, points[i]->x, points[i]->y, &rx, &ry);
            double gx, gy;
            ToGui(points[i]->x, points[i]->y, &gx, &gy);
            m.Add(("posX" + n).c_str(), rx);
            m.Add(("posY" + n).c_str(), ry);
            m.Add(("rawposX" + n).c_str(), points[i]->x);
            m.Add(("rawposY" + n).c_str(), points[i]->y);
            m.Add(("guiposX" + n).c_str(), gx);
            m.Add(("guiposY" + n).c_str(), gy);
        }
        const std::string c = centre;
        int32_t rx, ry;
        ToRoom(view, static_cast<int32_t>(centreX), static_cast<int32_t>(centreY), &rx, &ry);
        double gx, gy;
        ToGui(centreX, centreY, &gx, &gy);
        m.Add((c + "X").c_str(), rx);
        m.Add((c + "Y").c_str(), ry);
        m.Add(("raw" + c + "X").c_str(), centreX);
        m.Add(("raw" + c + "Y").c_str(), centreY);
        m.Add(("gui" + c + "X").c_str(), gx);
        m.Add(("gui" + c + "Y").c_str(), gy);
        m.Add(measure1, value1);
        m.Add(measure2, value2);
        return m;
    }

    // The centre of the two points, the view under it and the instances
    // there for the given event types.
    void FixCentre(std::initializer_list<int32_t> types) {
        centreX = (p1.x + p2.x) * 0.5f;
        centreY = (p1.y + p2.y) * 0.5f;
        view = View_FindAtWindowPoint(static_cast<int32_t>(centreX), static_cast<int32_t>(centreY));
        CollectInstances(&instances, types, view, static_cast<int32_t>(centreX),
                         static_cast<int32_t>(centreY));
    }

    int32_t touch1, touch2;
    int32_t device1 = -1, device2 = -1;
    TouchSample p1{}, p2{};
    bool moved = false;
    float centreX = 0, centreY = 0;
    int32_t view = -1;

private:
    static bool Moved(const TouchTrack& t) {
        if (t.count < 2) return false;
        return t.Back(0).x != t.Back(1).x || t.Back(0).y != t.Back(1).y;
    }
};

class CGesturePinch : public CTwoFingerGesture {
public:
    CGesturePinch(int32_t a, int32_t b, int64_t now) : CTwoFingerGesture(4, a, b, now) {}

private:
    void Start() override {
        FixCentre({GESTURE_PINCH_IN, GESTURE_PINCH_OUT, GESTURE_PINCH_START, GESTURE_PINCH_END});
        startDistance = lastDistance = Distance();
        Queue(GESTURE_PINCH_START, MakeMap("midpoint", "relativescale", 1, "absolutescale", 1), instances);
    }
    void End() override {
        Queue(GESTURE_PINCH_END, MakeMap("midpoint", "relativescale", 1, "absolutescale", 1), instances);
    }
    void Step() override {
        if (!moved) return;
        const float d = Distance();
        const float absolute = startDistance != 0 ? d / startDistance : 1.0f;
        const float last = lastDistance;
        lastDistance = d;
        if (!(last > 0)) return;
        const float relative = d / last;
        if (relative == 1) return;
        Queue(relative > 1 ? GESTURE_PINCH_OUT : GESTURE_PINCH_IN,
              MakeMap("midpoint", "relativescale", relative, "absolutescale", absolute), instances);
    }
    float Distance() const { return std::hypot(p2.ix - p1.ix, p2.iy - p1.iy); }
    float startDistance = 0, lastDistance = 0;
};

class CGestureRotate : public CTwoFingerGesture {
public:
    CGestureRotate(int32_t a, int32_t b, int64_t now) : CTwoFingerGesture(5, a, b, now) {}

private:
    void Start() override {
        FixCentre({GESTURE_ROTATING, GESTURE_ROTATE_START, GESTURE_ROTATE_END});
        if (p1.ix != p2.ix || p1.iy != p2.iy) lastAngle = LineAngle(p1.ix, p1.iy, p2.ix, p2.iy);
        Queue(GESTURE_ROTATE_START, MakeMap("pivot", "relativeangle", 0, "absoluteangle", 0), instances);
    }
    void End() override {
        Queue(GESTURE_ROTATE_END, MakeMap("pivot", "relativeangle", 0, "absoluteangle", total * RADIANS_TO_DEGREES),
              instances);
    }
    void Step() override {
        if (p1.ix == p2.ix && p1.iy == p2.iy) return;
        const double a = LineAngle(p1.ix, p1.iy, p2.ix, p2.iy);
        if (a == lastAngle) return;
        double change = a - lastAngle;
        if (change > PI) change -= 2 * PI;
        total += change;
        lastAngle = a;
        Queue(GESTURE_ROTATING,
              MakeMap("pivot", "relativeangle", change * RADIANS_TO_DEGREES, "absoluteangle",
                      total * RADIANS_TO_DEGREES),
              instances);
    }
    double lastAngle = 0;
    double total = 0;
};

void Spawn(CGesture* gesture) {
    s_Gestures.push_back(gesture);
}

// ---------------------------------------------------------------- detection
// Whether a two-finger gesture of the kind already holds both touches, or
// any two-finger gesture holds just one of them.
template <typename Kind>
bool PairTaken(const TouchTrack* a, const TouchTrack* b) {
    for (CGesture* g : s_Gestures) {
        if (g->FingerCount() != 2) continue;
        const bool ua = g->UsesTouch(a->id), ub = g->UsesTouch(b->id);
        if (ua && ub && dynamic_cast<Kind*>(g)) return true;
        if (ua != ub) return true;
    }
    return false;
}

void DetectPinches(int64_t now) {
    const double towards = std::cos(g_GestureSettings.pinchAngleTowards * DEGREES_TO_RADIANS);
    const double away = -std::cos(g_GestureSettings.pinchAngleAway * DEGREES_TO_RADIANS);
    const double opposed = -std::cos(45 * DEGREES_TO_RADIANS);
    for (size_t i = 0; i < s_Tracks.size(); ++i) {
        for (size_t j = i + 1; j < s_Tracks.size(); ++j) {
            TouchTrack* t1 = s_Tracks[i];
            TouchTrack* t2 = s_Tracks[j];
            if (t1->released || t2->released || PairTaken<CGesturePinch>(t1, t2)) continue;
            const TouchSample &n1 = t1->Newest(), &n2 = t2->Newest();
            const double d1x = n1.ix - t1->first.ix, d1y = n1.iy - t1->first.iy;
            const double d2x = n2.ix - t2->first.ix, d2y = n2.iy - t2->first.iy;
            const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
            if (!(l1 > g_GestureSettings.pinchDistance || l2 > g_GestureSettings.pinchDistance)) continue;
            double ux = n2.ix - n1.ix, uy = n2.iy - n1.iy;
            const double ul = std::hypot(ux, uy);
            if (ul > 0) {
                ux /= ul;
                uy /= ul;
            } else {
                ux = uy = 0;
            }
            const double dir1x = l1 > 0 ? d1x / l1 : 0, dir1y = l1 > 0 ? d1y / l1 : 0;
            const double dir2x = l2 > 0 ? d2x / l2 : 0, dir2y = l2 > 0 ? d2y / l2 : 0;
            const double c1 = dir1x * ux + dir1y * uy;
            const double c2 = -(dir2x * ux + dir2y * uy);
            auto along = [&](double c) { return c > towards || c < away; };
            bool pinch = false;
            if (l1 < 0.001 && l2 >= 0.001)
                pinch = along(c2);
            else if (l2 < 0.001)
                pinch = along(c1);
            else
                pinch = dir1x * dir2x + dir1y * dir2y < opposed && (along(c1) || along(c2));
            if (pinch) Spawn(new CGesturePinch(t1->id, t2->id, now));
        }
    }
}

void DetectRotations(int64_t now) {
    const int64_t since = now - g_GestureSettings.rotateTime;
    const double limit = g_GestureSettings.rotateAngle * DEGREES_TO_RADIANS;
    for (size_t i = 0; i < s_Tracks.size(); ++i) {
        for (size_t j = i + 1; j < s_Tracks.size(); ++j) {
            TouchTrack* t1 = s_Tracks[i];
            TouchTrack* t2 = s_Tracks[j];
            if (t1->released || t2->released || PairTaken<CGestureRotate>(t1, t2)) continue;
            // Walk both histories back together, always stepping the touch
            // whose sample is newer, summing how the line between them turned.
            int32_t k1 = 0, k2 = 0;
            double sum = 0, previous = 0;
            bool havePrevious = false, stopped = false;
            for (;;) {
                const TouchSample &s1 = t1->Back(k1), &s2 = t2->Back(k2);
                if (s1.ix != s2.ix || s1.iy != s2.iy) {
                    const double angle = LineAngle(s1.ix, s1.iy, s2.ix, s2.iy);
                    if (havePrevious) {
                        double diff = previous - angle;
                        if (diff > PI) diff -= 2 * PI;
                        if ((sum > 0 && sum + diff < 0) || (sum < 0 && sum + diff > 0)) {
                            stopped = true;
                            break;
                        }
                        sum += diff;
                    }
                    previous = angle;
                    havePrevious = true;
                }
                if (s1.time < since && s2.time < since) break;
                const bool more1 = k1 + 1 < t1->count, more2 = k2 + 1 < t2->count;
                if (!more1 && !more2) break;
                if (s1.time > s2.time) {
                    if (more1)
                        ++k1;
                    else
                        ++k2;
                } else if (s2.time > s1.time) {
                    if (more2)
                        ++k2;
                    else
                        ++k1;
                } else {
                    if (more1) ++k1;
                    if (more2) ++k2;
                }
            }
            const bool reachesBack = t1->Back(k1).time <= since && t2->Back(k2).time <= since;
            if (!stopped && reachesBack && std::fabs(sum) > limit)
                Spawn(new CGestureRotate(t1->id, t2->id, now));
        }
    }
}

// ---------------------------------------------------------------- the step
void UpdateTouches(int64_t now) {
    for (auto it = s_Tracks.begin(); it != s_Tracks.end();) {
        if ((*it)->released) {
            delete *it;
            it = s_Tracks.erase(it);
            continue;
        }
        TouchTrack* t = *it;
        if (Held(t->device))
            AddSample(t, Sample(now, Mouse_GetRawX(t->device), Mouse_GetRawY(t->device)));
        else
            t->released = true;
        ++it;
    }
    for (int32_t device = 0; device < INPUT_MOUSE_DEVICES; ++device) {
        if (!Held(device) || HasTrack(device)) continue;
        auto* t = new TouchTrack{};
        t->device = device;
        t->id = s_NextTouchId++;
        t->first = Sample(now, Mouse_GetRawX(device), Mouse_GetRawY(device));
        AddSample(t, t->first);
        s_Tracks.push_back(t);
    }
}

void Dispatch() {
    for (const QueuedEvent& e : s_Events) {
        g_RunState.eventData = e.map;
        const uint64_t pass = Event_BeginPass();
        for (int32_t id : e.instances) {
            CInstance* inst = Instance_FindById(id);
            if (!inst || !Event_IsLiveForPass(inst, pass)) continue;
            const CObject* object = Object_FindByIndex(inst->objectIndex);
            if (object && object->HasEvent(EVENT_GESTURE, e.type))
                Event_Perform(inst, inst, EVENT_GESTURE, e.type);
        }
        IoEvent_PerformForHandlers(EVENT_GESTURE, GESTURE_GLOBAL_OFFSET + e.type);
        g_RunState.eventData = -1;
    }
}
}  // namespace

void Gesture_Update() {
    if (!g_GameInfo.version2) return;
    const int64_t now = Time_GetMicroseconds();
    s_DpiX = Platform_GetDpiX();
    s_DpiY = Platform_GetDpiY();
    DestroyEvents();
    UpdateTouches(now);
    // Gestures started by an update are updated in the same pass.
    for (size_t i = 0; i < s_Gestures.size(); ++i) {
        CGesture* g = s_Gestures[i];
        g->Update(now);
        g->lastUpdate = now;
    }
    Dispatch();
    for (auto it = s_Gestures.begin(); it != s_Gestures.end();) {
        if ((*it)->state == -1) {
            delete *it;
            it = s_Gestures.erase(it);
        } else {
            ++it;
        }
    }
    for (int32_t device = 0; device < INPUT_MOUSE_DEVICES; ++device) {
        if (!Held(device)) continue;
        bool used = false;
        for (CGesture* g : s_Gestures) used = used || g->UsesDevice(device);
        if (!used) Spawn(new CGestureUnknown(device, now, Mouse_GetRawX(device), Mouse_GetRawY(device)));
    }
    DetectPinches(now);
    DetectRotations(now);
}

void Gestures_Clear() {
    DestroyEvents();
    for (CGesture* g : s_Gestures) delete g;
    s_Gestures.clear();
    for (TouchTrack* t : s_Tracks) delete t;
    s_Tracks.clear();
}

namespace {
// Global object row 29: the recognisers' lists start empty; at exit the
// gestures and touches still held are destroyed.
const GlobalObjectRow GESTURE_LISTS_ROW[] = {{29, "gesture recogniser lists", nullptr, Gestures_Clear}};
const GlobalObjectRegistrar s_GestureListsRow(GESTURE_LISTS_ROW, 1);
}  // namespace
