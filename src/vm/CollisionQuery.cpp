#include "vm/CollisionQuery.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "vm/CollisionTree.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/RTree.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;

int32_t ToInt(double v) {
    if (!(v > -2147483520.0)) return INT32_MIN + 64;
    if (!(v < 2147483520.0)) return INT32_MAX - 64;
    return static_cast<int32_t>(v);
}

// The tree rectangle of a float query: floor of both ends, so that every
// box the exact test accepts overlaps it.
MaskRect TreeRect(float x1, float y1, float x2, float y2) {
    return {ToInt(std::floor(std::fmin(x1, x2))), ToInt(std::floor(std::fmin(y1, y2))),
            ToInt(std::floor(std::fmax(x1, x2))), ToInt(std::floor(std::fmax(y1, y2)))};
}

bool Live(const CInstance* inst) { return inst && !inst->marked && !inst->deactivated; }

bool MatchesTarget(const CInstance* inst, int32_t target) {
    if (target == TARGET_ALL) return true;
    if (target >= INSTANCE_ID_FIRST) return inst->id == target;
    return inst->objectIndex == target || (inst->object && inst->object->HasAncestor(target));
}

// One query run: the filter and test shared by the tree search and the walk.
template <typename Test>
struct Query {
    CInstance* self;
    int32_t target;
    bool notMe;
    InstanceArray* list;
    Test test;
    CInstance* result = nullptr;

    // False ends the search (a first hit without a list).
    bool Offer(CInstance* inst) {
        if (notMe && inst == self) return true;
        if (!test(inst)) return true;
        if (list) {
            InstanceArray_Add(list, inst);
            return true;
        }
        result = inst;
        return false;
    }

    static bool TreeCallback(CInstance* inst, void* context) {
        auto* q = static_cast<Query*>(context);
        if (!Live(inst) || !MatchesTarget(inst, q->target)) return true;
        return q->Offer(inst);
    }

    void Walk() {
        if (target == TARGET_ALL) {
            if (!g_CurrentRoom) return;
            for (CInstance* inst = g_CurrentRoom->active.head; inst;) {
                CInstance* next = inst->next;
                if (Live(inst) && !Offer(inst)) return;
                inst = next;
            }
        } else if (target >= INSTANCE_ID_FIRST) {
            CInstance* inst = Instance_FindById(target);
            if (Live(inst)) Offer(inst);
        } else if (const CObject* object = target >= 0 ? Object_FindByIndex(target) : nullptr) {
            for (ObjectInstanceNode* n = object->instancesWithDescendants.first; n;) {
                ObjectInstanceNode* next = n->next;
                if (Live(n->instance) && !Offer(n->instance)) return;
                n = next;
            }
        }
    }
};

template <typename Test>
Query<Test> MakeQuery(CInstance* self, int32_t target, bool notMe, InstanceArray* list, Test test) {
    return Query<Test>{self, target, notMe, list, test};
}

// Runs a query through the tree when it pays off, else by walking. `search`
// runs the tree search with the query's callback.
template <typename Test, typename Search>
CInstance* Run(Query<Test>& q, Search search) {
    CObject* object = nullptr;
    const int32_t use = Collision_UseTree(q.target, &object);
    if (use == -1) return nullptr;
    if (use == 1) {
        Collision_ApplyUpdates();
        if (RTree* tree = Collision_GetTree()) {
            search(tree, &Query<Test>::TreeCallback, &q);
            return q.list ? nullptr : q.result;
        }
    }
    q.Walk();
    return q.list ? nullptr : q.result;
}

// Self moved to (x, y) for the length of a test, then put back.
// Without a tree update the tree keeps self's own box; putting self back
// recomputes that box too, so the tree's entry and the instance agree again.
class Placed {
public:
    Placed(CInstance* self, float x, float y, bool treeUpdate)
        : self_(self), x_(self->x), y_(self->y), treeUpdate_(treeUpdate) {
        self->SetPosition(x, y);
        Collision_ComputeBoundingBox(self, treeUpdate);
    }
    ~Placed() {
        self_->SetPosition(x_, y_);
        if (!treeUpdate_) Collision_ComputeBoundingBox(self_, false);
    }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

private:
    CInstance* self_;
    float x_, y_;
    bool treeUpdate_;
};

MaskRect BoxOf(const CInstance* inst) {
    MaskRect r = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Whether any instance (any solid one with solidOnly) collides with self
// placed at (x, y).
bool Meets(CInstance* self, float x, float y, bool solidOnly) {
    Placed placed(self, x, y, true);
    auto q = MakeQuery(self, TARGET_ALL, false, nullptr, [self, solidOnly](CInstance* inst) {
        return (!solidOnly || inst->solid) && inst->CollisionInstance(self, true);
    });
    if (g_GameInfo.collisionTree) {
        Collision_ApplyUpdates();
        if (RTree* tree = Collision_GetTree()) {
            tree->Search(BoxOf(self), &decltype(q)::TreeCallback, &q);
            return q.result != nullptr;
        }
    }
    q.Walk();
    return q.result != nullptr;
}

bool Free(CInstance* self, float x, float y, bool all) {
    return all ? Collision_PlaceEmpty(self, x, y) : Collision_PlaceFree(self, x, y);
}

float Radians(float degrees) { return static_cast<float>(degrees * PI_SINGLE / 180.0); }

}  // namespace

int32_t Collision_UseTree(int32_t target, CObject** object) {
    *object = nullptr;
    if (target >= INSTANCE_ID_FIRST || !g_GameInfo.collisionTree) return 2;
    if (target == TARGET_ALL) return 1;
    *object = target >= 0 ? Object_FindByIndex(target) : nullptr;
    if (!*object) return -1;
    const RTree* tree = Collision_GetTree();
    const int32_t level = tree ? tree->Root()->level : 0;
    return (*object)->instancesWithDescendants.count < level ? 2 : 1;
}

bool Collision_ChooseQuery(int32_t target) {
    CObject* object;
    return Collision_UseTree(target, &object) == 1;
}

CInstance* Collision_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                           InstanceArray* list) {
    auto q = MakeQuery(self, target, notMe, list, [=](CInstance* i) { return i->CollisionPoint(x, y, precise); });
    q.Walk();
    return list ? nullptr : q.result;
}

CInstance* Collision_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                             bool notMe, InstanceArray* list) {
    auto q = MakeQuery(self, target, notMe, list,
                       [=](CInstance* i) { return i->CollisionEllipse(x1, y1, x2, y2, precise); });
    q.Walk();
    return list ? nullptr : q.result;
}

CInstance* Collision_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                               bool notMe, InstanceArray* list) {
    auto q = MakeQuery(self, target, notMe, list,
                       [=](CInstance* i) { return i->CollisionRectangle(x1, y1, x2, y2, precise); });
    const MaskRect r = TreeRect(x1, y1, x2, y2);
    return Run(q, [&](RTree* tree, RTreeCallback cb, void* ctx) { tree->Search(r, cb, ctx); });
}

CInstance* Collision_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                          bool notMe, InstanceArray* list) {
    auto q = MakeQuery(self, target, notMe, list,
                       [=](CInstance* i) { return i->CollisionLine(x1, y1, x2, y2, precise); });
    return Run(q, [&](RTree* tree, RTreeCallback cb, void* ctx) { tree->SearchLine(x1, y1, x2, y2, cb, ctx); });
}

CInstance* Collision_InstancePosition(float x, float y, int32_t target, InstanceArray* list) {
    auto q = MakeQuery<>(static_cast<CInstance*>(nullptr), target, false, list,
                         [=](CInstance* i) { return i->CollisionPoint(x, y, true); });
    q.Walk();
    return list ? nullptr : q.result;
}

CInstance* Collision_InstancePlace(CInstance* self, float x, float y, int32_t target, InstanceArray* list) {
    if (!self) return nullptr;
    CObject* object = nullptr;
    const int32_t use = Collision_UseTree(target, &object);
    if (use == -1) return nullptr;
    if (use == 1) Collision_ApplyUpdates();
    Placed placed(self, x, y, false);
    auto q = MakeQuery(self, target, false, list, [self](CInstance* i) { return i->CollisionInstance(self, true); });
    RTree* tree = use == 1 ? Collision_GetTree() : nullptr;
    if (tree)
        tree->Search(BoxOf(self), &decltype(q)::TreeCallback, &q);
    else
        q.Walk();
    return list ? nullptr : q.result;
}

bool Collision_PositionMeeting(float x, float y, int32_t target) {
    return Collision_InstancePosition(x, y, target, nullptr) != nullptr;
}

bool Collision_PlaceMeeting(CInstance* self, int32_t target, float x, float y) {
    return Collision_InstancePlace(self, x, y, target, nullptr) != nullptr;
}

bool Collision_PlaceEmpty(CInstance* self, float x, float y) { return !self || !Meets(self, x, y, false); }
bool Collision_PlaceFree(CInstance* self, float x, float y) { return !self || !Meets(self, x, y, true); }

CInstance* Collision_TreePointTest(int32_t x, int32_t y, int32_t target) {
    Collision_ApplyUpdates();
    RTree* tree = Collision_GetTree();
    if (!tree) return nullptr;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    auto q = MakeQuery<>(static_cast<CInstance*>(nullptr), target, false, nullptr, [=](CInstance* i) {
        return i->object && (i->object->flags & OBJECT_COLLISIONS_ON) && i->CollisionPoint(fx, fy, true);
    });
    tree->Search(MaskRect{x, y, x, y}, &decltype(q)::TreeCallback, &q);
    return q.result;
}

// ---------------------------------------------------------------- counts and distances
int32_t Instance_Count(int32_t target) {
    if (target == TARGET_ALL) {
        int32_t n = 0;
        if (g_CurrentRoom)
            for (const CInstance* i = g_CurrentRoom->active.head; i; i = i->next) n += Live(i);
        return n;
    }
    if (target >= INSTANCE_ID_FIRST) return Live(Instance_FindById(target)) ? 1 : 0;
    const CObject* object = target >= 0 ? Object_FindByIndex(target) : nullptr;
    if (!object) return 0;
    int32_t n = 0;
    for (const ObjectInstanceNode* node = object->instancesWithDescendants.first; node; node = node->next)
        n += Live(node->instance);
    for (int32_t k = 0; k < g_ObjectChangeArray.count; ++k) {
        const CInstance* i = g_ObjectChangeArray.items[k];
        if (i->objectIndex == target && Live(i)) {
            bool listed = false;
            for (const ObjectInstanceNode* node = object->instancesWithDescendants.first; node && !listed;
                 node = node->next)
                listed = node->instance == i;
            n += !listed;
        }
    }
    return n;
}

namespace {

template <typename Better>
CInstance* Extreme(float x, float y, int32_t target, bool narrow, double start, Better better) {
    CInstance* best = nullptr;
    double bestDistance = start;
    auto consider = [&](CInstance* i) {
        if (!Live(i)) return;
        const double dx = double(i->x) - x, dy = double(i->y) - y;
        double d = dx * dx + dy * dy;
        if (narrow) d = static_cast<float>(d);
        if (better(d, bestDistance)) {
            bestDistance = d;
            best = i;
        }
    };
    if (target == TARGET_ALL) {
        if (g_CurrentRoom)
            for (CInstance* i = g_CurrentRoom->active.head; i; i = i->next) consider(i);
    } else if (const CObject* object = target >= 0 && target < INSTANCE_ID_FIRST ? Object_FindByIndex(target) : nullptr) {
        for (ObjectInstanceNode* n = object->instancesWithDescendants.first; n; n = n->next) consider(n->instance);
    }
    return best;
}

}  // namespace

CInstance* Instance_Nearest(float x, float y, int32_t target, bool narrow) {
    return Extreme(x, y, target, narrow, FLT_MAX, [](double d, double best) { return d < best; });
}

CInstance* Instance_Furthest(float x, float y, int32_t target, bool narrow) {
    return Extreme(x, y, target, narrow, -1.0, [](double d, double best) { return d > best; });
}

void Instance_DestroyAtPosition(float x, float y) {
    if (!g_CurrentRoom) return;
    for (CInstance* i = g_CurrentRoom->active.head; i;) {
        CInstance* next = i->next;
        if (!i->deactivated && i->CollisionPoint(x, y, true)) Instance_Destroy(i);
        i = next;
    }
}

void Instance_ChangeAtPosition(float x, float y, int32_t object, bool performEvents) {
    if (!Object_Exists(object)) {
        Instance_ReportNumber("Asking to change into non-existing object: ", object, false);
        return;
    }
    if (!g_CurrentRoom) return;
    for (CInstance* i = g_CurrentRoom->active.head; i;) {
        CInstance* next = i->next;
        if (!i->deactivated && i->CollisionPoint(x, y, true)) Instance_ChangeObject(i, object, performEvents);
        i = next;
    }
}

// ---------------------------------------------------------------- moves
void Instance_MoveSnap(CInstance* self, float hsnap, float vsnap) {
    float x = self->x, y = self->y;
    if (hsnap > 0) x = static_cast<float>(std::nearbyint(double(x) / hsnap) * hsnap);
    if (vsnap > 0) y = static_cast<float>(std::nearbyint(double(y) / vsnap) * vsnap);
    self->SetPosition(x, y);
}

void Instance_MoveWrap(CInstance* self, bool horizontal, bool vertical) {
    if (!g_CurrentRoom) return;
    SpriteInfo info{};
    const bool sprite = g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(self->spriteIndex, &info);
    const float hMargin = sprite ? info.width * self->imageXScale : 0;
    const float vMargin = sprite ? info.height * self->imageYScale : 0;
    float x = self->x, y = self->y;
    const float w = static_cast<float>(g_CurrentRoom->width), h = static_cast<float>(g_CurrentRoom->height);
    if (horizontal) {
        if (self->hspeed < 0 && x < 0) x = w + x + hMargin;
        if (self->hspeed > 0 && x >= w) x = x - w - hMargin;
    }
    if (vertical) {
        if (self->vspeed < 0 && y < 0) y = h + y + vMargin;
        if (self->vspeed > 0 && y >= h) y = y - h - vMargin;
    }
    self->SetPosition(x, y);
}

void Instance_MoveTowardsPoint(CInstance* self, float x, float y, float speed) {
    self->SetHSpeed(x - self->x);
    self->SetVSpeed(y - self->y);
    self->SetSpeed(speed);
}

namespace {

int32_t StepCount(float maxDistance) {
    if (!(maxDistance > 0)) return 1000;  // none given (or NaN)
    const double r = std::nearbyint(double(maxDistance));
    return !(r <= 1e9) ? 1000000000 : static_cast<int32_t>(r);
}

}  // namespace

void Instance_MoveContact(CInstance* self, float direction, float maxDistance, bool all) {
    const float a = Radians(direction);
    const float dx = std::cos(a), dy = -std::sin(a);
    if (!Free(self, self->x, self->y, all)) return;
    const int32_t count = StepCount(maxDistance);
    for (int32_t i = 1; i <= count; ++i) {
        const float nx = self->x + dx, ny = self->y + dy;
        if (nx == self->x && ny == self->y) return;  // too far out for a step to move it
        if (!Free(self, nx, ny, all)) return;
        self->SetPosition(nx, ny);
    }
}

bool Instance_MoveOutside(CInstance* self, float direction, float maxDistance, bool all) {
    const float a = Radians(direction);
    const float dx = std::cos(a), dy = -std::sin(a);
    const int32_t count = StepCount(maxDistance);
    for (int32_t i = 0; i < count && !Free(self, self->x, self->y, all); ++i) {
        const float nx = self->x + dx, ny = self->y + dy;
        if (nx == self->x && ny == self->y) break;  // too far out for a step to move it
        self->SetPosition(nx, ny);
    }
    return Free(self, self->x, self->y, all);
}

void Instance_MoveBounce(CInstance* self, bool precise, bool all) {
    bool blocked = false;
    if (!Free(self, self->x, self->y, all)) {
        self->SetPosition(self->xprevious, self->yprevious);
        blocked = true;
    }
    if (precise) {
        const float base = static_cast<float>(std::nearbyint(double(self->direction) / 10.0) * 10.0);
        const float s = self->speed;
        auto freeAt = [&](float d) {
            const float r = Radians(d);
            return Free(self, self->x + s * std::cos(r), self->y - s * std::sin(r), all);
        };
        float down = base, up = base;
        for (int i = 1; i <= 35; ++i) {
            down = base - 10.0f * i;
            if (freeAt(down)) break;
            blocked = true;
        }
        for (int i = 1; i <= 35; ++i) {
            up = base + 10.0f * i;
            if (freeAt(up)) {
                if (!blocked) return;
                break;
            }
            blocked = true;
        }
        self->SetDirection(up + down + 180.0f - base);
        return;
    }
    const bool freeH = Free(self, self->x + self->hspeed, self->y, all);
    const bool freeV = Free(self, self->x, self->y + self->vspeed, all);
    const bool freeD = Free(self, self->x + self->hspeed, self->y + self->vspeed, all);
    if (!freeH) self->SetHSpeed(-self->hspeed);
    if (freeH && freeV) {
        if (freeD) return;
        self->SetHSpeed(-self->hspeed);
        self->SetVSpeed(-self->vspeed);
        return;
    }
    if (!freeV) self->SetVSpeed(-self->vspeed);
}
